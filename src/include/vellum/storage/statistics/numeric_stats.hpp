#pragma once

#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/common/enums/expression_type.hpp"
#include "vellum/planner/table_filter.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

class Value;

//! The statistics of numeric types (booleans, integers of 8 to 128 bits, floats): optional
//! minimum and maximum. Static functions over a BaseStatistics of kind NUMERIC_STATS.
struct NumericStats {
	//! Minimum at the largest and maximum at the smallest value of the physical type, so that
	//! the first appended value replaces both.
	static BaseStatistics CreateEmpty(LogicalType type);
	//! No bounds.
	static BaseStatistics CreateUnknown(LogicalType type);

	//! A NULL value clears the bound. InternalException when the value's physical type is not
	//! the statistics' own.
	static void SetMin(BaseStatistics &stats, const Value &value);
	static void SetMax(BaseStatistics &stats, const Value &value);
	static bool HasMin(const BaseStatistics &stats);
	static bool HasMax(const BaseStatistics &stats);
	//! Both bounds known and the minimum not above the maximum.
	static bool HasMinMax(const BaseStatistics &stats);
	//! The bound as a value of the statistics' type; InternalException when it is absent.
	static Value Min(const BaseStatistics &stats);
	static Value Max(const BaseStatistics &stats);
	static Value MinOrNull(const BaseStatistics &stats);
	static Value MaxOrNull(const BaseStatistics &stats);
	//! The maximum not above the minimum; raises like Min and Max when a bound is absent.
	static bool IsConstant(const BaseStatistics &stats);
	//! A bound survives only when both sides know it.
	static void Merge(BaseStatistics &stats, const BaseStatistics &other);

	static NumericStatsData &GetDataUnsafe(BaseStatistics &stats);
	static const NumericStatsData &GetDataUnsafe(const BaseStatistics &stats);

	template <class T>
	static T GetMin(const BaseStatistics &stats) {
		CheckHasMin(stats);
		return GetDataUnsafe(stats).min.GetReferenceUnsafe<T>();
	}
	template <class T>
	static T GetMax(const BaseStatistics &stats) {
		CheckHasMax(stats);
		return GetDataUnsafe(stats).max.GetReferenceUnsafe<T>();
	}

	//! Widens the bounds by one value, in the order of T (NaN above every other float); the
	//! presence flags are not touched.
	template <class T>
	static inline void Update(NumericStatsData &data, T value) {
		auto &min = data.min.GetReferenceUnsafe<T>();
		auto &max = data.max.GetReferenceUnsafe<T>();
		if (GreaterThan::Operation(min, value)) {
			min = value;
		}
		if (GreaterThan::Operation(value, max)) {
			max = value;
		}
	}
	template <class T>
	static inline void Update(BaseStatistics &stats, T value) {
		Update<T>(GetDataUnsafe(stats), value);
	}

	static void Serialize(const BaseStatistics &stats, Serializer &serializer);
	static void Deserialize(Deserializer &deserializer, BaseStatistics &stats);
	//! Whether `column OP constant` can hold for any constant of the list within the bounds:
	//! NO_PRUNING_POSSIBLE without both bounds; InternalException for other comparisons.
	static FilterPropagateResult CheckZonemap(const BaseStatistics &stats, ExpressionType comparison_type,
	                                          const vector<Value> &constants);
	//! "[Min: x, Max: y]".
	static std::string ToString(const BaseStatistics &stats);

private:
	static void CheckHasMin(const BaseStatistics &stats);
	static void CheckHasMax(const BaseStatistics &stats);
};

//! Stores a Value in the union member of the type's physical type; a NULL value clears
//! has_value.
void SetNumericValueInternal(const Value &input, const LogicalType &type, NumericValueUnion &value_union,
                             bool &has_value);
//! A value of the physical type's standard logical type holding the union's member.
Value NumericValueUnionToValueInternal(const LogicalType &type, const NumericValueUnion &value_union);
//! The same, with the value's type replaced by `type`.
Value NumericValueUnionToValue(const LogicalType &type, const NumericValueUnion &value_union);

} // namespace vellum
