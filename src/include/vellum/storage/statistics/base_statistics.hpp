#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"

namespace vellum {

//! Statistics of one column or expression result, carried from storage to the optimizer.
//!
//! So far: the type, the two validity flags and, for numeric types, optional bounds (read and
//! written through NumericStats). The statistics kinds of the storage complete it. A plain
//! value without locks; copies are made with Copy or ToUnique.
class BaseStatistics {
	friend struct NumericStats;

public:
	explicit BaseStatistics(LogicalType type);

	//! Statistics that claim nothing about the values of the type: NULL and non-NULL values
	//! may occur, no bounds are known.
	static BaseStatistics CreateUnknown(LogicalType type);

	const LogicalType &GetType() const { return type; }
	BaseStatistics Copy() const;
	unique_ptr<BaseStatistics> ToUnique() const;

	//! Copies the two validity flags of other.
	void CopyValidity(const BaseStatistics &other);
	//! NULLs may occur when either input may have them; likewise for non-NULL values.
	void CombineValidity(const BaseStatistics &left, const BaseStatistics &right);
	bool CanHaveNull() const { return has_null; }
	bool CanHaveNoNull() const { return has_no_null; }
	void SetHasNull() { has_null = true; }
	void SetHasNoNull() { has_no_null = true; }
	//! Both flags true.
	void InitializeUnknown();
	//! No NULL seen, non-NULL values possible.
	void InitializeEmpty();

private:
	LogicalType type;
	bool has_null = true;
	bool has_no_null = true;
	//! The bounds of numeric statistics; a NULL value is an absent bound.
	Value numeric_min;
	Value numeric_max;
};

} // namespace vellum
