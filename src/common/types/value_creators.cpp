#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/extra_value_info.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/common/types/value.hpp"

#include <limits>

namespace vellum {

Value Value::BOOLEAN(bool value) {
	Value result(LogicalType::BOOLEAN);
	result.value_.boolean = value ? 1 : 0;
	result.is_null = false;
	return result;
}

Value Value::TINYINT(int8_t value) {
	Value result(LogicalType::TINYINT);
	result.value_.tinyint = value;
	result.is_null = false;
	return result;
}

Value Value::SMALLINT(int16_t value) {
	Value result(LogicalType::SMALLINT);
	result.value_.smallint = value;
	result.is_null = false;
	return result;
}

Value Value::INTEGER(int32_t value) {
	Value result(LogicalType::INTEGER);
	result.value_.integer = value;
	result.is_null = false;
	return result;
}

Value Value::BIGINT(int64_t value) {
	Value result(LogicalType::BIGINT);
	result.value_.bigint = value;
	result.is_null = false;
	return result;
}

Value Value::UTINYINT(uint8_t value) {
	Value result(LogicalType::UTINYINT);
	result.value_.utinyint = value;
	result.is_null = false;
	return result;
}

Value Value::USMALLINT(uint16_t value) {
	Value result(LogicalType::USMALLINT);
	result.value_.usmallint = value;
	result.is_null = false;
	return result;
}

Value Value::UINTEGER(uint32_t value) {
	Value result(LogicalType::UINTEGER);
	result.value_.uinteger = value;
	result.is_null = false;
	return result;
}

Value Value::UBIGINT(uint64_t value) {
	Value result(LogicalType::UBIGINT);
	result.value_.ubigint = value;
	result.is_null = false;
	return result;
}

Value Value::HUGEINT(hugeint_t value) {
	Value result(LogicalType::HUGEINT);
	result.value_.hugeint = value;
	result.is_null = false;
	return result;
}

Value Value::UHUGEINT(uhugeint_t value) {
	Value result(LogicalType::UHUGEINT);
	result.value_.uhugeint = value;
	result.is_null = false;
	return result;
}

Value Value::HASH(hash_t value) {
	Value result(LogicalType::HASH);
	result.value_.hash = value;
	result.is_null = false;
	return result;
}

Value Value::POINTER(uintptr_t value) {
	Value result(LogicalType::POINTER);
	result.value_.pointer = value;
	result.is_null = false;
	return result;
}

Value Value::FLOAT(float value) {
	Value result(LogicalType::FLOAT);
	result.value_.float_ = value;
	result.is_null = false;
	return result;
}

Value Value::DOUBLE(double value) {
	Value result(LogicalType::DOUBLE);
	result.value_.double_ = value;
	result.is_null = false;
	return result;
}

Value Value::UUID(hugeint_t value) {
	Value result(LogicalType::UUID);
	result.value_.hugeint = value;
	result.is_null = false;
	return result;
}

Value Value::DATE(date_t value) {
	Value result(LogicalType::DATE);
	result.value_.date = value;
	result.is_null = false;
	return result;
}

Value Value::DATE(int32_t year, int32_t month, int32_t day) {
	return Value::DATE(Date::FromDate(year, month, day));
}

Value Value::TIME(dtime_t value) {
	Value result(LogicalType::TIME);
	result.value_.time = value;
	result.is_null = false;
	return result;
}

Value Value::TIME(int32_t hour, int32_t min, int32_t sec, int32_t micros) {
	// deliberately unchecked: callers may build 24:00:00 and beyond
	int64_t total = ((static_cast<int64_t>(hour) * 60 + min) * 60 + sec) * 1000000 + micros;
	return Value::TIME(dtime_t(total));
}

Value Value::TIME_NS(dtime_ns_t value) {
	Value result(LogicalType::TIME_NS);
	result.value_.time_ns = value;
	result.is_null = false;
	return result;
}

Value Value::TIMETZ(dtime_tz_t value) {
	Value result(LogicalType::TIME_TZ);
	result.value_.timetz = value;
	result.is_null = false;
	return result;
}

Value Value::TIMESTAMP(timestamp_t value) {
	Value result(LogicalType::TIMESTAMP);
	result.value_.timestamp = value;
	result.is_null = false;
	return result;
}

Value Value::TIMESTAMP(date_t date, dtime_t time) {
	return Value::TIMESTAMP(Timestamp::FromDatetime(date, time));
}

Value Value::TIMESTAMP(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t min, int32_t sec,
                       int32_t micros) {
	auto date = Date::FromDate(year, month, day);
	auto time = Time::FromTime(hour, min, sec, micros);
	return Value::TIMESTAMP(date, time);
}

Value Value::TIMESTAMPSEC(timestamp_sec_t value) {
	Value result(LogicalType::TIMESTAMP_S);
	result.value_.timestamp_s = value;
	result.is_null = false;
	return result;
}

Value Value::TIMESTAMPMS(timestamp_ms_t value) {
	Value result(LogicalType::TIMESTAMP_MS);
	result.value_.timestamp_ms = value;
	result.is_null = false;
	return result;
}

Value Value::TIMESTAMPNS(timestamp_ns_t value) {
	Value result(LogicalType::TIMESTAMP_NS);
	result.value_.timestamp_ns = value;
	result.is_null = false;
	return result;
}

Value Value::TIMESTAMPTZ(timestamp_tz_t value) {
	Value result(LogicalType::TIMESTAMP_TZ);
	result.value_.timestamp_tz = value;
	result.is_null = false;
	return result;
}

Value Value::INTERVAL(int32_t months, int32_t days, int64_t micros) {
	interval_t interval;
	interval.months = months;
	interval.days = days;
	interval.micros = micros;
	return Value::INTERVAL(interval);
}

Value Value::INTERVAL(interval_t interval) {
	Value result(LogicalType::INTERVAL);
	result.value_.interval = interval;
	result.is_null = false;
	return result;
}

namespace {

[[noreturn]] void ThrowInformationLoss(int64_t value, int64_t minimum, int64_t maximum) {
	throw InternalException("Information loss on integer cast: value %d outside of target range [%d, %d]", value,
	                        minimum, maximum);
}

[[noreturn]] void ThrowInformationLoss(uint64_t value, uint64_t maximum) {
	throw InternalException("Information loss on integer cast: value %d outside of target range [%d, %d]", value,
	                        uint64_t(0), maximum);
}

} // namespace

Value Value::DECIMAL(int16_t value, uint8_t width, uint8_t scale) {
	return Value::DECIMAL(static_cast<int64_t>(value), width, scale);
}

Value Value::DECIMAL(int32_t value, uint8_t width, uint8_t scale) {
	return Value::DECIMAL(static_cast<int64_t>(value), width, scale);
}

Value Value::DECIMAL(int64_t value, uint8_t width, uint8_t scale) {
	auto decimal_type = LogicalType::DECIMAL(width, scale);
	Value result(decimal_type);
	// only the storage bounds the value: the digit count is not compared with the width
	switch (decimal_type.InternalType()) {
	case PhysicalType::INT16:
		if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) {
			ThrowInformationLoss(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
		}
		result.value_.smallint = static_cast<int16_t>(value);
		break;
	case PhysicalType::INT32:
		if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
			ThrowInformationLoss(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
		}
		result.value_.integer = static_cast<int32_t>(value);
		break;
	case PhysicalType::INT64:
		result.value_.bigint = value;
		break;
	default:
		result.value_.hugeint = hugeint_t(value);
		break;
	}
	result.is_null = false;
	return result;
}

Value Value::DECIMAL(hugeint_t value, uint8_t width, uint8_t scale) {
	Value result(LogicalType::DECIMAL(width, scale));
	result.value_.hugeint = value;
	result.is_null = false;
	return result;
}

Value Value::ENUM(uint64_t value, const LogicalType &original_type) {
	Value result(original_type);
	switch (original_type.InternalType()) {
	case PhysicalType::UINT8:
		if (value > std::numeric_limits<uint8_t>::max()) {
			ThrowInformationLoss(value, std::numeric_limits<uint8_t>::max());
		}
		result.value_.utinyint = static_cast<uint8_t>(value);
		break;
	case PhysicalType::UINT16:
		if (value > std::numeric_limits<uint16_t>::max()) {
			ThrowInformationLoss(value, std::numeric_limits<uint16_t>::max());
		}
		result.value_.usmallint = static_cast<uint16_t>(value);
		break;
	case PhysicalType::UINT32:
		if (value > std::numeric_limits<uint32_t>::max()) {
			ThrowInformationLoss(value, std::numeric_limits<uint32_t>::max());
		}
		result.value_.uinteger = static_cast<uint32_t>(value);
		break;
	default:
		throw InternalException("Incorrect Physical Type for ENUM");
	}
	result.is_null = false;
	return result;
}

Value Value::BLOB(const_data_ptr_t data, idx_t len) {
	Value result(LogicalType::BLOB);
	result.is_null = false;
	result.value_info_ = make_shared_ptr<StringValueInfo>(std::string(const_char_ptr_cast(data), len));
	return result;
}

Value Value::BIT(const_data_ptr_t data, idx_t len) {
	Value result(LogicalType::BIT);
	result.is_null = false;
	result.value_info_ = make_shared_ptr<StringValueInfo>(std::string(const_char_ptr_cast(data), len));
	return result;
}

Value Value::BIGNUM(const std::string &data) {
	Value result(LogicalType::BIGNUM);
	result.is_null = false;
	result.value_info_ = make_shared_ptr<StringValueInfo>(data);
	return result;
}

Value Value::BIGNUM(const_data_ptr_t data, idx_t len) {
	return Value::BIGNUM(std::string(const_char_ptr_cast(data), len));
}

Value Value::AGGREGATE_STATE(const LogicalType &type, const_data_ptr_t data, idx_t len) {
	Value result(type);
	result.is_null = false;
	result.value_info_ = make_shared_ptr<StringValueInfo>(std::string(const_char_ptr_cast(data), len));
	return result;
}

template <>
Value Value::CreateValue(bool value) {
	return Value::BOOLEAN(value);
}
template <>
Value Value::CreateValue(int8_t value) {
	return Value::TINYINT(value);
}
template <>
Value Value::CreateValue(int16_t value) {
	return Value::SMALLINT(value);
}
template <>
Value Value::CreateValue(int32_t value) {
	return Value::INTEGER(value);
}
template <>
Value Value::CreateValue(int64_t value) {
	return Value::BIGINT(value);
}
template <>
Value Value::CreateValue(uint8_t value) {
	return Value::UTINYINT(value);
}
template <>
Value Value::CreateValue(uint16_t value) {
	return Value::USMALLINT(value);
}
template <>
Value Value::CreateValue(uint32_t value) {
	return Value::UINTEGER(value);
}
template <>
Value Value::CreateValue(uint64_t value) {
	return Value::UBIGINT(value);
}
template <>
Value Value::CreateValue(hugeint_t value) {
	return Value::HUGEINT(value);
}
template <>
Value Value::CreateValue(uhugeint_t value) {
	return Value::UHUGEINT(value);
}
template <>
Value Value::CreateValue(float value) {
	return Value::FLOAT(value);
}
template <>
Value Value::CreateValue(double value) {
	return Value::DOUBLE(value);
}
template <>
Value Value::CreateValue(date_t value) {
	return Value::DATE(value);
}
template <>
Value Value::CreateValue(dtime_t value) {
	return Value::TIME(value);
}
template <>
Value Value::CreateValue(dtime_ns_t value) {
	return Value::TIME_NS(value);
}
template <>
Value Value::CreateValue(dtime_tz_t value) {
	return Value::TIMETZ(value);
}
template <>
Value Value::CreateValue(timestamp_t value) {
	return Value::TIMESTAMP(value);
}
template <>
Value Value::CreateValue(timestamp_sec_t value) {
	return Value::TIMESTAMPSEC(value);
}
template <>
Value Value::CreateValue(timestamp_ms_t value) {
	return Value::TIMESTAMPMS(value);
}
template <>
Value Value::CreateValue(timestamp_ns_t value) {
	return Value::TIMESTAMPNS(value);
}
template <>
Value Value::CreateValue(timestamp_tz_t value) {
	return Value::TIMESTAMPTZ(value);
}
template <>
Value Value::CreateValue(interval_t value) {
	return Value::INTERVAL(value);
}
template <>
Value Value::CreateValue(Value value) {
	return value;
}
template <>
Value Value::CreateValue(string_t value) {
	return Value(value);
}
template <>
Value Value::CreateValue(const char *value) {
	// a null pointer is rejected by the standard string constructor, as for any string
	return Value(std::string(value));
}

} // namespace vellum
