#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/time.hpp"

#include <cstdint>

namespace vellum {

// The text layouts of dates, times of day and timestamps. Each is split once, tells its
// exact length and then writes its characters in place, so that one layout serves both
// the text functions of the value types and the casts to VARCHAR, which write straight
// into a vector's string without an intermediate string.

//! A finite date: at least four year digits (more when the year needs them), '-', the
//! month and '-', the day in two digits each; a year of 0 or before is written as
//! 1 - year and followed by " (BC)". Requires: the date is not an infinity.
class DateText {
public:
	explicit DateText(date_t date);

	idx_t Length() const;
	//! Writes Length() characters; returns the position after the last.
	char *Write(char *target) const;

private:
	int32_t year;
	int32_t month;
	int32_t day;
	bool before_christ;
	int year_digits;
};

//! A time of day or the time part of a duration: the hours in at least two digits, ':',
//! the minutes, ':', the seconds, then '.' and the fraction of a second without its
//! trailing zeros when it is not zero.
class TimeText {
public:
	//! Microsecond precision.
	explicit TimeText(dtime_t time);
	//! Nanosecond precision: the time and the nanoseconds below its microsecond.
	TimeText(dtime_t time, int32_t nanos);
	//! The parts themselves; the fraction has `precision` digits (6 for microseconds).
	TimeText(uint64_t hours, uint64_t minutes, uint64_t seconds, uint64_t fraction, int precision);

	idx_t Length() const;
	//! Writes Length() characters; returns the position after the last.
	char *Write(char *target) const;

private:
	uint64_t hours;
	uint64_t minutes;
	uint64_t seconds;
	//! The fraction with its trailing zeros removed.
	uint64_t fraction;
	int hour_digits;
	//! 0 when the fraction is zero and no '.' is written.
	int fraction_digits;
};

//! A finite timestamp: the date text, one blank and the time text. Requires: the
//! timestamp is not an infinity.
class TimestampText {
public:
	TimestampText(date_t date, const TimeText &time);

	idx_t Length() const;
	//! Writes Length() characters; returns the position after the last.
	char *Write(char *target) const;

private:
	DateText date;
	TimeText time;
};

} // namespace vellum
