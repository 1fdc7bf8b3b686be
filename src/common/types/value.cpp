#include "vellum/common/types/value.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/extra_value_info.hpp"
#include "vellum/common/utf8proc_wrapper.hpp"
#include "vellum/common/value_operations/value_operations.hpp"

#include <cmath>
#include <limits>

namespace vellum {

namespace {

void CheckUnicode(const char *data, idx_t length) {
	auto reason = UnicodeInvalidReason::BYTE_SEQUENCE_MISMATCH;
	if (Utf8Proc::Analyze(data, length, &reason) != UnicodeKind::INVALID) {
		return;
	}
	const char *text = reason == UnicodeInvalidReason::BYTE_SEQUENCE_MISMATCH
	                       ? "Invalid unicode (byte sequence mismatch)"
	                       : "Invalid unicode";
	throw InvalidInputException(std::string(text) + " detected in value construction");
}

} // namespace

Value::Value(LogicalType type) : type_(std::move(type)), is_null(true) {}

Value::Value(int32_t val) : type_(LogicalType::INTEGER), is_null(false) {
	value_.integer = val;
}

Value::Value(bool val) : type_(LogicalType::BOOLEAN), is_null(false) {
	value_.boolean = val ? 1 : 0;
}

Value::Value(int64_t val) : type_(LogicalType::BIGINT), is_null(false) {
	value_.bigint = val;
}

Value::Value(float val) : type_(LogicalType::FLOAT), is_null(false) {
	value_.float_ = val;
}

Value::Value(double val) : type_(LogicalType::DOUBLE), is_null(false) {
	value_.double_ = val;
}

Value::Value(std::nullptr_t val) : Value(LogicalType(LogicalType::VARCHAR)) {}

Value::Value(std::string val) : type_(LogicalType::VARCHAR), is_null(false) {
	CheckUnicode(val.c_str(), val.size());
	value_info_ = make_shared_ptr<StringValueInfo>(std::move(val));
}

Value::Value(const char *val) : Value(val ? std::string(val) : std::string()) {}

Value::Value(string_t val) : Value(std::string(val.GetData(), val.GetSize())) {}

Value::Value(const Value &other)
    : type_(other.type_), is_null(other.is_null), value_(other.value_), value_info_(other.value_info_) {}

Value::Value(Value &&other) noexcept
    : type_(std::move(other.type_)), is_null(other.is_null), value_(other.value_),
      value_info_(std::move(other.value_info_)) {}

Value::~Value() {}

Value &Value::operator=(const Value &other) {
	if (this == &other) {
		return *this;
	}
	type_ = other.type_;
	is_null = other.is_null;
	value_ = other.value_;
	value_info_ = other.value_info_;
	return *this;
}

Value &Value::operator=(Value &&other) noexcept {
	if (this == &other) {
		return *this;
	}
	type_ = std::move(other.type_);
	is_null = other.is_null;
	value_ = other.value_;
	value_info_ = std::move(other.value_info_);
	return *this;
}

void Value::SetExtraInfo(shared_ptr<ExtraValueInfo> info) {
	value_info_ = std::move(info);
}

uintptr_t Value::GetPointer() const {
	return value_.pointer;
}

void Value::Reinterpret(LogicalType new_type) {
	type_ = std::move(new_type);
}

template <>
string_t Value::GetValueUnsafe() const {
	auto &str = StringValue::Get(*this);
	return string_t(str.data(), static_cast<uint32_t>(str.size()));
}

template <>
std::string Value::GetValueUnsafe() const {
	return StringValue::Get(*this);
}

template <>
Value Value::GetValue() const {
	return *this;
}

bool Value::operator==(const Value &rhs) const {
	return ValueOperations::Equals(*this, rhs);
}

bool Value::operator!=(const Value &rhs) const {
	return ValueOperations::NotEquals(*this, rhs);
}

bool Value::operator<(const Value &rhs) const {
	return ValueOperations::LessThan(*this, rhs);
}

bool Value::operator>(const Value &rhs) const {
	return ValueOperations::GreaterThan(*this, rhs);
}

bool Value::operator<=(const Value &rhs) const {
	return ValueOperations::LessThanEquals(*this, rhs);
}

bool Value::operator>=(const Value &rhs) const {
	return ValueOperations::GreaterThanEquals(*this, rhs);
}

bool Value::NotDistinctFrom(const Value &lvalue, const Value &rvalue) {
	return ValueOperations::NotDistinctFrom(lvalue, rvalue);
}

bool Value::StringIsValid(const char *str, idx_t length) {
	return Utf8Proc::IsValid(str, length);
}

bool Value::FloatIsFinite(float value) {
	return !(value != value) && value <= std::numeric_limits<float>::max() &&
	       value >= -std::numeric_limits<float>::max();
}

bool Value::DoubleIsFinite(double value) {
	return !(value != value) && value <= std::numeric_limits<double>::max() &&
	       value >= -std::numeric_limits<double>::max();
}

template <>
bool Value::IsNan(float value) {
	return value != value;
}

template <>
bool Value::IsNan(double value) {
	return value != value;
}

template <>
bool Value::IsFinite(float value) {
	return FloatIsFinite(value);
}

template <>
bool Value::IsFinite(double value) {
	return DoubleIsFinite(value);
}

template <>
bool Value::IsFinite(date_t value) {
	return Date::IsFinite(value);
}

template <>
bool Value::IsFinite(timestamp_t value) {
	return Timestamp::IsFinite(value);
}

template <>
bool Value::IsFinite(timestamp_sec_t value) {
	return IsFinite(timestamp_t(value.value));
}

template <>
bool Value::IsFinite(timestamp_ms_t value) {
	return IsFinite(timestamp_t(value.value));
}

template <>
bool Value::IsFinite(timestamp_ns_t value) {
	return IsFinite(timestamp_t(value.value));
}

template <>
bool Value::IsFinite(timestamp_tz_t value) {
	return IsFinite(timestamp_t(value.value));
}

bool BooleanValue::Get(const Value &value) {
	return value.GetValueUnsafe<bool>();
}

int8_t TinyIntValue::Get(const Value &value) {
	return value.GetValueUnsafe<int8_t>();
}

int16_t SmallIntValue::Get(const Value &value) {
	return value.GetValueUnsafe<int16_t>();
}

int32_t IntegerValue::Get(const Value &value) {
	return value.GetValueUnsafe<int32_t>();
}

int64_t BigIntValue::Get(const Value &value) {
	return value.GetValueUnsafe<int64_t>();
}

hugeint_t HugeIntValue::Get(const Value &value) {
	return value.GetValueUnsafe<hugeint_t>();
}

uint8_t UTinyIntValue::Get(const Value &value) {
	return value.GetValueUnsafe<uint8_t>();
}

uint16_t USmallIntValue::Get(const Value &value) {
	return value.GetValueUnsafe<uint16_t>();
}

uint32_t UIntegerValue::Get(const Value &value) {
	return value.GetValueUnsafe<uint32_t>();
}

uint64_t UBigIntValue::Get(const Value &value) {
	return value.GetValueUnsafe<uint64_t>();
}

uhugeint_t UhugeIntValue::Get(const Value &value) {
	return value.GetValueUnsafe<uhugeint_t>();
}

float FloatValue::Get(const Value &value) {
	return value.GetValueUnsafe<float>();
}

double DoubleValue::Get(const Value &value) {
	return value.GetValueUnsafe<double>();
}

date_t DateValue::Get(const Value &value) {
	return value.GetValueUnsafe<date_t>();
}

dtime_t TimeValue::Get(const Value &value) {
	return value.GetValueUnsafe<dtime_t>();
}

timestamp_t TimestampValue::Get(const Value &value) {
	return value.GetValueUnsafe<timestamp_t>();
}

timestamp_sec_t TimestampSValue::Get(const Value &value) {
	return value.GetValueUnsafe<timestamp_sec_t>();
}

timestamp_ms_t TimestampMSValue::Get(const Value &value) {
	return value.GetValueUnsafe<timestamp_ms_t>();
}

timestamp_ns_t TimestampNSValue::Get(const Value &value) {
	return value.GetValueUnsafe<timestamp_ns_t>();
}

timestamp_tz_t TimestampTZValue::Get(const Value &value) {
	return value.GetValueUnsafe<timestamp_tz_t>();
}

interval_t IntervalValue::Get(const Value &value) {
	return value.GetValueUnsafe<interval_t>();
}

const std::string &StringValue::Get(const Value &value) {
	if (value.IsNull()) {
		throw InternalException("Calling StringValue::Get on a NULL value");
	}
	// the engine's shared pointer raises its own error when the information is missing
	return (*value.value_info_).Get<StringValueInfo>().GetString();
}

hugeint_t IntegralValue::Get(const Value &value) {
	switch (value.type().InternalType()) {
	case PhysicalType::INT8:
		return hugeint_t(value.GetValueUnsafe<int8_t>());
	case PhysicalType::INT16:
		return hugeint_t(value.GetValueUnsafe<int16_t>());
	case PhysicalType::INT32:
		return hugeint_t(value.GetValueUnsafe<int32_t>());
	case PhysicalType::INT64:
		return hugeint_t(value.GetValueUnsafe<int64_t>());
	case PhysicalType::UINT8:
		return hugeint_t(static_cast<int64_t>(value.GetValueUnsafe<uint8_t>()));
	case PhysicalType::UINT16:
		return hugeint_t(static_cast<int64_t>(value.GetValueUnsafe<uint16_t>()));
	case PhysicalType::UINT32:
		return hugeint_t(static_cast<int64_t>(value.GetValueUnsafe<uint32_t>()));
	case PhysicalType::UINT64: {
		auto unsigned_value = value.GetValueUnsafe<uint64_t>();
		if (unsigned_value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
			throw InternalException("Information loss on integer cast: value %d outside of target range [%d, %d]",
			                        unsigned_value, std::numeric_limits<int64_t>::min(),
			                        std::numeric_limits<int64_t>::max());
		}
		return hugeint_t(static_cast<int64_t>(unsigned_value));
	}
	case PhysicalType::INT128:
		return value.GetValueUnsafe<hugeint_t>();
	case PhysicalType::UINT128: {
		// the same 128 bits read as a signed number
		auto unsigned_value = value.GetValueUnsafe<uhugeint_t>();
		return hugeint_t(static_cast<int64_t>(unsigned_value.upper), unsigned_value.lower);
	}
	default:
		throw InternalException("Invalid internal type \"%s\" for IntegralValue::Get", value.type().ToString());
	}
}

} // namespace vellum
