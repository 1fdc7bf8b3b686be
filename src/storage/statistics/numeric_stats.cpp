#include "vellum/storage/statistics/numeric_stats.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/value_operations/value_operations.hpp"

namespace vellum {

namespace {

bool IsNumericPhysicalType(PhysicalType type) {
	switch (type) {
	case PhysicalType::UINT8:
	case PhysicalType::INT8:
	case PhysicalType::UINT16:
	case PhysicalType::INT16:
	case PhysicalType::UINT32:
	case PhysicalType::INT32:
	case PhysicalType::UINT64:
	case PhysicalType::INT64:
	case PhysicalType::FLOAT:
	case PhysicalType::DOUBLE:
	case PhysicalType::UINT128:
	case PhysicalType::INT128:
		return true;
	default:
		return false;
	}
}

// The constant is compared in the column's type: a constant of another logical type with the
// same physical type (a DATE against INTEGER statistics) reads as that type's value.
Value AsColumnValue(const Value &constant, const LogicalType &type) {
	if (constant.type() == type || constant.type().InternalType() != type.InternalType()) {
		return constant;
	}
	auto result = constant;
	result.Reinterpret(type);
	return result;
}

FilterPropagateResult CheckOne(const Value &min, const Value &max, ExpressionType comparison_type, const Value &c) {
	switch (comparison_type) {
	case ExpressionType::COMPARE_EQUAL:
	case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
		if (ValueOperations::Equals(c, min) && ValueOperations::Equals(c, max)) {
			return FilterPropagateResult::FILTER_ALWAYS_TRUE;
		}
		if (ValueOperations::GreaterThanEquals(c, min) && ValueOperations::LessThanEquals(c, max)) {
			return FilterPropagateResult::NO_PRUNING_POSSIBLE;
		}
		return FilterPropagateResult::FILTER_ALWAYS_FALSE;
	case ExpressionType::COMPARE_NOTEQUAL:
	case ExpressionType::COMPARE_DISTINCT_FROM:
		if (ValueOperations::LessThan(c, min) || ValueOperations::GreaterThan(c, max)) {
			return FilterPropagateResult::FILTER_ALWAYS_TRUE;
		}
		if (!(ValueOperations::Equals(c, min) && ValueOperations::Equals(c, max))) {
			return FilterPropagateResult::NO_PRUNING_POSSIBLE;
		}
		return FilterPropagateResult::FILTER_ALWAYS_FALSE;
	case ExpressionType::COMPARE_LESSTHAN:
		if (ValueOperations::LessThan(max, c)) {
			return FilterPropagateResult::FILTER_ALWAYS_TRUE;
		}
		if (ValueOperations::LessThan(min, c)) {
			return FilterPropagateResult::NO_PRUNING_POSSIBLE;
		}
		return FilterPropagateResult::FILTER_ALWAYS_FALSE;
	case ExpressionType::COMPARE_GREATERTHAN:
		if (ValueOperations::GreaterThan(min, c)) {
			return FilterPropagateResult::FILTER_ALWAYS_TRUE;
		}
		if (ValueOperations::GreaterThan(max, c)) {
			return FilterPropagateResult::NO_PRUNING_POSSIBLE;
		}
		return FilterPropagateResult::FILTER_ALWAYS_FALSE;
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
		if (ValueOperations::LessThanEquals(max, c)) {
			return FilterPropagateResult::FILTER_ALWAYS_TRUE;
		}
		if (ValueOperations::LessThanEquals(min, c)) {
			return FilterPropagateResult::NO_PRUNING_POSSIBLE;
		}
		return FilterPropagateResult::FILTER_ALWAYS_FALSE;
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		if (ValueOperations::GreaterThanEquals(min, c)) {
			return FilterPropagateResult::FILTER_ALWAYS_TRUE;
		}
		if (ValueOperations::GreaterThanEquals(max, c)) {
			return FilterPropagateResult::NO_PRUNING_POSSIBLE;
		}
		return FilterPropagateResult::FILTER_ALWAYS_FALSE;
	default:
		throw InternalException("Expression type in zonemap check not implemented");
	}
}

} // namespace

BaseStatistics NumericStats::CreateEmpty(LogicalType type) {
	// the bounds stay unset until a value arrives, which answers like the inverted bounds of
	// full statistics: no minimum at or below the maximum
	BaseStatistics result(std::move(type));
	result.InitializeEmpty();
	return result;
}

BaseStatistics NumericStats::CreateUnknown(LogicalType type) {
	BaseStatistics result(std::move(type));
	result.InitializeUnknown();
	return result;
}

void NumericStats::SetMin(BaseStatistics &stats, const Value &value) {
	if (value.IsNull()) {
		stats.has_min = false;
		return;
	}
	if (value.type().InternalType() != stats.type.InternalType()) {
		throw InternalException("SetMin or SetMax called with Value that does not match statistics' column value");
	}
	stats.min = AsColumnValue(value, stats.type);
	stats.has_min = true;
}

void NumericStats::SetMax(BaseStatistics &stats, const Value &value) {
	if (value.IsNull()) {
		stats.has_max = false;
		return;
	}
	if (value.type().InternalType() != stats.type.InternalType()) {
		throw InternalException("SetMin or SetMax called with Value that does not match statistics' column value");
	}
	stats.max = AsColumnValue(value, stats.type);
	stats.has_max = true;
}

bool NumericStats::HasMin(const BaseStatistics &stats) {
	return stats.type.id() != LogicalTypeId::SQLNULL && stats.has_min;
}

bool NumericStats::HasMax(const BaseStatistics &stats) {
	return stats.type.id() != LogicalTypeId::SQLNULL && stats.has_max;
}

bool NumericStats::HasMinMax(const BaseStatistics &stats) {
	return HasMin(stats) && HasMax(stats) && ValueOperations::LessThanEquals(stats.min, stats.max);
}

Value NumericStats::Min(const BaseStatistics &stats) {
	if (!HasMin(stats)) {
		throw InternalException("Min() called on statistics that does not have min");
	}
	return stats.min;
}

Value NumericStats::Max(const BaseStatistics &stats) {
	if (!HasMax(stats)) {
		throw InternalException("Max() called on statistics that does not have max");
	}
	return stats.max;
}

FilterPropagateResult NumericStats::CheckZonemap(const BaseStatistics &stats, ExpressionType comparison_type,
                                                 const vector<Value> &constants) {
	if (!HasMinMax(stats)) {
		return FilterPropagateResult::NO_PRUNING_POSSIBLE;
	}
	if (!IsNumericPhysicalType(stats.type.InternalType())) {
		throw InternalException("Unsupported type for NumericStats::CheckZonemap");
	}
	for (auto &constant : constants) {
		auto result = CheckOne(stats.min, stats.max, comparison_type, AsColumnValue(constant, stats.type));
		if (result != FilterPropagateResult::FILTER_ALWAYS_FALSE) {
			return result;
		}
	}
	return FilterPropagateResult::FILTER_ALWAYS_FALSE;
}

} // namespace vellum
