#include "vellum/common/exception.hpp"
#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/function/cast/handle_cast_error.hpp"
#include "vellum/function/scalar/operator/add.hpp"

// The grammars belong to the parsers of Date, Time and Timestamp; the casts here only
// choose the flags and map each parse result to success, failure and message. The bytes
// and length of the text are handed over unchanged: nothing is trimmed here.

namespace vellum {

//===--------------------------------------------------------------------===//
// DATE
//===--------------------------------------------------------------------===//
template <>
bool TryCast::Operation(string_t input, date_t &result, bool strict) {
	size_t pos;
	bool special = false;
	return Date::TryConvertDate(input.GetData(), input.GetSize(), pos, result, special, strict) ==
	       DateCastResult::SUCCESS;
}

template <>
bool TryCastErrorMessage::Operation(string_t input, date_t &result, CastParameters &parameters) {
	size_t pos;
	bool special = false;
	switch (Date::TryConvertDate(input.GetData(), input.GetSize(), pos, result, special, parameters.strict)) {
	case DateCastResult::ERROR_INCORRECT_FORMAT:
		HandleCastError::AssignError(Date::FormatError(input.GetString()), parameters);
		return false;
	case DateCastResult::ERROR_RANGE:
		HandleCastError::AssignError(Date::RangeError(input.GetString()), parameters);
		return false;
	default:
		return true;
	}
}

template <>
date_t Cast::Operation(string_t input) {
	return Date::FromCString(input.GetData(), input.GetSize(), false);
}

//===--------------------------------------------------------------------===//
// TIME, TIME_NS and TIMETZ: every failure has the one message
//===--------------------------------------------------------------------===//
template <>
bool TryCast::Operation(string_t input, dtime_t &result, bool strict) {
	size_t pos;
	return Time::TryConvertTime(input.GetData(), input.GetSize(), pos, result, strict);
}

template <>
bool TryCastErrorMessage::Operation(string_t input, dtime_t &result, CastParameters &parameters) {
	if (!TryCast::Operation<string_t, dtime_t>(input, result, parameters.strict)) {
		HandleCastError::AssignError(Time::ConversionError(input.GetString()), parameters);
		return false;
	}
	return true;
}

template <>
dtime_t Cast::Operation(string_t input) {
	return Time::FromCString(input.GetData(), input.GetSize(), false);
}

template <>
bool TryCast::Operation(string_t input, dtime_ns_t &result, bool strict) {
	size_t pos;
	dtime_t micros;
	int32_t nanos = 0;
	if (!Time::TryConvertTime(input.GetData(), input.GetSize(), pos, micros, strict, &nanos)) {
		return false;
	}
	dtime_ns_t whole;
	TryCast::Operation<dtime_t, dtime_ns_t>(micros, whole, strict);
	int64_t value;
	if (!TryAddOperator::Operation<int64_t, int64_t, int64_t>(whole.micros, nanos, value)) {
		return false;
	}
	result = dtime_ns_t(value);
	return true;
}

template <>
bool TryCastErrorMessage::Operation(string_t input, dtime_ns_t &result, CastParameters &parameters) {
	if (!TryCast::Operation<string_t, dtime_ns_t>(input, result, parameters.strict)) {
		HandleCastError::AssignError(Time::ConversionError(input.GetString()), parameters);
		return false;
	}
	return true;
}

template <>
dtime_ns_t Cast::Operation(string_t input) {
	dtime_ns_t result;
	if (!TryCast::Operation<string_t, dtime_ns_t>(input, result, false)) {
		throw ConversionException(Time::ConversionError(input.GetString()));
	}
	return result;
}

template <>
bool TryCast::Operation(string_t input, dtime_tz_t &result, bool strict) {
	size_t pos;
	bool has_offset;
	return Time::TryConvertTimeTZ(input.GetData(), input.GetSize(), pos, result, has_offset, strict);
}

template <>
bool TryCastErrorMessage::Operation(string_t input, dtime_tz_t &result, CastParameters &parameters) {
	if (!TryCast::Operation<string_t, dtime_tz_t>(input, result, parameters.strict)) {
		HandleCastError::AssignError(Time::ConversionError(input.GetString()), parameters);
		return false;
	}
	return true;
}

template <>
dtime_tz_t Cast::Operation(string_t input) {
	dtime_tz_t result;
	if (!TryCast::Operation<string_t, dtime_tz_t>(input, result, false)) {
		throw ConversionException(Time::ConversionError(input.GetString()));
	}
	return result;
}

//===--------------------------------------------------------------------===//
// TIMESTAMP, TIMESTAMPTZ and TIMESTAMP_NS
//===--------------------------------------------------------------------===//
namespace {

//! TIMESTAMP ignores an offset in the text; TIMESTAMPTZ applies it, giving UTC.
bool TryCastTimestamp(string_t input, timestamp_t &result, bool use_offset) {
	return Timestamp::TryConvertTimestamp(input.GetData(), input.GetSize(), result, use_offset) ==
	       TimestampCastResult::SUCCESS;
}

bool TryCastTimestampErrorMessage(string_t input, timestamp_t &result, CastParameters &parameters, bool use_offset) {
	// With the strict flag the parser reports texts that carry an explicit offset as
	// STRICT_UTC, which is a success here.
	auto cast_result = Timestamp::TryConvertTimestamp(input.GetData(), input.GetSize(), result, use_offset, nullptr,
	                                                  parameters.strict);
	switch (cast_result) {
	case TimestampCastResult::SUCCESS:
	case TimestampCastResult::STRICT_UTC:
		return true;
	case TimestampCastResult::ERROR_INCORRECT_FORMAT:
		HandleCastError::AssignError(Timestamp::FormatError(input.GetString()), parameters);
		return false;
	case TimestampCastResult::ERROR_NON_UTC_TIMEZONE:
		HandleCastError::AssignError(Timestamp::UnsupportedTimezoneError(input.GetString()), parameters);
		return false;
	case TimestampCastResult::ERROR_RANGE:
		HandleCastError::AssignError(Timestamp::RangeError(input.GetString()), parameters);
		return false;
	default:
		return false;
	}
}

} // namespace

template <>
bool TryCast::Operation(string_t input, timestamp_t &result, bool strict) {
	return TryCastTimestamp(input, result, false);
}

template <>
bool TryCast::Operation(string_t input, timestamp_tz_t &result, bool strict) {
	return TryCastTimestamp(input, result, true);
}

template <>
bool TryCastErrorMessage::Operation(string_t input, timestamp_t &result, CastParameters &parameters) {
	return TryCastTimestampErrorMessage(input, result, parameters, false);
}

template <>
bool TryCastErrorMessage::Operation(string_t input, timestamp_tz_t &result, CastParameters &parameters) {
	return TryCastTimestampErrorMessage(input, result, parameters, true);
}

template <>
timestamp_t Cast::Operation(string_t input) {
	return Timestamp::FromCString(input.GetData(), input.GetSize(), false);
}

template <>
timestamp_tz_t Cast::Operation(string_t input) {
	return timestamp_tz_t(Timestamp::FromCString(input.GetData(), input.GetSize(), true));
}

template <>
bool TryCast::Operation(string_t input, timestamp_ns_t &result, bool strict) {
	return Timestamp::TryConvertTimestamp(input.GetData(), input.GetSize(), result) == TimestampCastResult::SUCCESS;
}

template <>
timestamp_ns_t Cast::Operation(string_t input) {
	int32_t nanos = 0;
	auto micros = Timestamp::FromCString(input.GetData(), input.GetSize(), false, &nanos);
	timestamp_ns_t result;
	if (!Timestamp::TryFromTimestampNanos(micros, nanos, result)) {
		throw ConversionException(Timestamp::RangeError(input.GetString()));
	}
	return result;
}

} // namespace vellum
