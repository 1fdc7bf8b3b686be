#pragma once

#include "vellum/common/enums/expression_type.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/table_filter.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

//! The minimum and maximum of numeric statistics (booleans, integers, floating point, and the
//! types stored as them).
struct NumericStats {
	//! Bounds inverted (the type's largest value as minimum), so the first value replaces both.
	static BaseStatistics CreateEmpty(LogicalType type);
	//! No bounds.
	static BaseStatistics CreateUnknown(LogicalType type);

	//! A NULL value clears the bound. InternalException when the value's physical type differs
	//! from the statistics'.
	static void SetMin(BaseStatistics &stats, const Value &value);
	static void SetMax(BaseStatistics &stats, const Value &value);
	static bool HasMin(const BaseStatistics &stats);
	static bool HasMax(const BaseStatistics &stats);
	//! Both bounds known and the minimum not above the maximum.
	static bool HasMinMax(const BaseStatistics &stats);
	static Value Min(const BaseStatistics &stats);
	static Value Max(const BaseStatistics &stats);

	//! The bound's payload read as T, without a type check.
	template <class T>
	static T GetMin(const BaseStatistics &stats) {
		return Min(stats).GetValueUnsafe<T>();
	}
	template <class T>
	static T GetMax(const BaseStatistics &stats) {
		return Max(stats).GetValueUnsafe<T>();
	}

	//! Whether the column compared with any of the constants can hold: FILTER_ALWAYS_FALSE when
	//! it holds for no constant, otherwise the answer of the first constant that leaves room;
	//! NO_PRUNING_POSSIBLE without both bounds. InternalException "Unsupported type for
	//! NumericStats::CheckZonemap" for another physical type and "Expression type in zonemap
	//! check not implemented" for another comparison.
	static FilterPropagateResult CheckZonemap(const BaseStatistics &stats, ExpressionType comparison_type,
	                                          const vector<Value> &constants);
};

} // namespace vellum
