#include "vellum/common/exception.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/types/value.hpp"

#include <cstdint>
#include <limits>

namespace vellum {

namespace {

constexpr uint64_t UNSIGNED_64_MAXIMUM = std::numeric_limits<uint64_t>::max();

//! The number as an unsigned 64-bit count; negative numbers have no unsigned form.
uint64_t NonNegative(int64_t value) {
	if (value < 0) {
		ThrowNumericCastError(value, int64_t(0), UNSIGNED_64_MAXIMUM);
	}
	return static_cast<uint64_t>(value);
}

} // namespace

Value Value::Numeric(const LogicalType &type, int64_t value) {
	// The narrow integer types take the low bits unchecked: their callers (sequences,
	// statistics) only pass numbers inside the type's range.
	switch (type.id()) {
	case LogicalTypeId::BOOLEAN:
		return Value::BOOLEAN(value != 0);
	case LogicalTypeId::TINYINT:
		return Value::TINYINT(static_cast<int8_t>(value));
	case LogicalTypeId::SMALLINT:
		return Value::SMALLINT(static_cast<int16_t>(value));
	case LogicalTypeId::INTEGER:
		return Value::INTEGER(static_cast<int32_t>(value));
	case LogicalTypeId::BIGINT:
		return Value::BIGINT(value);
	case LogicalTypeId::UTINYINT:
		return Value::UTINYINT(static_cast<uint8_t>(value));
	case LogicalTypeId::USMALLINT:
		return Value::USMALLINT(static_cast<uint16_t>(value));
	case LogicalTypeId::UINTEGER:
		return Value::UINTEGER(static_cast<uint32_t>(value));
	case LogicalTypeId::UBIGINT:
		return Value::UBIGINT(NonNegative(value));
	case LogicalTypeId::POINTER:
		return Value::POINTER(static_cast<uintptr_t>(NonNegative(value)));
	case LogicalTypeId::HUGEINT:
		return Value::HUGEINT(hugeint_t(value));
	case LogicalTypeId::UHUGEINT:
		return Value::UHUGEINT(uhugeint_t(NonNegative(value)));
	case LogicalTypeId::DECIMAL:
		return Value::DECIMAL(value, DecimalType::GetWidth(type), DecimalType::GetScale(type));
	case LogicalTypeId::FLOAT:
		return Value::FLOAT(static_cast<float>(value));
	case LogicalTypeId::DOUBLE:
		return Value::DOUBLE(static_cast<double>(value));
	case LogicalTypeId::DATE:
		return Value::DATE(date_t(NumericCast<int32_t>(value)));
	case LogicalTypeId::TIME:
		return Value::TIME(dtime_t(value));
	case LogicalTypeId::TIME_NS:
		return Value::TIME_NS(dtime_ns_t(value));
	case LogicalTypeId::TIMESTAMP:
		return Value::TIMESTAMP(timestamp_t(value));
	case LogicalTypeId::TIMESTAMP_S:
		return Value::TIMESTAMPSEC(timestamp_sec_t(value));
	case LogicalTypeId::TIMESTAMP_MS:
		return Value::TIMESTAMPMS(timestamp_ms_t(value));
	case LogicalTypeId::TIMESTAMP_NS:
		return Value::TIMESTAMPNS(timestamp_ns_t(value));
	case LogicalTypeId::TIMESTAMP_TZ:
		return Value::TIMESTAMPTZ(timestamp_tz_t(value));
	case LogicalTypeId::ENUM:
		return Value::ENUM(NonNegative(value), type);
	default:
		throw InvalidTypeException("Invalid Type [" + type.ToString() + "]: Numeric requires numeric type");
	}
}

Value Value::Numeric(const LogicalType &type, hugeint_t value) {
	switch (type.id()) {
	case LogicalTypeId::HUGEINT:
		return Value::HUGEINT(value);
	case LogicalTypeId::UBIGINT: {
		uint64_t unsigned_value = 0;
		Hugeint::TryCast(value, unsigned_value);
		return Value::UBIGINT(unsigned_value);
	}
	default: {
		int64_t signed_value = 0;
		Hugeint::TryCast(value, signed_value);
		return Value::Numeric(type, signed_value);
	}
	}
}

Value Value::Numeric(const LogicalType &type, uhugeint_t value) {
	switch (type.id()) {
	case LogicalTypeId::UHUGEINT:
		return Value::UHUGEINT(value);
	case LogicalTypeId::UBIGINT: {
		uint64_t unsigned_value = 0;
		Uhugeint::TryCast(value, unsigned_value);
		return Value::UBIGINT(unsigned_value);
	}
	default: {
		int64_t signed_value = 0;
		Uhugeint::TryCast(value, signed_value);
		return Value::Numeric(type, signed_value);
	}
	}
}

} // namespace vellum
