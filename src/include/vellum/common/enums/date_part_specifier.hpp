#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>
#include <string>

namespace vellum {

//! A part of a date, time, timestamp or interval as SQL names it: the first argument of
//! the date-part, truncation and difference functions and the unit of interval text. The
//! values are persisted in bind data: never renumber. `INVALID` is never named by SQL.
enum class DatePartSpecifier : uint8_t {
	YEAR = 0,
	MONTH = 1,
	DAY = 2,
	DECADE = 3,
	CENTURY = 4,
	MILLENNIUM = 5,
	MICROSECONDS = 6,
	MILLISECONDS = 7,
	SECOND = 8,
	MINUTE = 9,
	HOUR = 10,
	DOW = 11,
	ISODOW = 12,
	WEEK = 13,
	ISOYEAR = 14,
	QUARTER = 15,
	DOY = 16,
	YEARWEEK = 17,
	ERA = 18,
	TIMEZONE = 19,
	TIMEZONE_HOUR = 20,
	TIMEZONE_MINUTE = 21,
	// The parts below have fractional (DOUBLE) values; those above are whole numbers.
	EPOCH = 22,
	JULIAN_DAY = 23,
	INVALID = 24
};

//! The part that `name` denotes, in any ASCII letter case, with its abbreviations and
//! plurals ("mon" and "months" are MONTH, "m" is MINUTE). Nothing is trimmed. Returns
//! false and leaves `result` unchanged for any other name. Never throws.
bool TryGetDatePartSpecifier(const std::string &name, DatePartSpecifier &result);
//! As `TryGetDatePartSpecifier`; throws `ConversionException` "extract specifier "%s" not
//! recognized" with `name` as given for an unknown name.
DatePartSpecifier GetDatePartSpecifier(const std::string &name);

// The enumerator names ("YEAR", "JULIAN_DAY"), for serializers that write enumerations as
// text. They are not the SQL names above.
template <>
const char *EnumUtil::ToChars<DatePartSpecifier>(DatePartSpecifier value);
template <>
DatePartSpecifier EnumUtil::FromString<DatePartSpecifier>(const char *value);

} // namespace vellum
