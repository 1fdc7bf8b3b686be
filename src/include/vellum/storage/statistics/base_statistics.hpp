#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"

namespace vellum {

//! Statistics of one column, carried from storage to the optimizer. Only the
//! type and the "nothing known" form exist so far; the statistics kinds of
//! the storage complete it.
class BaseStatistics {
public:
	explicit BaseStatistics(LogicalType type);

	//! Statistics that claim nothing about the values of the type.
	static BaseStatistics CreateUnknown(LogicalType type);

	const LogicalType &GetType() const { return type; }
	BaseStatistics Copy() const;
	unique_ptr<BaseStatistics> ToUnique() const;

private:
	LogicalType type;
};

} // namespace vellum
