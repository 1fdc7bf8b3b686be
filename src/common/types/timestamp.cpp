#include "vellum/common/types/timestamp.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"

#include <chrono>

namespace vellum {

namespace {

//! Floor division for the day split: -1 microsecond belongs to the previous day.
int64_t FloorDivide(int64_t value, int64_t divisor) {
	return value < 0 ? (value + 1) / divisor - 1 : value / divisor;
}

int64_t MultiplyOrThrow(int64_t value, int64_t factor, const char *message) {
	int64_t result;
	if (!TryMultiplyOperator::Operation(value, factor, result)) {
		throw ConversionException(message);
	}
	return result;
}

} // namespace

//===--------------------------------------------------------------------===//
// Operators
//===--------------------------------------------------------------------===//
timestamp_t timestamp_t::operator+(const double &delta) const {
	// A double outside the 64-bit range (or NaN) has no integer to truncate to.
	constexpr double two_pow_63 = 9223372036854775808.0;
	int64_t result;
	if (!(delta >= -two_pow_63 && delta < two_pow_63) ||
	    !TryAddOperator::Operation(value, static_cast<int64_t>(delta), result)) {
		throw OutOfRangeException("Overflow in timestamp addition");
	}
	return timestamp_t(result);
}

int64_t timestamp_t::operator-(const timestamp_t &other) const {
	int64_t result;
	if (!TrySubtractOperator::Operation(value, other.value, result)) {
		throw OutOfRangeException("Overflow in timestamp subtraction");
	}
	return result;
}

timestamp_t &timestamp_t::operator+=(const int64_t &delta) {
	int64_t result;
	if (!TryAddOperator::Operation(value, delta, result)) {
		throw OutOfRangeException("Overflow in timestamp increment");
	}
	value = result;
	return *this;
}

timestamp_t &timestamp_t::operator-=(const int64_t &delta) {
	int64_t result;
	if (!TrySubtractOperator::Operation(value, delta, result)) {
		throw OutOfRangeException("Overflow in timestamp decrement");
	}
	value = result;
	return *this;
}

//===--------------------------------------------------------------------===//
// Splitting and joining
//===--------------------------------------------------------------------===//
date_t Timestamp::GetDate(timestamp_t timestamp) {
	if (timestamp == timestamp_t::infinity()) {
		return date_t::infinity();
	}
	if (timestamp == timestamp_t::ninfinity()) {
		return date_t::ninfinity();
	}
	return date_t(static_cast<int32_t>(FloorDivide(timestamp.value, Interval::MICROS_PER_DAY)));
}

dtime_t Timestamp::GetTime(timestamp_t timestamp) {
	if (!Timestamp::IsFinite(timestamp)) {
		throw ConversionException("Can't get TIME of infinite TIMESTAMP");
	}
	const date_t date = GetDate(timestamp);
	return dtime_t(timestamp.value - static_cast<int64_t>(date.days) * Interval::MICROS_PER_DAY);
}

dtime_ns_t Timestamp::GetTimeNs(timestamp_ns_t timestamp) {
	if (!Timestamp::IsFinite(timestamp)) {
		throw ConversionException("Can't get TIME_NS of infinite TIMESTAMP");
	}
	const date_t date = GetDate(timestamp_t(FloorDivide(timestamp.value, Interval::NANOS_PER_MICRO)));
	int64_t day_start;
	if (!TryMultiplyOperator::Operation(static_cast<int64_t>(date.days), Interval::NANOS_PER_DAY, day_start)) {
		throw ConversionException("Overflow extracting TIME_NS of TIMESTAMP");
	}
	return dtime_ns_t(timestamp.value - day_start);
}

bool Timestamp::TryFromDatetime(date_t date, dtime_t time, timestamp_t &result) {
	int64_t value;
	if (!TryMultiplyOperator::Operation(static_cast<int64_t>(date.days), Interval::MICROS_PER_DAY, value)) {
		return false;
	}
	if (!TryAddOperator::Operation(value, time.micros, value)) {
		return false;
	}
	result = timestamp_t(value);
	return Timestamp::IsFinite(result);
}

bool Timestamp::TryFromDatetime(date_t date, dtime_tz_t timetz, timestamp_t &result) {
	if (!TryFromDatetime(date, timetz.time(), result)) {
		return false;
	}
	// Local time minus the offset is UTC.
	const int64_t shift = -static_cast<int64_t>(timetz.offset()) * Interval::MICROS_PER_SEC;
	if (!TryAddOperator::Operation(result.value, shift, result.value)) {
		return false;
	}
	return Timestamp::IsFinite(result);
}

timestamp_t Timestamp::FromDatetime(date_t date, dtime_t time) {
	timestamp_t result;
	if (!TryFromDatetime(date, time, result)) {
		throw ConversionException("Date and time not in timestamp range");
	}
	return result;
}

void Timestamp::Convert(timestamp_t timestamp, date_t &out_date, dtime_t &out_time) {
	out_date = GetDate(timestamp);
	int64_t day_start;
	if (!TryMultiplyOperator::Operation(static_cast<int64_t>(out_date.days), Interval::MICROS_PER_DAY, day_start)) {
		throw ConversionException("Date out of range in timestamp conversion");
	}
	out_time = dtime_t(timestamp.value - day_start);
}

void Timestamp::Convert(timestamp_ns_t timestamp, date_t &out_date, dtime_t &out_time, int32_t &out_nanos) {
	out_date = GetDate(timestamp_t(FloorDivide(timestamp.value, Interval::NANOS_PER_MICRO)));
	int64_t day_start;
	if (!TryMultiplyOperator::Operation(static_cast<int64_t>(out_date.days), Interval::NANOS_PER_DAY, day_start)) {
		throw ConversionException("Date out of range in timestamp_ns conversion");
	}
	const int64_t nanos_of_day = timestamp.value - day_start;
	out_time = dtime_t(nanos_of_day / Interval::NANOS_PER_MICRO);
	out_nanos = static_cast<int32_t>(nanos_of_day % Interval::NANOS_PER_MICRO);
}

TimestampComponents Timestamp::GetComponents(timestamp_t timestamp) {
	date_t date;
	dtime_t time;
	Convert(timestamp, date, time);
	TimestampComponents result;
	Date::Convert(date, result.year, result.month, result.day);
	Time::Convert(time, result.hour, result.minute, result.second, result.microsecond);
	return result;
}

time_t Timestamp::ToTimeT(timestamp_t timestamp) {
	const TimestampComponents components = GetComponents(timestamp);
	struct tm broken_down = {};
	broken_down.tm_sec = components.second;
	broken_down.tm_min = components.minute;
	broken_down.tm_hour = components.hour;
	broken_down.tm_mday = components.day;
	broken_down.tm_mon = components.month - 1;
	broken_down.tm_year = components.year - 1900;
	broken_down.tm_isdst = 0;
	return mktime(&broken_down);
}

timestamp_t Timestamp::FromTimeT(time_t value) {
	struct tm broken_down;
	if (!localtime_r(&value, &broken_down)) {
		throw InternalException("FromTimeT failed: null pointer returned");
	}
	const date_t date = Date::FromDate(broken_down.tm_year + 1900, broken_down.tm_mon + 1, broken_down.tm_mday);
	return FromDatetime(date, Time::FromTime(broken_down.tm_hour, broken_down.tm_min, broken_down.tm_sec, 0));
}

//===--------------------------------------------------------------------===//
// Units
//===--------------------------------------------------------------------===//
timestamp_t Timestamp::FromEpochSeconds(int64_t seconds) {
	return timestamp_t(
	    MultiplyOrThrow(seconds, Interval::MICROS_PER_SEC, "Could not convert Timestamp(S) to Timestamp(US)"));
}

timestamp_t Timestamp::FromEpochSecondsPossiblyInfinite(int64_t seconds) {
	return FromEpochSeconds(seconds);
}

timestamp_t Timestamp::FromEpochMs(int64_t ms) {
	return timestamp_t(
	    MultiplyOrThrow(ms, Interval::MICROS_PER_MSEC, "Could not convert Timestamp(MS) to Timestamp(US)"));
}

timestamp_t Timestamp::FromEpochMsPossiblyInfinite(int64_t ms) {
	return FromEpochMs(ms);
}

timestamp_t Timestamp::FromEpochMicroSeconds(int64_t micros) {
	return timestamp_t(micros);
}

timestamp_t Timestamp::FromEpochNanoSeconds(int64_t nanos) {
	return timestamp_t(nanos / Interval::NANOS_PER_MICRO);
}

timestamp_t Timestamp::FromEpochNanoSecondsPossiblyInfinite(int64_t nanos) {
	return FromEpochNanoSeconds(nanos);
}

timestamp_ns_t Timestamp::TimestampNsFromEpochMillis(int64_t millis) {
	return timestamp_ns_t(MultiplyOrThrow(millis, Interval::MICROS_PER_MSEC * Interval::NANOS_PER_MICRO,
	                                      "Could not convert Timestamp(MS) to Timestamp(NS)"));
}

timestamp_ns_t Timestamp::TimestampNsFromEpochMicros(int64_t micros) {
	return timestamp_ns_t(
	    MultiplyOrThrow(micros, Interval::NANOS_PER_MICRO, "Could not convert Timestamp(US) to Timestamp(NS)"));
}

bool Timestamp::TryFromTimestampNanos(timestamp_t timestamp, int32_t nanos, timestamp_ns_t &result) {
	if (!Timestamp::IsFinite(timestamp)) {
		result = timestamp_ns_t(timestamp.value);
		return true;
	}
	int64_t value;
	if (!TryMultiplyOperator::Operation(timestamp.value, Interval::NANOS_PER_MICRO, value) ||
	    !TryAddOperator::Operation(value, static_cast<int64_t>(nanos), value)) {
		return false;
	}
	result = timestamp_ns_t(value);
	return Timestamp::IsFinite(result);
}

timestamp_t Timestamp::GetCurrentTimestamp() {
	const auto now = std::chrono::system_clock::now().time_since_epoch();
	return timestamp_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / Interval::NANOS_PER_MICRO);
}

int64_t Timestamp::GetEpochSeconds(timestamp_t timestamp) {
	return timestamp.value / Interval::MICROS_PER_SEC;
}

int64_t Timestamp::GetEpochMs(timestamp_t timestamp) {
	return timestamp.value / Interval::MICROS_PER_MSEC;
}

int64_t Timestamp::GetEpochMicroSeconds(timestamp_t timestamp) {
	return timestamp.value;
}

bool Timestamp::TryGetEpochNanoSeconds(timestamp_t timestamp, int64_t &result) {
	return TryMultiplyOperator::Operation(timestamp.value, Interval::NANOS_PER_MICRO, result);
}

int64_t Timestamp::GetEpochNanoSeconds(timestamp_t timestamp) {
	return MultiplyOrThrow(timestamp.value, Interval::NANOS_PER_MICRO,
	                       "Could not convert Timestamp(US) to Timestamp(NS)");
}

int64_t Timestamp::GetEpochNanoSeconds(timestamp_ns_t timestamp) {
	return timestamp.value;
}

int64_t Timestamp::GetEpochRounded(timestamp_t timestamp, int64_t power) {
	// Dividing by half the power keeps the deciding digit; halving then rounds it away
	// from zero.
	const int64_t halves = timestamp.value / (power / 2);
	return halves < 0 ? (halves - 1) / 2 : (halves + 1) / 2;
}

double Timestamp::GetJulianDay(timestamp_t timestamp) {
	const double day = static_cast<double>(Date::ExtractJulianDay(GetDate(timestamp)));
	return day + static_cast<double>(GetTime(timestamp).micros) / static_cast<double>(Interval::MICROS_PER_DAY);
}

} // namespace vellum
