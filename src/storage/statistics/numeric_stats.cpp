#include "vellum/storage/statistics/numeric_stats.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <limits>

namespace vellum {

namespace {

//! The largest (or smallest) value of the type's physical type, typed as the type itself.
Value PhysicalLimit(const LogicalType &type, bool largest) {
	Value result;
	switch (type.InternalType()) {
	case PhysicalType::BOOL:
		result = Value::BOOLEAN(largest);
		break;
	case PhysicalType::INT8:
		result = Value::TINYINT(largest ? std::numeric_limits<int8_t>::max() : std::numeric_limits<int8_t>::min());
		break;
	case PhysicalType::INT16:
		result = Value::SMALLINT(largest ? std::numeric_limits<int16_t>::max() : std::numeric_limits<int16_t>::min());
		break;
	case PhysicalType::INT32:
		result = Value::INTEGER(largest ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min());
		break;
	case PhysicalType::INT64:
		result = Value::BIGINT(largest ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min());
		break;
	case PhysicalType::UINT8:
		result = Value::UTINYINT(largest ? std::numeric_limits<uint8_t>::max() : 0);
		break;
	case PhysicalType::UINT16:
		result = Value::USMALLINT(largest ? std::numeric_limits<uint16_t>::max() : 0);
		break;
	case PhysicalType::UINT32:
		result = Value::UINTEGER(largest ? std::numeric_limits<uint32_t>::max() : 0);
		break;
	case PhysicalType::UINT64:
		result = Value::UBIGINT(largest ? std::numeric_limits<uint64_t>::max() : 0);
		break;
	case PhysicalType::INT128:
		result = Value::HUGEINT(largest ? hugeint_t(std::numeric_limits<int64_t>::max(), ~uint64_t(0))
		                                : hugeint_t(std::numeric_limits<int64_t>::min(), 0));
		break;
	case PhysicalType::UINT128:
		result = Value::UHUGEINT(largest ? uhugeint_t(~uint64_t(0), ~uint64_t(0)) : uhugeint_t(0, 0));
		break;
	case PhysicalType::FLOAT:
		result = Value::FLOAT(largest ? std::numeric_limits<float>::max() : std::numeric_limits<float>::lowest());
		break;
	case PhysicalType::DOUBLE:
		result = Value::DOUBLE(largest ? std::numeric_limits<double>::max() : std::numeric_limits<double>::lowest());
		break;
	default:
		throw InternalException("Unsupported type for NumericStatistics::SetValueInternal");
	}
	result.Reinterpret(type);
	return result;
}

void SetBound(const BaseStatistics &stats, Value &bound, const Value &value) {
	if (value.IsNull()) {
		bound = Value(stats.GetType());
		return;
	}
	if (value.type().InternalType() != stats.GetType().InternalType()) {
		throw InternalException("SetMin or SetMax called with Value that does not match statistics' column value");
	}
	bound = value;
	bound.Reinterpret(stats.GetType());
}

} // namespace

BaseStatistics NumericStats::CreateEmpty(LogicalType type) {
	BaseStatistics result(std::move(type));
	result.InitializeEmpty();
	result.numeric_min = PhysicalLimit(result.type, true);
	result.numeric_max = PhysicalLimit(result.type, false);
	return result;
}

BaseStatistics NumericStats::CreateUnknown(LogicalType type) {
	return BaseStatistics::CreateUnknown(std::move(type));
}

void NumericStats::SetMin(BaseStatistics &stats, const Value &value) {
	SetBound(stats, stats.numeric_min, value);
}

void NumericStats::SetMax(BaseStatistics &stats, const Value &value) {
	SetBound(stats, stats.numeric_max, value);
}

bool NumericStats::HasMin(const BaseStatistics &stats) {
	return !stats.numeric_min.IsNull();
}

bool NumericStats::HasMax(const BaseStatistics &stats) {
	return !stats.numeric_max.IsNull();
}

bool NumericStats::HasMinMax(const BaseStatistics &stats) {
	return HasMin(stats) && HasMax(stats) && stats.numeric_min <= stats.numeric_max;
}

Value NumericStats::Min(const BaseStatistics &stats) {
	if (!HasMin(stats)) {
		throw InternalException("Min() called on statistics that does not have min");
	}
	return stats.numeric_min;
}

Value NumericStats::Max(const BaseStatistics &stats) {
	if (!HasMax(stats)) {
		throw InternalException("Max() called on statistics that does not have max");
	}
	return stats.numeric_max;
}

} // namespace vellum
