#pragma once

#include <cstdint>
#include <string>

namespace vellum {

struct string_t;

//! A DATE: days since 1970-01-01 in the proleptic Gregorian calendar. INT32_MAX and
//! -INT32_MAX are +infinity and -infinity; INT32_MIN is never a date. Stored as is.
struct date_t {
	int32_t days;

	date_t() = default;
	explicit constexpr date_t(int32_t days_p) : days(days_p) {}

	explicit operator int32_t() const { return days; }

	bool operator==(const date_t &rhs) const { return days == rhs.days; }
	bool operator!=(const date_t &rhs) const { return days != rhs.days; }
	bool operator<(const date_t &rhs) const { return days < rhs.days; }
	bool operator<=(const date_t &rhs) const { return days <= rhs.days; }
	bool operator>(const date_t &rhs) const { return days > rhs.days; }
	bool operator>=(const date_t &rhs) const { return days >= rhs.days; }

	//! Unchecked day arithmetic; callers that can leave the range check first.
	date_t operator+(const int32_t &day_count) const { return date_t(days + day_count); }
	date_t operator-(const int32_t &day_count) const { return date_t(days - day_count); }
	date_t &operator+=(const int32_t &day_count) {
		days += day_count;
		return *this;
	}
	date_t &operator-=(const int32_t &day_count) {
		days -= day_count;
		return *this;
	}

	static constexpr date_t infinity() { // NOLINT
		return date_t(INT32_MAX);
	}
	static constexpr date_t ninfinity() { // NOLINT
		return date_t(-INT32_MAX);
	}
	static constexpr date_t epoch() { // NOLINT
		return date_t(0);
	}
};

static_assert(sizeof(date_t) == 4, "date_t is stored as exactly 32 bits");

//! Result of the date parser: malformed text is told apart from a well-formed date
//! outside the calendar or the supported range.
enum class DateCastResult : uint8_t { SUCCESS = 0, ERROR_INCORRECT_FORMAT = 1, ERROR_RANGE = 2 };

//! A special word that the date parser accepts, and the length of its one abbreviation
//! that is also accepted when it ends the input.
struct DateSpecial {
	const char *text;
	uint32_t abbreviation_length;
};

//! Calendar arithmetic and parsing of `date_t`. Pure functions over read-only tables.
//! Only the parser treats the infinities specially: callers test for them before
//! splitting a date.
class Date {
public:
	static const DateSpecial PINF;  // "infinity", also "inf" at the end of the input
	static const DateSpecial NINF;  // "-infinity", also "-inf" at the end of the input
	static const DateSpecial EPOCH; // "epoch"

	//! False for the two infinities.
	static bool IsFinite(date_t date) { return date != date_t::infinity() && date != date_t::ninfinity(); }

	static const int32_t NORMAL_DAYS[13];
	static const int32_t LEAP_DAYS[13];
	static const int32_t CUMULATIVE_DAYS[13];
	static const int32_t CUMULATIVE_LEAP_DAYS[13];
	static const int8_t MONTH_PER_DAY_OF_YEAR[365];
	static const int8_t LEAP_MONTH_PER_DAY_OF_YEAR[366];
	//! Days from 1970-01-01 to January 1st of 1970 + i; entry 400 is one 400-year cycle.
	static const int32_t CUMULATIVE_YEAR_DAYS[401];

	//! "January" ... "December", "Jan" ... "Dec".
	static const string_t MONTH_NAMES[12];
	static const string_t MONTH_NAMES_ABBREVIATED[12];
	//! "Sunday" ... "Saturday", "Sun" ... "Sat": index 0 is Sunday.
	static const string_t DAY_NAMES[7];
	static const string_t DAY_NAMES_ABBREVIATED[7];

	static constexpr int32_t DATE_MIN_YEAR = -5877641;
	static constexpr int32_t DATE_MIN_MONTH = 6;
	static constexpr int32_t DATE_MIN_DAY = 25;
	static constexpr int32_t DATE_MAX_YEAR = 5881580;
	static constexpr int32_t DATE_MAX_MONTH = 7;
	static constexpr int32_t DATE_MAX_DAY = 10;
	static constexpr int32_t EPOCH_YEAR = 1970;
	static constexpr int32_t YEAR_INTERVAL = 400;
	static constexpr int32_t DAYS_PER_YEAR_INTERVAL = 146097;
	static constexpr int64_t JULIAN_DAY_OF_EPOCH = 2440588;
	static constexpr int64_t SECONDS_PER_DAY = 86400;

	static bool IsLeapYear(int32_t year);
	//! Requires: month is 1 to 12.
	static int32_t MonthDays(int32_t year, int32_t month);
	//! Whether the day exists and lies within -5877641-06-25 to 5881580-07-10.
	static bool IsValid(int32_t year, int32_t month, int32_t day);
	static bool TryFromDate(int32_t year, int32_t month, int32_t day, date_t &result);
	//! Throws `ConversionException` "Date out of range: %d-%d-%d" for an invalid day.
	static date_t FromDate(int32_t year, int32_t month, int32_t day);
	//! Requires: a finite date.
	static void Convert(date_t date, int32_t &year, int32_t &month, int32_t &day);
	//! Reduces n into one 400-year cycle: year is its year, year_offset the index into
	//! CUMULATIVE_YEAR_DAYS, and n is left as the day within the cycle.
	static void ExtractYearOffset(int32_t &n, int32_t &year, int32_t &year_offset);

	static int32_t ExtractYear(date_t date);
	static int32_t ExtractMonth(date_t date);
	static int32_t ExtractDay(date_t date);
	//! 1 to 366.
	static int32_t ExtractDayOfTheYear(date_t date);
	static int64_t ExtractJulianDay(date_t date);
	//! 1 = Monday ... 7 = Sunday.
	static int32_t ExtractISODayOfTheWeek(date_t date);
	static date_t GetMondayOfCurrentWeek(date_t date);
	//! Week of the year counted from the year's first Monday (or Sunday); 0 before it.
	static int32_t ExtractWeekNumberRegular(date_t date, bool monday_first = true);
	static void ExtractISOYearWeek(date_t date, int32_t &year, int32_t &week);
	static int32_t ExtractISOWeekNumber(date_t date);
	static int32_t ExtractISOYearNumber(date_t date);

	//! Seconds since the epoch.
	static int64_t Epoch(date_t date);
	//! Seconds truncated toward zero to days.
	static date_t EpochToDate(int64_t epoch_seconds);
	static int32_t EpochDays(date_t date);
	static date_t EpochDaysToDate(int32_t days);
	//! Each throws `ConversionException` when the product leaves 64 bits.
	static int64_t EpochNanoseconds(date_t date);
	static int64_t EpochMicroseconds(date_t date);
	static int64_t EpochMilliseconds(date_t date);

	//! One or two decimal digits at pos.
	static bool ParseDoubleDigit(const char *buf, size_t len, size_t &pos, int32_t &result);
	//! Case-insensitive match of a special word at pos.
	static bool TryConvertDateSpecial(const char *buf, size_t len, size_t &pos, const DateSpecial &special);
	//! The date parser behind every text-to-DATE path. Never throws. In non-strict mode
	//! text after the date is left for the caller with pos at its first character.
	static DateCastResult TryConvertDate(const char *buf, size_t len, size_t &pos, date_t &result, bool &special,
	                                     bool strict = false);

	//! "infinity", "-infinity", or YYYY-MM-DD with " (BC)" for years up to 0.
	static std::string ToString(date_t date);
	static std::string Format(int32_t year, int32_t month, int32_t day);
	//! Parse entry points: throw `ConversionException` with FormatError or RangeError.
	static date_t FromCString(const char *buf, size_t len, bool strict = false);
	static date_t FromString(const std::string &str, bool strict = false);
	static std::string FormatError(const std::string &str);
	static std::string FormatError(string_t str);
	static std::string RangeError(const std::string &str);
	static std::string RangeError(string_t str);
};

} // namespace vellum
