#include "vellum/common/string_util.hpp"
#include "vellum/common/types/time.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/temporal_text.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"

#include <cstdlib>

namespace vellum {

namespace {

void SkipSpaces(const char *buf, size_t len, size_t &pos) {
	while (pos < len && StringUtil::CharacterIsSpace(buf[pos])) {
		pos++;
	}
}

void AppendTwoDigits(std::string &target, int32_t value) {
	target += static_cast<char>('0' + value / 10);
	target += static_cast<char>('0' + value % 10);
}

//! The time of day of a whole finite timestamp text; with use_offset the offset in the text
//! is applied first.
bool TryConvertTimeOfTimestamp(const char *buf, size_t len, bool use_offset, int32_t *nanos, dtime_t &result) {
	timestamp_t timestamp;
	if (Timestamp::TryConvertTimestamp(buf, len, timestamp, use_offset, nanos, false) != TimestampCastResult::SUCCESS ||
	    !Timestamp::IsFinite(timestamp)) {
		return false;
	}
	result = Timestamp::GetTime(timestamp);
	return true;
}

} // namespace

dtime_t Time::FromTime(int32_t hour, int32_t minute, int32_t second, int32_t microseconds) {
	int64_t result = hour;
	result = result * 60 + minute;
	result = result * 60 + second;
	return dtime_t(result * Interval::MICROS_PER_SEC + microseconds);
}

dtime_ns_t Time::ToNanoTime(int32_t hour, int32_t minute, int32_t second, int32_t nanoseconds) {
	int64_t result = hour;
	result = result * 60 + minute;
	result = result * 60 + second;
	return dtime_ns_t(result * Interval::MICROS_PER_SEC * Interval::NANOS_PER_MICRO + nanoseconds);
}

bool Time::IsValidTime(int32_t hour, int32_t minute, int32_t second, int32_t microseconds) {
	if (hour == 24) {
		return minute == 0 && second == 0 && microseconds == 0;
	}
	return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second <= 60 && microseconds >= 0 &&
	       microseconds <= Interval::MICROS_PER_SEC;
}

void Time::Convert(dtime_t time, int32_t &hour, int32_t &minute, int32_t &second, int32_t &microseconds) {
	int64_t remaining = time.micros;
	hour = static_cast<int32_t>(remaining / Interval::MICROS_PER_HOUR);
	remaining -= static_cast<int64_t>(hour) * Interval::MICROS_PER_HOUR;
	minute = static_cast<int32_t>(remaining / Interval::MICROS_PER_MINUTE);
	remaining -= static_cast<int64_t>(minute) * Interval::MICROS_PER_MINUTE;
	second = static_cast<int32_t>(remaining / Interval::MICROS_PER_SEC);
	remaining -= static_cast<int64_t>(second) * Interval::MICROS_PER_SEC;
	microseconds = static_cast<int32_t>(remaining);
}

dtime_t Time::FromTimeMs(int64_t time_ms) {
	int64_t result;
	if (!TryMultiplyOperator::Operation(time_ms, Interval::MICROS_PER_MSEC, result)) {
		throw ConversionException("Could not convert Time(MS) to Time(US)");
	}
	return dtime_t(result);
}

dtime_t Time::FromTimeNs(int64_t time_ns) {
	return dtime_t(time_ns / Interval::NANOS_PER_MICRO);
}

dtime_t Time::NormalizeTimeTZ(dtime_tz_t timetz) {
	date_t day_overflow(0);
	interval_t shift;
	shift.months = 0;
	shift.days = 0;
	shift.micros = -static_cast<int64_t>(timetz.offset()) * Interval::MICROS_PER_SEC;
	return Interval::Add(timetz.time(), shift, day_overflow);
}

std::string Time::ToUTCOffset(int hour_offset, int minute_offset) {
	const int total_minutes = hour_offset * 60 + minute_offset;
	std::string result(1, total_minutes < 0 ? '-' : '+');
	int32_t hours, minutes, seconds, micros;
	Convert(dtime_t(static_cast<int64_t>(std::abs(total_minutes)) * Interval::MICROS_PER_MINUTE), hours, minutes,
	        seconds, micros);
	AppendTwoDigits(result, hours);
	if (minutes != 0) {
		result += ':';
		AppendTwoDigits(result, minutes);
	}
	return result;
}

//===--------------------------------------------------------------------===//
// Parsing
//===--------------------------------------------------------------------===//
bool Time::TryConvertInternal(const char *buf, size_t len, size_t &pos, dtime_t &result, bool strict, int32_t *nanos) {
	pos = 0;
	if (nanos) {
		*nanos = 0;
	}
	SkipSpaces(buf, len, pos);
	if (pos >= len || !StringUtil::CharacterIsDigit(buf[pos])) {
		return false;
	}
	int32_t hour = 0;
	size_t hour_digits = 0;
	while (pos < len && StringUtil::CharacterIsDigit(buf[pos])) {
		// Nine digits keep the total within 64-bit microseconds.
		if (++hour_digits > 9) {
			return false;
		}
		hour = hour * 10 + (buf[pos++] - '0');
	}
	if (pos >= len || buf[pos] != ':') {
		return false;
	}
	pos++;
	if (pos >= len) {
		if (strict) {
			return false;
		}
		result = FromTime(hour, 0, 0, 0);
		return true;
	}

	int32_t minute;
	const size_t minute_start = pos;
	if (!Date::ParseDoubleDigit(buf, len, pos, minute) || minute > 59) {
		return false;
	}
	if (pos >= len) {
		if (strict && pos - minute_start != 2) {
			return false;
		}
		result = FromTime(hour, minute, 0, 0);
		return true;
	}
	if (buf[pos] != ':') {
		return false;
	}
	pos++;
	if (pos >= len) {
		if (strict) {
			return false;
		}
		result = FromTime(hour, minute, 0, 0);
		return true;
	}

	int32_t second;
	if (!Date::ParseDoubleDigit(buf, len, pos, second) || second > 59) {
		return false;
	}

	int32_t fraction = 0;
	if (pos < len && buf[pos] == '.') {
		pos++;
		// Digits beyond the precision are consumed and dropped: truncation, not rounding.
		int32_t weight = nanos ? 100000000 : 100000;
		while (pos < len && StringUtil::CharacterIsDigit(buf[pos])) {
			fraction += (buf[pos++] - '0') * weight;
			weight /= 10;
		}
	}
	int32_t microseconds = fraction;
	if (nanos) {
		microseconds = fraction / 1000;
		*nanos = fraction % 1000;
	}

	if (strict) {
		SkipSpaces(buf, len, pos);
		if (pos < len) {
			return false;
		}
	}
	result = FromTime(hour, minute, second, microseconds);
	return true;
}

bool Time::TryConvertInterval(const char *buf, size_t len, size_t &pos, dtime_t &result, bool strict, int32_t *nanos) {
	return TryConvertInternal(buf, len, pos, result, strict, nanos);
}

bool Time::TryConvertTime(const char *buf, size_t len, size_t &pos, dtime_t &result, bool strict, int32_t *nanos) {
	if (TryConvertInternal(buf, len, pos, result, strict, nanos)) {
		return result.micros <= Interval::MICROS_PER_DAY;
	}
	if (strict) {
		return false;
	}
	return TryConvertTimeOfTimestamp(buf, len, false, nanos, result);
}

bool Time::TryConvertTimeTZ(const char *buf, size_t len, size_t &pos, dtime_tz_t &result, bool &has_offset, bool strict,
                            int32_t *nanos) {
	has_offset = false;
	dtime_t time;
	if (!TryConvertInternal(buf, len, pos, time, false, nanos)) {
		if (strict) {
			return false;
		}
		if (!TryConvertTimeOfTimestamp(buf, len, true, nanos, time)) {
			return false;
		}
		result = dtime_tz_t(time, 0);
		return true;
	}
	if (time.micros > Interval::MICROS_PER_DAY) {
		return false;
	}

	SkipSpaces(buf, len, pos);
	int32_t offset = 0;
	if (pos < len) {
		has_offset = true;
		int hour_offset, minute_offset, second_offset;
		if (!Timestamp::TryParseUTCOffset(buf, pos, len, hour_offset, minute_offset, second_offset)) {
			return false;
		}
		offset = hour_offset * 3600 + minute_offset * 60 + second_offset;
		if (offset < dtime_tz_t::MIN_OFFSET || offset > dtime_tz_t::MAX_OFFSET) {
			return false;
		}
	}
	if (strict) {
		SkipSpaces(buf, len, pos);
		if (pos < len) {
			return false;
		}
	}
	result = dtime_tz_t(time, offset);
	return true;
}

//===--------------------------------------------------------------------===//
// Text
//===--------------------------------------------------------------------===//
std::string Time::ToString(dtime_t time) {
	TimeText text(time);
	std::string result(text.Length(), '\0');
	text.Write(&result[0]);
	return result;
}

std::string Time::ToString(dtime_ns_t time) {
	TimeText text(dtime_t(time.micros / Interval::NANOS_PER_MICRO),
	              static_cast<int32_t>(time.micros % Interval::NANOS_PER_MICRO));
	std::string result(text.Length(), '\0');
	text.Write(&result[0]);
	return result;
}

dtime_t Time::FromCString(const char *buf, size_t len, bool strict, int32_t *nanos) {
	dtime_t result;
	size_t pos;
	if (!TryConvertTime(buf, len, pos, result, strict, nanos)) {
		throw ConversionException(ConversionError(std::string(buf, len)));
	}
	return result;
}

dtime_t Time::FromString(const std::string &str, bool strict, int32_t *nanos) {
	return FromCString(str.c_str(), str.size(), strict, nanos);
}

std::string Time::ConversionError(const std::string &str) {
	return "time field value out of range: \"" + str + "\", expected format is ([YYYY-MM-DD ]HH:MM:SS[.MS])";
}

std::string Time::ConversionError(string_t str) {
	return ConversionError(str.GetString());
}

} // namespace vellum
