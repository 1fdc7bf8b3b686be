#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <cstdint>

namespace vellum {

class BaseStatistics;

//! The kind of a table filter. Stored in one byte.
enum class TableFilterType : uint8_t {
	CONSTANT_COMPARISON = 0,
	IS_NULL = 1,
	IS_NOT_NULL = 2,
	CONJUNCTION_OR = 3,
	CONJUNCTION_AND = 4,
	STRUCT_EXTRACT = 5,
	OPTIONAL_FILTER = 6,
	IN_FILTER = 7,
	DYNAMIC_FILTER = 8,
	EXPRESSION_FILTER = 9
};

//! What statistics say about a filter over the data they describe. Stored in one byte.
enum class FilterPropagateResult : uint8_t {
	NO_PRUNING_POSSIBLE = 0,
	FILTER_ALWAYS_TRUE = 1,
	FILTER_ALWAYS_FALSE = 2,
	FILTER_TRUE_OR_NULL = 3,
	FILTER_FALSE_OR_NULL = 4
};

//! A predicate on one column in the form table scans accept.
//!
//! Stand-in: only the members the storage calls exist (the filter type and the statistics
//! check); the planner's table filters replace it.
class TableFilter {
public:
	explicit TableFilter(TableFilterType filter_type) : filter_type(filter_type) {
	}
	virtual ~TableFilter() = default;

	TableFilterType filter_type;

public:
	//! Whether the filter can hold for values within the statistics.
	virtual FilterPropagateResult CheckStatistics(BaseStatistics &stats) const = 0;

	template <class TARGET>
	const TARGET &Cast() const {
		if (filter_type != TARGET::TYPE) {
			throw InternalException("Failed to cast to type - table filter type mismatch");
		}
		return reinterpret_cast<const TARGET &>(*this);
	}
};

} // namespace vellum
