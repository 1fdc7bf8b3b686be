#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/string_type.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>

namespace vellum {

namespace {

// An independent reference calendar (days to civil date by era arithmetic), so that the
// table-driven splitting is checked against different code.
void CivilFromDays(int64_t days, int64_t &year, int64_t &month, int64_t &day) {
	days += 719468;
	const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
	const int64_t day_of_era = days - era * 146097;
	const int64_t year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
	const int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
	const int64_t month_index = (5 * day_of_year + 2) / 153;
	day = day_of_year - (153 * month_index + 2) / 5 + 1;
	month = month_index < 10 ? month_index + 3 : month_index - 9;
	year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
}

struct ParseResult {
	DateCastResult result;
	date_t date;
	size_t pos;
	bool special;
};

ParseResult Parse(const std::string &text, bool strict) {
	ParseResult parsed;
	parsed.date = date_t(12345);
	parsed.special = false;
	parsed.result = Date::TryConvertDate(text.c_str(), text.size(), parsed.pos, parsed.date, parsed.special, strict);
	return parsed;
}

} // namespace

TEST(Date, LayoutAndSpecialValues) {
	EXPECT_EQ(sizeof(date_t), 4u);
	EXPECT_EQ(date_t::infinity().days, 2147483647);
	EXPECT_EQ(date_t::ninfinity().days, -2147483647);
	EXPECT_EQ(date_t::epoch().days, 0);
	EXPECT_LT(date_t(-5), date_t(3));
	EXPECT_EQ(date_t(7) + 3, date_t(10));
	EXPECT_EQ(date_t(7) - 10, date_t(-3));
}

TEST(Date, LeapYearsAndMonthLengths) {
	EXPECT_TRUE(Date::IsLeapYear(2000));
	EXPECT_TRUE(Date::IsLeapYear(2024));
	EXPECT_TRUE(Date::IsLeapYear(0));
	EXPECT_TRUE(Date::IsLeapYear(-4));
	EXPECT_TRUE(Date::IsLeapYear(-400));
	EXPECT_FALSE(Date::IsLeapYear(1900));
	EXPECT_FALSE(Date::IsLeapYear(-100));
	EXPECT_FALSE(Date::IsLeapYear(-1));
	EXPECT_EQ(Date::MonthDays(2000, 2), 29);
	EXPECT_EQ(Date::MonthDays(1900, 2), 28);
	EXPECT_EQ(Date::MonthDays(2021, 4), 30);
	EXPECT_EQ(Date::CUMULATIVE_YEAR_DAYS[400], 146097);
	EXPECT_EQ(Date::CUMULATIVE_YEAR_DAYS[3], 1096);
	EXPECT_EQ(Date::MONTH_PER_DAY_OF_YEAR[58], 2);
	EXPECT_EQ(Date::MONTH_PER_DAY_OF_YEAR[59], 3);
	EXPECT_EQ(Date::LEAP_MONTH_PER_DAY_OF_YEAR[59], 2);
	EXPECT_EQ(Date::LEAP_MONTH_PER_DAY_OF_YEAR[365], 12);
}

TEST(Date, ValidityAtTheRangeEdges) {
	struct Case {
		int32_t year, month, day;
		bool valid;
	};
	const Case cases[] = {
	    {2000, 2, 29, true},      {1900, 2, 29, false},      {2021, 13, 1, false},     {2021, 0, 10, false},
	    {2021, 4, 31, false},     {2021, 4, 0, false},       {5881580, 7, 10, true},   {5881580, 7, 11, false},
	    {5881580, 8, 1, false},   {5881581, 1, 1, false},    {-5877641, 6, 25, true},  {-5877641, 6, 24, false},
	    {-5877641, 5, 31, false}, {-5877642, 12, 31, false}, {-5877641, 12, 31, true}, {0, 2, 29, true},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
		EXPECT_EQ(Date::IsValid(c.year, c.month, c.day), c.valid);
		date_t result(77);
		EXPECT_EQ(Date::TryFromDate(c.year, c.month, c.day, result), c.valid);
	}
	EXPECT_EQ(Date::FromDate(5881580, 7, 10).days, 2147483646);
	EXPECT_EQ(Date::FromDate(-5877641, 6, 25).days, -2147483646);
	EXPECT_EQ(ErrorOf([] { Date::FromDate(2021, 2, 29); }),
	          std::make_pair(ExceptionType::CONVERSION, std::string("Date out of range: 2021-2-29")));
}

TEST(Date, SplitsAndJoinsEveryKindOfDay) {
	struct Case {
		int32_t days;
		int32_t year, month, day;
	};
	const Case cases[] = {
	    {0, 1970, 1, 1},      {-1, 1969, 12, 31},     {8298, 1992, 9, 20},          {11016, 2000, 2, 29},
	    {-719162, 1, 1, 1},   {-719528, 0, 1, 1},     {2147483646, 5881580, 7, 10}, {-2147483646, -5877641, 6, 25},
	    {146097, 2370, 1, 1}, {146096, 2369, 12, 31},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.days);
		int32_t year, month, day;
		Date::Convert(date_t(c.days), year, month, day);
		EXPECT_EQ(year, c.year);
		EXPECT_EQ(month, c.month);
		EXPECT_EQ(day, c.day);
		EXPECT_EQ(Date::FromDate(c.year, c.month, c.day).days, c.days);
		EXPECT_EQ(Date::ExtractYear(date_t(c.days)), c.year);
	}

	// Random days over the whole range, and every day around year 0 and the two ends.
	std::mt19937 rng(5);
	std::uniform_int_distribution<int32_t> anywhere(-2147483646, 2147483646);
	auto check = [](int32_t days) {
		int32_t year, month, day;
		Date::Convert(date_t(days), year, month, day);
		int64_t expected_year, expected_month, expected_day;
		CivilFromDays(days, expected_year, expected_month, expected_day);
		ASSERT_EQ(year, expected_year) << days;
		ASSERT_EQ(month, expected_month) << days;
		ASSERT_EQ(day, expected_day) << days;
		date_t back;
		ASSERT_TRUE(Date::TryFromDate(year, month, day, back)) << days;
		ASSERT_EQ(back.days, days);
		ASSERT_EQ(Date::ExtractDayOfTheYear(date_t(days)),
		          (Date::IsLeapYear(year) ? Date::CUMULATIVE_LEAP_DAYS : Date::CUMULATIVE_DAYS)[month - 1] + day);
	};
	for (int i = 0; i < 20000; i++) {
		check(anywhere(rng));
	}
	for (int32_t days = -720000; days < -718000; days++) {
		check(days);
	}
	for (int32_t offset = 0; offset < 1000; offset++) {
		check(2147483646 - offset);
		check(-2147483646 + offset);
	}
}

TEST(Date, CalendarParts) {
	EXPECT_EQ(Date::ExtractISODayOfTheWeek(date_t(0)), 4);
	EXPECT_EQ(Date::ExtractISODayOfTheWeek(date_t(-4)), 7);
	EXPECT_EQ(Date::ExtractISODayOfTheWeek(date_t(-3)), 1);
	EXPECT_EQ(Date::ExtractISODayOfTheWeek(date_t(4)), 1);
	EXPECT_EQ(Date::ExtractISODayOfTheWeek(date_t(-2147483646)), Date::ExtractISODayOfTheWeek(date_t(-2147483646 + 7)));
	EXPECT_EQ(Date::GetMondayOfCurrentWeek(date_t(0)).days, -3);
	EXPECT_EQ(Date::ExtractJulianDay(date_t(0)), 2440588);
	EXPECT_EQ(Date::ExtractMonth(date_t(8298)), 9);
	EXPECT_EQ(Date::ExtractDay(date_t(8298)), 20);
	EXPECT_EQ(Date::ExtractDayOfTheYear(date_t(11016)), 60);

	struct IsoCase {
		int32_t days;
		int32_t year, week;
	};
	// 2021-01-03 (Sunday), 2019-12-30 (Monday), 2018-12-31 (Monday), 2021-01-04.
	const IsoCase iso_cases[] = {{18630, 2020, 53}, {18260, 2020, 1}, {17896, 2019, 1}, {18631, 2021, 1}};
	for (const auto &c : iso_cases) {
		SCOPED_TRACE(c.days);
		int32_t year, week;
		Date::ExtractISOYearWeek(date_t(c.days), year, week);
		EXPECT_EQ(year, c.year);
		EXPECT_EQ(week, c.week);
		EXPECT_EQ(Date::ExtractISOWeekNumber(date_t(c.days)), c.week);
		EXPECT_EQ(Date::ExtractISOYearNumber(date_t(c.days)), c.year);
	}
	// 2023-01-01 is a Sunday.
	EXPECT_EQ(Date::ExtractWeekNumberRegular(date_t(19358), true), 0);
	EXPECT_EQ(Date::ExtractWeekNumberRegular(date_t(19358), false), 1);
	// The first and last supported days still have an ISO week.
	int32_t year, week;
	Date::ExtractISOYearWeek(date_t(2147483646), year, week);
	EXPECT_EQ(year, 5881580);
	Date::ExtractISOYearWeek(date_t(-2147483646), year, week);
	EXPECT_EQ(year, -5877641);
}

TEST(Date, EpochConversions) {
	EXPECT_EQ(Date::Epoch(date_t(1)), 86400);
	EXPECT_EQ(Date::Epoch(date_t(-1)), -86400);
	EXPECT_EQ(Date::EpochToDate(-1).days, 0);
	EXPECT_EQ(Date::EpochToDate(-86400).days, -1);
	EXPECT_EQ(Date::EpochToDate(86399).days, 0);
	EXPECT_EQ(Date::EpochDays(date_t(42)), 42);
	EXPECT_EQ(Date::EpochDaysToDate(42).days, 42);
	EXPECT_EQ(Date::EpochMicroseconds(date_t(2)), 172800000000LL);
	EXPECT_EQ(Date::EpochMilliseconds(date_t::infinity()), 2147483647LL * 86400000LL);
	EXPECT_EQ(Date::EpochNanoseconds(date_t(-1)), -86400000000000LL);
	EXPECT_EQ(
	    ErrorOf([] { Date::EpochNanoseconds(date_t::infinity()); }),
	    std::make_pair(ExceptionType::CONVERSION, std::string("Could not convert DATE (infinity) to nanoseconds")));
	EXPECT_EQ(ErrorOf([] { Date::EpochMicroseconds(date_t(-2147483646)); }),
	          std::make_pair(ExceptionType::CONVERSION,
	                         std::string("Could not convert DATE (5877642-06-25 (BC)) to microseconds")));
}

TEST(Date, ParsesTextInBothModes) {
	struct Case {
		const char *text;
		bool strict;
		DateCastResult result;
		int32_t days;
	};
	const DateCastResult ok = DateCastResult::SUCCESS;
	const DateCastResult format = DateCastResult::ERROR_INCORRECT_FORMAT;
	const DateCastResult range = DateCastResult::ERROR_RANGE;
	const Case cases[] = {
	    {"1992-09-20", true, ok, 8298},
	    {"1992/9/20", true, ok, 8298},
	    {"1992 09 20", true, ok, 8298},
	    {"1992\\09\\20", true, ok, 8298},
	    {"1992-09/20", false, format, 0},
	    {"  1992-09-20  ", true, ok, 8298},
	    {"  1992-09-20  ", false, ok, 8298},
	    {"1992-09-20 12:00", true, format, 0},
	    {"1992-09-20 12:00", false, ok, 8298},
	    {"1992-09-201", true, format, 0},
	    {"1992-09-201", false, format, 0},
	    {"0001-01-01 (BC)", true, ok, -719528},
	    {"0001-01-01 (bc)", true, ok, -719528},
	    {"0-01-01 (BC)", false, format, 0},
	    {"-1-01-01 (BC)", false, format, 0},
	    {"0001-01-01(BC)", false, ok, -719162},
	    {"0001-01-01(BC)", true, format, 0},
	    {"5-01-01 (BC)", false, ok, Date::FromDate(-4, 1, 1).days},
	    {"-0044-03-15", true, ok, Date::FromDate(-44, 3, 15).days},
	    {"5881580-07-10", true, ok, 2147483646},
	    {"5881580-07-11", true, range, 0},
	    {"-5877641-06-25", true, ok, -2147483646},
	    {"-5877641-06-24", true, range, 0},
	    {"1234567890-01-01", false, range, 0},
	    {"2000-02-29", true, ok, 11016},
	    {"1900-02-29", true, range, 0},
	    {"2021-13-01", true, range, 0},
	    {"2021-00-10", true, range, 0},
	    {"2021-04-31", true, range, 0},
	    {"1-01-01", true, format, 0},
	    {"1-01-01", false, ok, -719162},
	    {"", false, format, 0},
	    {"   ", false, format, 0},
	    {"-", false, format, 0},
	    {"2021-01", false, format, 0},
	    {"2021-01-", false, format, 0},
	    {"2021", false, format, 0},
	    {"2021-x-01", false, format, 0},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string(c.text) + (c.strict ? " (strict)" : ""));
		auto parsed = Parse(c.text, c.strict);
		EXPECT_EQ(parsed.result, c.result);
		EXPECT_FALSE(parsed.special);
		if (c.result == ok) {
			EXPECT_EQ(parsed.date.days, c.days);
		}
	}
	auto trailing = Parse("1992-09-20 12:00", false);
	EXPECT_EQ(trailing.pos, 10u);
}

TEST(Date, ParsesSpecialWords) {
	struct Case {
		const char *text;
		DateCastResult result;
		int32_t days;
	};
	const DateCastResult ok = DateCastResult::SUCCESS;
	const DateCastResult format = DateCastResult::ERROR_INCORRECT_FORMAT;
	const Case cases[] = {
	    {"infinity", ok, 2147483647},
	    {"INFINITY", ok, 2147483647},
	    {"inf", ok, 2147483647},
	    {"-inf", ok, -2147483647},
	    {"-infinity", ok, -2147483647},
	    {"  infinity  ", ok, 2147483647},
	    {"inf ", format, 0},
	    {"infinity ", ok, 2147483647},
	    {"infinityx", format, 0},
	    {"infin", format, 0},
	    {"epoch", ok, 0},
	    {"-epoch", ok, 0},
	    {"Epoch", ok, 0},
	    {"epo", format, 0},
	    {"epoch 1", format, 0},
	    {"nonsense", format, 0},
	};
	for (bool strict : {false, true}) {
		for (const auto &c : cases) {
			SCOPED_TRACE(std::string(c.text) + (strict ? " (strict)" : ""));
			auto parsed = Parse(c.text, strict);
			EXPECT_EQ(parsed.result, c.result);
			if (c.result == ok) {
				EXPECT_EQ(parsed.date.days, c.days);
				EXPECT_TRUE(parsed.special);
			}
		}
	}
}

TEST(Date, SpecialWordMatching) {
	size_t pos = 0;
	EXPECT_TRUE(Date::TryConvertDateSpecial("InFiNiTy!", 9, pos, Date::PINF));
	EXPECT_EQ(pos, 8u);
	pos = 0;
	EXPECT_TRUE(Date::TryConvertDateSpecial("inf", 3, pos, Date::PINF));
	EXPECT_EQ(pos, 3u);
	pos = 0;
	EXPECT_FALSE(Date::TryConvertDateSpecial("in", 2, pos, Date::PINF));
	EXPECT_EQ(pos, 0u);
	pos = 0;
	int32_t value;
	EXPECT_TRUE(Date::ParseDoubleDigit("123", 3, pos, value));
	EXPECT_EQ(value, 12);
	EXPECT_EQ(pos, 2u);
	EXPECT_TRUE(Date::ParseDoubleDigit("123", 3, pos, value));
	EXPECT_EQ(value, 3);
	EXPECT_FALSE(Date::ParseDoubleDigit("123", 3, pos, value));
}

TEST(Date, PrintsText) {
	struct Case {
		int32_t days;
		const char *text;
	};
	const Case cases[] = {
	    {0, "1970-01-01"},
	    {19787, "2024-03-05"},
	    {-719528, "0001-01-01 (BC)"},
	    {-719529, "0002-12-31 (BC)"},
	    {2932897, "10000-01-01"},
	    {2147483646, "5881580-07-10"},
	    {-2147483646, "5877642-06-25 (BC)"},
	    {2147483647, "infinity"},
	    {-2147483647, "-infinity"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.days);
		EXPECT_EQ(Date::ToString(date_t(c.days)), c.text);
		if (c.days != 2147483647 && c.days != -2147483647) {
			EXPECT_EQ(Date::FromString(c.text, true).days, c.days);
		}
	}
	EXPECT_EQ(Date::Format(44, 3, 15), "0044-03-15");
	EXPECT_EQ(Date::ToString(Date::FromDate(-43, 3, 15)), "0044-03-15 (BC)");
}

TEST(Date, NameTablesStartInJanuaryAndOnSunday) {
	EXPECT_EQ(Date::MONTH_NAMES[0].GetString(), "January");
	EXPECT_EQ(Date::MONTH_NAMES[11].GetString(), "December");
	EXPECT_EQ(Date::MONTH_NAMES_ABBREVIATED[8].GetString(), "Sep");
	EXPECT_EQ(Date::DAY_NAMES[0].GetString(), "Sunday");
	EXPECT_EQ(Date::DAY_NAMES[3].GetString(), "Wednesday");
	EXPECT_EQ(Date::DAY_NAMES_ABBREVIATED[6].GetString(), "Sat");
	// 1970-01-01 was a Thursday; the ISO day number 7 (Sunday) is index 0.
	EXPECT_EQ(Date::DAY_NAMES[Date::ExtractISODayOfTheWeek(date_t(0)) % 7].GetString(), "Thursday");
}

TEST(Date, ParseEntryPointsReportTheWholeText) {
	EXPECT_EQ(
	    ErrorOf([] { Date::FromString(" 2021-02-30 "); }),
	    std::make_pair(ExceptionType::CONVERSION, std::string("date field value out of range: \" 2021-02-30 \"")));
	EXPECT_EQ(
	    ErrorOf([] { Date::FromCString("20x1-01-01", 10); }),
	    std::make_pair(ExceptionType::CONVERSION,
	                   std::string("invalid date field format: \"20x1-01-01\", expected format is (YYYY-MM-DD)")));
	EXPECT_EQ(Date::FromString("2021-01-01 extra").days, 18628);
	EXPECT_THROW(Date::FromString("2021-01-01 extra", true), ConversionException);
	EXPECT_EQ(Date::FormatError(std::string("x")), "invalid date field format: \"x\", expected format is (YYYY-MM-DD)");
	EXPECT_EQ(Date::RangeError(std::string("y")), "date field value out of range: \"y\"");
	EXPECT_EQ(Date::RangeError(string_t("a long text of 20 b")),
	          "date field value out of range: \"a long text of 20 b\"");
}

} // namespace vellum
