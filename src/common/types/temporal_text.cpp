#include "vellum/common/types/temporal_text.hpp"

#include "vellum/common/types/numeric_helper.hpp"

#include <cstring>

namespace vellum {

namespace {

constexpr const char *BC_SUFFIX = " (BC)";
constexpr idx_t BC_SUFFIX_LENGTH = 5;

//! Writes the value in `digits` digits, zero-padded in front, starting at `target`;
//! returns the position after the last. Requires: the value has at most `digits` digits.
char *WriteNumber(uint64_t value, int digits, char *target) {
	NumericHelper::FormatUnsignedPadded<uint64_t>(value, digits, target + digits);
	return target + digits;
}

} // namespace

//===--------------------------------------------------------------------===//
// DateText
//===--------------------------------------------------------------------===//
DateText::DateText(date_t date) {
	Date::Convert(date, year, month, day);
	before_christ = year <= 0;
	if (before_christ) {
		year = 1 - year;
	}
	year_digits = 4 + (year > 9999) + (year > 99999) + (year > 999999) + (year > 9999999);
}

idx_t DateText::Length() const {
	return static_cast<idx_t>(year_digits) + 6 + (before_christ ? BC_SUFFIX_LENGTH : 0);
}

char *DateText::Write(char *target) const {
	target = WriteNumber(static_cast<uint64_t>(year), year_digits, target);
	*target++ = '-';
	target = WriteNumber(static_cast<uint64_t>(month), 2, target);
	*target++ = '-';
	target = WriteNumber(static_cast<uint64_t>(day), 2, target);
	if (before_christ) {
		memcpy(target, BC_SUFFIX, BC_SUFFIX_LENGTH);
		target += BC_SUFFIX_LENGTH;
	}
	return target;
}

//===--------------------------------------------------------------------===//
// TimeText
//===--------------------------------------------------------------------===//
namespace {

TimeText SplitTime(dtime_t time, int32_t nanos, int precision) {
	int32_t hour, minute, second, micros;
	Time::Convert(time, hour, minute, second, micros);
	uint64_t fraction = static_cast<uint64_t>(micros);
	if (precision == 9) {
		fraction = fraction * 1000 + static_cast<uint64_t>(nanos);
	}
	return TimeText(static_cast<uint64_t>(hour), static_cast<uint64_t>(minute), static_cast<uint64_t>(second), fraction,
	                precision);
}

} // namespace

TimeText::TimeText(dtime_t time) : TimeText(SplitTime(time, 0, 6)) {}

TimeText::TimeText(dtime_t time, int32_t nanos) : TimeText(SplitTime(time, nanos, 9)) {}

TimeText::TimeText(uint64_t hours_p, uint64_t minutes_p, uint64_t seconds_p, uint64_t fraction_p, int precision)
    : hours(hours_p), minutes(minutes_p), seconds(seconds_p), fraction(fraction_p), fraction_digits(0) {
	hour_digits = hours < 100 ? 2 : NumericHelper::UnsignedLength<uint64_t>(hours);
	if (fraction != 0) {
		fraction_digits = precision;
		while (fraction % 10 == 0) {
			fraction /= 10;
			fraction_digits--;
		}
	}
}

idx_t TimeText::Length() const {
	return static_cast<idx_t>(hour_digits) + 6 + (fraction_digits > 0 ? 1 + static_cast<idx_t>(fraction_digits) : 0);
}

char *TimeText::Write(char *target) const {
	target = WriteNumber(hours, hour_digits, target);
	*target++ = ':';
	target = WriteNumber(minutes, 2, target);
	*target++ = ':';
	target = WriteNumber(seconds, 2, target);
	if (fraction_digits > 0) {
		*target++ = '.';
		target = WriteNumber(fraction, fraction_digits, target);
	}
	return target;
}

//===--------------------------------------------------------------------===//
// TimestampText
//===--------------------------------------------------------------------===//
TimestampText::TimestampText(date_t date_p, const TimeText &time_p) : date(date_p), time(time_p) {}

idx_t TimestampText::Length() const {
	return date.Length() + 1 + time.Length();
}

char *TimestampText::Write(char *target) const {
	target = date.Write(target);
	*target++ = ' ';
	return time.Write(target);
}

} // namespace vellum
