#pragma once

#include "vellum/common/enum_util.hpp"

#include <cstdint>

namespace vellum {

//! One conversion specifier of a strftime/strptime format text, in the order of its
//! (value, name) table. The three locale members exist but the format grammar never produces
//! them: "%c", "%x" and "%X" expand into other specifiers.
enum class StrTimeSpecifier : uint8_t {
	ABBREVIATED_WEEKDAY_NAME = 0,          // %a
	FULL_WEEKDAY_NAME = 1,                 // %A
	WEEKDAY_DECIMAL = 2,                   // %w
	DAY_OF_MONTH_PADDED = 3,               // %d
	DAY_OF_MONTH = 4,                      // %-d
	ABBREVIATED_MONTH_NAME = 5,            // %b, %h
	FULL_MONTH_NAME = 6,                   // %B
	MONTH_DECIMAL_PADDED = 7,              // %m
	MONTH_DECIMAL = 8,                     // %-m
	YEAR_WITHOUT_CENTURY_PADDED = 9,       // %y
	YEAR_WITHOUT_CENTURY = 10,             // %-y
	YEAR_DECIMAL = 11,                     // %Y
	HOUR_24_PADDED = 12,                   // %H
	HOUR_24_DECIMAL = 13,                  // %-H
	HOUR_12_PADDED = 14,                   // %I
	HOUR_12_DECIMAL = 15,                  // %-I
	AM_PM = 16,                            // %p
	MINUTE_PADDED = 17,                    // %M
	MINUTE_DECIMAL = 18,                   // %-M
	SECOND_PADDED = 19,                    // %S
	SECOND_DECIMAL = 20,                   // %-S
	MICROSECOND_PADDED = 21,               // %f
	MILLISECOND_PADDED = 22,               // %g
	UTC_OFFSET = 23,                       // %z
	TZ_NAME = 24,                          // %Z
	DAY_OF_YEAR_PADDED = 25,               // %j
	DAY_OF_YEAR_DECIMAL = 26,              // %-j
	WEEK_NUMBER_PADDED_SUN_FIRST = 27,     // %U
	WEEK_NUMBER_PADDED_MON_FIRST = 28,     // %W
	LOCALE_APPROPRIATE_DATE_AND_TIME = 29, // never produced
	LOCALE_APPROPRIATE_DATE = 30,          // never produced
	LOCALE_APPROPRIATE_TIME = 31,          // never produced
	NANOSECOND_PADDED = 32,                // %n
	YEAR_ISO = 33,                         // %G
	WEEKDAY_ISO = 34,                      // %u
	WEEK_NUMBER_ISO = 35                   // %V
};

template <>
const char *EnumUtil::ToChars<StrTimeSpecifier>(StrTimeSpecifier value);
template <>
StrTimeSpecifier EnumUtil::FromString<StrTimeSpecifier>(const char *value);

} // namespace vellum
