#include "vellum/common/exception.hpp"
#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/operator/temporal_cast_operators.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"

namespace vellum {

namespace {

constexpr int64_t MICROS_PER_MILLI = 1000;
constexpr int64_t MICROS_PER_SECOND = 1000000;
constexpr int64_t NANOS_PER_MICRO = 1000;

} // namespace

//===--------------------------------------------------------------------===//
// Between temporal types
//===--------------------------------------------------------------------===//
template <>
bool TryCast::Operation(date_t input, timestamp_t &result, bool strict) {
	if (input == date_t::infinity()) {
		result = timestamp_t::infinity();
		return true;
	}
	if (input == date_t::ninfinity()) {
		result = timestamp_t::ninfinity();
		return true;
	}
	return Timestamp::TryFromDatetime(input, dtime_t(0), result);
}

template <>
bool TryCast::Operation(timestamp_t input, date_t &result, bool strict) {
	result = Timestamp::GetDate(input);
	return true;
}

template <>
bool TryCast::Operation(timestamp_t input, dtime_t &result, bool strict) {
	if (!Timestamp::IsFinite(input)) {
		return false;
	}
	result = Timestamp::GetTime(input);
	return true;
}

template <>
bool TryCast::Operation(timestamp_t input, dtime_tz_t &result, bool strict) {
	if (!Timestamp::IsFinite(input)) {
		return false;
	}
	result = dtime_tz_t(Timestamp::GetTime(input), 0);
	return true;
}

template <>
bool TryCast::Operation(timestamp_t input, timestamp_tz_t &result, bool strict) {
	// A TIMESTAMP is taken as UTC.
	result = timestamp_tz_t(input);
	return true;
}

template <>
bool TryCast::Operation(dtime_t input, dtime_tz_t &result, bool strict) {
	result = dtime_tz_t(input, 0);
	return true;
}

template <>
bool TryCast::Operation(dtime_tz_t input, dtime_t &result, bool strict) {
	result = input.time();
	return true;
}

template <>
bool TryCast::Operation(dtime_ns_t input, dtime_t &result, bool strict) {
	// Division truncates; adding half a microsecond first rounds halves up.
	result = dtime_t((input.micros + NANOS_PER_MICRO / 2) / NANOS_PER_MICRO);
	return true;
}

template <>
bool TryCast::Operation(dtime_t input, dtime_ns_t &result, bool strict) {
	int64_t nanos;
	if (!TryMultiplyOperator::Operation<int64_t, int64_t, int64_t>(input.micros, NANOS_PER_MICRO, nanos)) {
		throw ConversionException("Could not convert TIME to TIME_NS");
	}
	result = dtime_ns_t(nanos);
	return true;
}

// The three precision forms below serve `Value` conversions; they truncate and do not
// single out the infinities (the vectorised casts use the operators further down).

template <>
bool TryCast::Operation(timestamp_t input, timestamp_sec_t &result, bool strict) {
	result = timestamp_sec_t(input.value / MICROS_PER_SECOND);
	return true;
}

template <>
bool TryCast::Operation(timestamp_t input, timestamp_ms_t &result, bool strict) {
	result = timestamp_ms_t(input.value / MICROS_PER_MILLI);
	return true;
}

template <>
bool TryCast::Operation(timestamp_t input, timestamp_ns_t &result, bool strict) {
	int64_t nanos;
	if (!TryMultiplyOperator::Operation<int64_t, int64_t, int64_t>(input.value, NANOS_PER_MICRO, nanos)) {
		throw ConversionException("Could not convert TIMESTAMP to TIMESTAMP_NS");
	}
	result = timestamp_ns_t(nanos);
	return true;
}

//===--------------------------------------------------------------------===//
// Precision operators
//===--------------------------------------------------------------------===//
template <>
timestamp_t CastTimestampUsToMs::Operation(timestamp_t input) {
	if (!Timestamp::IsFinite(input)) {
		return input;
	}
	return timestamp_t(Timestamp::GetEpochRounded(input, MICROS_PER_MILLI));
}

template <>
timestamp_t CastTimestampUsToSec::Operation(timestamp_t input) {
	if (!Timestamp::IsFinite(input)) {
		return input;
	}
	return timestamp_t(Timestamp::GetEpochRounded(input, MICROS_PER_SECOND));
}

template <>
timestamp_t CastTimestampUsToNs::Operation(timestamp_t input) {
	if (!Timestamp::IsFinite(input)) {
		return input;
	}
	return timestamp_t(Timestamp::GetEpochNanoSeconds(input));
}

template <>
timestamp_t CastTimestampMsToUs::Operation(timestamp_t input) {
	if (!Timestamp::IsFinite(input)) {
		return input;
	}
	return Timestamp::FromEpochMs(input.value);
}

template <>
timestamp_t CastTimestampSecToUs::Operation(timestamp_t input) {
	if (!Timestamp::IsFinite(input)) {
		return input;
	}
	return Timestamp::FromEpochSeconds(input.value);
}

template <>
timestamp_t CastTimestampNsToUs::Operation(timestamp_t input) {
	if (!Timestamp::IsFinite(input)) {
		return input;
	}
	return Timestamp::FromEpochNanoSeconds(input.value);
}

template <>
timestamp_t CastTimestampMsToNs::Operation(timestamp_t input) {
	if (!Timestamp::IsFinite(input)) {
		return input;
	}
	return CastTimestampUsToNs::Operation<timestamp_t, timestamp_t>(
	    CastTimestampMsToUs::Operation<timestamp_t, timestamp_t>(input));
}

template <>
timestamp_t CastTimestampSecToMs::Operation(timestamp_t input) {
	if (!Timestamp::IsFinite(input)) {
		return input;
	}
	return CastTimestampUsToMs::Operation<timestamp_t, timestamp_t>(
	    CastTimestampSecToUs::Operation<timestamp_t, timestamp_t>(input));
}

template <>
timestamp_t CastTimestampSecToNs::Operation(timestamp_t input) {
	if (!Timestamp::IsFinite(input)) {
		return input;
	}
	return CastTimestampUsToNs::Operation<timestamp_t, timestamp_t>(
	    CastTimestampSecToUs::Operation<timestamp_t, timestamp_t>(input));
}

template <>
date_t CastTimestampMsToDate::Operation(timestamp_t input) {
	return Timestamp::GetDate(CastTimestampMsToUs::Operation<timestamp_t, timestamp_t>(input));
}

template <>
date_t CastTimestampSecToDate::Operation(timestamp_t input) {
	return Timestamp::GetDate(CastTimestampSecToUs::Operation<timestamp_t, timestamp_t>(input));
}

template <>
date_t CastTimestampNsToDate::Operation(timestamp_t input) {
	if (input == timestamp_t::infinity()) {
		return date_t::infinity();
	}
	if (input == timestamp_t::ninfinity()) {
		return date_t::ninfinity();
	}
	return Timestamp::GetDate(CastTimestampNsToUs::Operation<timestamp_t, timestamp_t>(input));
}

template <>
dtime_t CastTimestampMsToTime::Operation(timestamp_t input) {
	return Timestamp::GetTime(CastTimestampMsToUs::Operation<timestamp_t, timestamp_t>(input));
}

template <>
dtime_t CastTimestampSecToTime::Operation(timestamp_t input) {
	return Timestamp::GetTime(CastTimestampSecToUs::Operation<timestamp_t, timestamp_t>(input));
}

template <>
dtime_t CastTimestampNsToTime::Operation(timestamp_t input) {
	return Timestamp::GetTime(CastTimestampNsToUs::Operation<timestamp_t, timestamp_t>(input));
}

template <>
dtime_ns_t CastTimestampNsToTimeNs::Operation(timestamp_t input) {
	return Timestamp::GetTimeNs(timestamp_ns_t(input.value));
}

//===--------------------------------------------------------------------===//
// DATE and text to the timestamp precisions
//===--------------------------------------------------------------------===//
template <>
bool TryCastToTimestampNS::Operation(date_t input, timestamp_t &result, bool strict) {
	if (!TryCast::Operation<date_t, timestamp_t>(input, result, strict)) {
		return false;
	}
	if (!Timestamp::IsFinite(result)) {
		return true;
	}
	return TryMultiplyOperator::Operation<int64_t, int64_t, int64_t>(result.value, NANOS_PER_MICRO, result.value);
}

template <>
bool TryCastToTimestampMS::Operation(date_t input, timestamp_t &result, bool strict) {
	if (!TryCast::Operation<date_t, timestamp_t>(input, result, strict)) {
		return false;
	}
	if (!!Timestamp::IsFinite(result)) {
		result.value /= MICROS_PER_MILLI;
	}
	return true;
}

template <>
bool TryCastToTimestampSec::Operation(date_t input, timestamp_t &result, bool strict) {
	if (!TryCast::Operation<date_t, timestamp_t>(input, result, strict)) {
		return false;
	}
	if (!!Timestamp::IsFinite(result)) {
		result.value /= MICROS_PER_SECOND;
	}
	return true;
}

template <>
bool TryCastToTimestampNS::Operation(string_t input, timestamp_t &result, bool strict) {
	timestamp_ns_t nanos;
	if (!TryCast::Operation<string_t, timestamp_ns_t>(input, nanos, strict)) {
		return false;
	}
	result = timestamp_t(nanos.value);
	return true;
}

template <>
bool TryCastToTimestampMS::Operation(string_t input, timestamp_t &result, bool strict) {
	timestamp_t micros;
	if (!TryCast::Operation<string_t, timestamp_t>(input, micros, strict)) {
		return false;
	}
	result = CastTimestampUsToMs::Operation<timestamp_t, timestamp_t>(micros);
	return true;
}

template <>
bool TryCastToTimestampSec::Operation(string_t input, timestamp_t &result, bool strict) {
	timestamp_t micros;
	if (!TryCast::Operation<string_t, timestamp_t>(input, micros, strict)) {
		return false;
	}
	result = CastTimestampUsToSec::Operation<timestamp_t, timestamp_t>(micros);
	return true;
}

} // namespace vellum
