#include "vellum/common/exception.hpp"
#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/operator/temporal_cast_operators.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"

#include <cstring>
#include <type_traits>

namespace vellum {

namespace {

template <class T, class... OPTIONS>
struct IsOneOf {
	static constexpr bool VALUE = (std::is_same<T, OPTIONS>::value || ...);
};

//! Which conversions between payload types exist. Pairs outside these raise the cast
//! operators' "Unimplemented type for cast" error without instantiating a conversion.
template <class SRC, class DST>
struct PayloadConversion {
	static constexpr bool IDENTITY = std::is_same<SRC, DST>::value;
	static constexpr bool NUMERIC = IsNumericCastType<SRC>::VALUE && IsNumericCastType<DST>::VALUE;
	static constexpr bool FROM_TEXT =
	    std::is_same<SRC, string_t>::value &&
	    (IsNumericCastType<DST>::VALUE ||
	     IsOneOf<DST, date_t, dtime_t, dtime_ns_t, dtime_tz_t, timestamp_t, timestamp_tz_t, timestamp_ns_t>::VALUE);
	static constexpr bool TEMPORAL =
	    (std::is_same<SRC, date_t>::value && std::is_same<DST, timestamp_t>::value) ||
	    (std::is_same<SRC, timestamp_t>::value && IsOneOf<DST, date_t, dtime_t, dtime_tz_t, timestamp_tz_t,
	                                                      timestamp_sec_t, timestamp_ms_t, timestamp_ns_t>::VALUE) ||
	    (std::is_same<SRC, dtime_t>::value && IsOneOf<DST, dtime_tz_t, dtime_ns_t>::VALUE);
	//! Drop the offset, or round nanoseconds to microseconds: these cannot fail.
	static constexpr bool LOSSLESS_TEMPORAL =
	    IsOneOf<SRC, dtime_tz_t, dtime_ns_t>::VALUE && std::is_same<DST, dtime_t>::value;
};

template <class SRC, class DST>
DST ConvertPayloadValue(SRC input) {
	using CONVERSION = PayloadConversion<SRC, DST>;
	if constexpr (CONVERSION::IDENTITY) {
		return input;
	} else if constexpr (CONVERSION::NUMERIC || CONVERSION::FROM_TEXT || CONVERSION::TEMPORAL) {
		return Cast::Operation<SRC, DST>(input);
	} else if constexpr (CONVERSION::LOSSLESS_TEMPORAL) {
		DST result;
		if (!TryCast::Operation<SRC, DST>(input, result, false)) {
			throw InternalException("A time conversion that cannot fail reported a failure");
		}
		return result;
	} else {
		throw TryCast::UnimplementedErrorMessage(CastValueTypeId<SRC>(), CastValueTypeId<DST>(), nullptr);
	}
}

//! The value's payload converted to T with the range and format tests of the cast operators.
template <class T>
T ConvertPayload(const Value &value) {
	switch (value.type().id()) {
	case LogicalTypeId::BOOLEAN:
		return ConvertPayloadValue<bool, T>(value.GetValueUnsafe<bool>());
	case LogicalTypeId::TINYINT:
		return ConvertPayloadValue<int8_t, T>(value.GetValueUnsafe<int8_t>());
	case LogicalTypeId::SMALLINT:
		return ConvertPayloadValue<int16_t, T>(value.GetValueUnsafe<int16_t>());
	case LogicalTypeId::INTEGER:
		return ConvertPayloadValue<int32_t, T>(value.GetValueUnsafe<int32_t>());
	case LogicalTypeId::BIGINT:
		return ConvertPayloadValue<int64_t, T>(value.GetValueUnsafe<int64_t>());
	case LogicalTypeId::UTINYINT:
		return ConvertPayloadValue<uint8_t, T>(value.GetValueUnsafe<uint8_t>());
	case LogicalTypeId::USMALLINT:
		return ConvertPayloadValue<uint16_t, T>(value.GetValueUnsafe<uint16_t>());
	case LogicalTypeId::UINTEGER:
		return ConvertPayloadValue<uint32_t, T>(value.GetValueUnsafe<uint32_t>());
	case LogicalTypeId::UBIGINT:
		return ConvertPayloadValue<uint64_t, T>(value.GetValueUnsafe<uint64_t>());
	case LogicalTypeId::HUGEINT:
	case LogicalTypeId::UUID:
		return ConvertPayloadValue<hugeint_t, T>(value.GetValueUnsafe<hugeint_t>());
	case LogicalTypeId::UHUGEINT:
		return ConvertPayloadValue<uhugeint_t, T>(value.GetValueUnsafe<uhugeint_t>());
	case LogicalTypeId::FLOAT:
		return ConvertPayloadValue<float, T>(value.GetValueUnsafe<float>());
	case LogicalTypeId::DOUBLE:
		return ConvertPayloadValue<double, T>(value.GetValueUnsafe<double>());
	case LogicalTypeId::DATE:
		return ConvertPayloadValue<date_t, T>(value.GetValueUnsafe<date_t>());
	case LogicalTypeId::TIME:
		return ConvertPayloadValue<dtime_t, T>(value.GetValueUnsafe<dtime_t>());
	case LogicalTypeId::TIME_NS:
		return ConvertPayloadValue<dtime_ns_t, T>(value.GetValueUnsafe<dtime_ns_t>());
	case LogicalTypeId::TIME_TZ:
		return ConvertPayloadValue<dtime_tz_t, T>(value.GetValueUnsafe<dtime_tz_t>());
	case LogicalTypeId::TIMESTAMP:
		return ConvertPayloadValue<timestamp_t, T>(value.GetValueUnsafe<timestamp_t>());
	case LogicalTypeId::TIMESTAMP_S:
		return ConvertPayloadValue<timestamp_sec_t, T>(value.GetValueUnsafe<timestamp_sec_t>());
	case LogicalTypeId::TIMESTAMP_MS:
		return ConvertPayloadValue<timestamp_ms_t, T>(value.GetValueUnsafe<timestamp_ms_t>());
	case LogicalTypeId::TIMESTAMP_NS:
		return ConvertPayloadValue<timestamp_ns_t, T>(value.GetValueUnsafe<timestamp_ns_t>());
	case LogicalTypeId::TIMESTAMP_TZ:
		return ConvertPayloadValue<timestamp_tz_t, T>(value.GetValueUnsafe<timestamp_tz_t>());
	case LogicalTypeId::INTERVAL:
		return ConvertPayloadValue<interval_t, T>(value.GetValueUnsafe<interval_t>());
	case LogicalTypeId::VARCHAR: {
		// the text up to its first NUL byte
		auto &text = StringValue::Get(value);
		string_t input(text.c_str(), static_cast<uint32_t>(strlen(text.c_str())));
		return ConvertPayloadValue<string_t, T>(input);
	}
	case LogicalTypeId::DECIMAL:
		return ConvertPayload<T>(value.DefaultCastAs(LogicalType::DOUBLE));
	case LogicalTypeId::ENUM:
		switch (value.type().InternalType()) {
		case PhysicalType::UINT8:
			return ConvertPayloadValue<uint8_t, T>(value.GetValueUnsafe<uint8_t>());
		case PhysicalType::UINT16:
			return ConvertPayloadValue<uint16_t, T>(value.GetValueUnsafe<uint16_t>());
		case PhysicalType::UINT32:
			return ConvertPayloadValue<uint32_t, T>(value.GetValueUnsafe<uint32_t>());
		default:
			throw InternalException("Invalid Internal Type for ENUMs");
		}
	default:
		throw NotImplementedException("Unimplemented type \"%s\" for GetValue()", value.type().ToString());
	}
}

} // namespace

template <class T>
T Value::GetValueInternal() const {
	if (IsNull()) {
		throw InternalException("Calling GetValueInternal on a value that is NULL");
	}
	return ConvertPayload<T>(*this);
}

template <>
bool Value::GetValue() const {
	if (type().id() == LogicalTypeId::VARCHAR) {
		// text such as a setting's default ("true", "false") reads as a boolean, not a number
		return GetValueInternal<bool>();
	}
	return GetValueInternal<int8_t>() != 0;
}

template <>
int8_t Value::GetValue() const {
	return GetValueInternal<int8_t>();
}

template <>
int16_t Value::GetValue() const {
	return GetValueInternal<int16_t>();
}

template <>
int32_t Value::GetValue() const {
	if (type_.id() == LogicalTypeId::DATE && !IsNull()) {
		return value_.date.days;
	}
	return GetValueInternal<int32_t>();
}

template <>
int64_t Value::GetValue() const {
	if (IsNull()) {
		throw InternalException("Calling GetValue on a value that is NULL");
	}
	switch (type_.id()) {
	case LogicalTypeId::TIME:
	case LogicalTypeId::TIMESTAMP_S:
	case LogicalTypeId::TIMESTAMP_MS:
	case LogicalTypeId::TIMESTAMP:
	case LogicalTypeId::TIMESTAMP_TZ:
	case LogicalTypeId::TIMESTAMP_NS:
		return value_.bigint;
	default:
		return GetValueInternal<int64_t>();
	}
}

template <>
hugeint_t Value::GetValue() const {
	return GetValueInternal<hugeint_t>();
}

template <>
uint8_t Value::GetValue() const {
	return GetValueInternal<uint8_t>();
}

template <>
uint16_t Value::GetValue() const {
	return GetValueInternal<uint16_t>();
}

template <>
uint32_t Value::GetValue() const {
	return GetValueInternal<uint32_t>();
}

template <>
uint64_t Value::GetValue() const {
	return GetValueInternal<uint64_t>();
}

template <>
uhugeint_t Value::GetValue() const {
	return GetValueInternal<uhugeint_t>();
}

template <>
float Value::GetValue() const {
	return GetValueInternal<float>();
}

template <>
double Value::GetValue() const {
	return GetValueInternal<double>();
}

template <>
date_t Value::GetValue() const {
	return GetValueInternal<date_t>();
}

template <>
dtime_t Value::GetValue() const {
	return GetValueInternal<dtime_t>();
}

template <>
dtime_ns_t Value::GetValue() const {
	return GetValueInternal<dtime_ns_t>();
}

template <>
dtime_tz_t Value::GetValue() const {
	return GetValueInternal<dtime_tz_t>();
}

template <>
timestamp_t Value::GetValue() const {
	return GetValueInternal<timestamp_t>();
}

template <>
timestamp_sec_t Value::GetValue() const {
	return GetValueInternal<timestamp_sec_t>();
}

template <>
timestamp_ms_t Value::GetValue() const {
	return GetValueInternal<timestamp_ms_t>();
}

template <>
timestamp_ns_t Value::GetValue() const {
	return GetValueInternal<timestamp_ns_t>();
}

template <>
timestamp_tz_t Value::GetValue() const {
	return GetValueInternal<timestamp_tz_t>();
}

template <>
interval_t Value::GetValue() const {
	return GetValueInternal<interval_t>();
}

} // namespace vellum
