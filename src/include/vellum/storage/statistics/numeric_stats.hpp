#pragma once

#include "vellum/common/types/value.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

//! The bounds of numeric statistics (booleans, integers of 8 to 128 bits, floats, and the
//! types stored like them): static functions over a BaseStatistics.
//!
//! So far the operations that statistics propagation through expressions needs; appends,
//! merges and persistence come with the storage's statistics.
struct NumericStats {
	//! No NULL; the minimum at the type's largest value and the maximum at its smallest, so
	//! that the range is empty.
	static BaseStatistics CreateEmpty(LogicalType type);
	//! Both validity flags set, no bounds.
	static BaseStatistics CreateUnknown(LogicalType type);

	//! A NULL value clears the bound. InternalException "SetMin or SetMax called with Value
	//! that does not match statistics' column value" when the value's physical type is not
	//! the statistics' own.
	static void SetMin(BaseStatistics &stats, const Value &value);
	static void SetMax(BaseStatistics &stats, const Value &value);
	static bool HasMin(const BaseStatistics &stats);
	static bool HasMax(const BaseStatistics &stats);
	//! Both bounds known and the minimum not above the maximum.
	static bool HasMinMax(const BaseStatistics &stats);
	//! The bound as a value of the statistics' type; InternalException "Min() called on
	//! statistics that does not have min" (or max) when it is absent.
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
};

} // namespace vellum
