#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/function/cast/cast_parameters.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>

namespace vellum {

namespace {

constexpr int64_t SECOND = 1000000LL;
constexpr int64_t MINUTE = 60 * SECOND;
constexpr int64_t HOUR = 3600000000LL;
constexpr int64_t DAY = 86400000000LL;

using Error = std::pair<ExceptionType, std::string>;

interval_t Make(int32_t months, int32_t days, int64_t micros) {
	interval_t result;
	result.months = months;
	result.days = days;
	result.micros = micros;
	return result;
}

//! Parses with an error slot; the slot's content is returned through `message`.
bool Parse(const std::string &text, interval_t &result, std::string &message) {
	message.clear();
	return Interval::FromCString(text.c_str(), text.size(), result, &message, false);
}

void ExpectFields(const interval_t &actual, const interval_t &expected) {
	EXPECT_EQ(actual.months, expected.months);
	EXPECT_EQ(actual.days, expected.days);
	EXPECT_EQ(actual.micros, expected.micros);
}

const Error VALUE_OUT_OF_RANGE{ExceptionType::OUT_OF_RANGE, "interval value is out of range"};
const Error FRACTION_OUT_OF_RANGE{ExceptionType::OUT_OF_RANGE, "interval fraction is out of range"};

} // namespace

TEST(IntervalText, ParsesUnitsFractionsAndTimes) {
	struct Case {
		const char *text;
		interval_t expected;
	};
	const Case cases[] = {
	    // Units, their abbreviations and letter case.
	    {"1 day", Make(0, 1, 0)},
	    {"2 years 3 mons", Make(27, 0, 0)},
	    {"1 yr 1 y 1 YRS 1 Year", Make(48, 0, 0)},
	    {"3 Months 1 mon", Make(4, 0, 0)},
	    {"1 quarter", Make(3, 0, 0)},
	    {"1 decade 1 century 1 millennium", Make(120 + 1200 + 12000, 0, 0)},
	    {"2 weeks", Make(0, 14, 0)},
	    {"1 w 1 weekofyear", Make(0, 14, 0)},
	    {"3 d 1 dayofmonth", Make(0, 4, 0)},
	    {"2 hours 3 minutes 4 seconds", Make(0, 0, 2 * HOUR + 3 * MINUTE + 4 * SECOND)},
	    {"1 h 1 m 1 s", Make(0, 0, HOUR + MINUTE + SECOND)},
	    {"10 m", Make(0, 0, 10 * MINUTE)},
	    {"7 ms 8 us", Make(0, 0, 7008)},
	    {"1 msec 1 usec 1 milliseconds 1 microsecond", Make(0, 0, 2002)},
	    {"36 months", Make(36, 0, 0)},
	    {"48 hours", Make(0, 0, 48 * HOUR)},
	    // Fractions spill into the next smaller field only.
	    {"1.5 days", Make(0, 1, 43200000000LL)},
	    {"1.5 weeks", Make(0, 10, 43200000000LL)},
	    {"1.5 quarters", Make(4, 15, 0)},
	    {"1.5 years", Make(18, 0, 0)},
	    {"1.25 months", Make(1, 7, 0)},
	    {"0.5 decade", Make(60, 0, 0)},
	    {"1.5 hours", Make(0, 0, 90 * MINUTE)},
	    {"1.5 minutes", Make(0, 0, 90 * SECOND)},
	    {"1.5 ms", Make(0, 0, 1500)},
	    {"-1.5 days", Make(0, -1, -43200000000LL)},
	    {"1.0000009 seconds", Make(0, 0, SECOND)},
	    {"2.5 us", Make(0, 0, 3)},
	    {"-2.5 us", Make(0, 0, -3)},
	    {"2.4999999 us", Make(0, 0, 2)},
	    {"1. day", Make(0, 1, 0)},
	    // A lone number is seconds.
	    {"5", Make(0, 0, 5 * SECOND)},
	    {"5 ", Make(0, 0, 5 * SECOND)},
	    {"1.5", Make(0, 0, 1500000)},
	    {"-5", Make(0, 0, -5 * SECOND)},
	    {"0.000001", Make(0, 0, 1)},
	    // Times of day end the text.
	    {"01:02:03", Make(0, 0, 3723000000LL)},
	    {"-01:02:03", Make(0, 0, -3723000000LL)},
	    {"01:02", Make(0, 0, HOUR + 2 * MINUTE)},
	    {"01:02:03.5", Make(0, 0, 3723500000LL)},
	    {"1 hour -00:30", Make(0, 0, 30 * MINUTE)},
	    {"1 day 100:00:00", Make(0, 1, 100 * HOUR)},
	    {"01:02:03 ago", Make(0, 0, 3723000000LL)},
	    {"2 days 01:00:00 anything", Make(0, 2, HOUR)},
	    // ago negates everything before it.
	    {"1 year 2 days ago", Make(-12, -2, 0)},
	    {"1 day 3 hours AGO  ", Make(0, -1, -3 * HOUR)},
	    {"-1 month ago", Make(1, 0, 0)},
	    // Blanks and the leading '@'.
	    {"@ 1 day", Make(0, 1, 0)},
	    {"@1 day", Make(0, 1, 0)},
	    {"\t1\nday  ", Make(0, 1, 0)},
	    {"1day", Make(0, 1, 0)},
	    {"1 year2 months", Make(14, 0, 0)},
	    {"0 days", Make(0, 0, 0)},
	    {"-2147483648 days", Make(0, std::numeric_limits<int32_t>::min(), 0)},
	    {"9223372036854775807 us", Make(0, 0, std::numeric_limits<int64_t>::max())},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		interval_t result;
		std::string message;
		ASSERT_TRUE(Parse(c.text, result, message)) << message;
		ExpectFields(result, c.expected);
		EXPECT_EQ(message, "");
		EXPECT_TRUE(Interval::FromString(c.text, result));
		ExpectFields(result, c.expected);
	}
}

TEST(IntervalText, RejectsTextThatIsNotAnInterval) {
	struct Case {
		const char *text;
		//! The message stored in the error slot; empty for a plain rejection.
		const char *message;
	};
	const Case cases[] = {
	    {"", ""},
	    {"   ", ""},
	    {"@", ""},
	    {"P1D", ""},
	    {"p1d", ""},
	    {"ago", ""},
	    {"abc", ""},
	    {"+1 day", ""},
	    {"- 1 day", ""},
	    {"--1 day", ""},
	    {"1 day ago 2 days", ""},
	    {"1 day agox", ""},
	    {"5 -3", ""},
	    {"1.5:30", ""},
	    {"01:02 ago", ""},
	    {"01:60", ""},
	    {"1234567890:00", ""},
	    {"1 day\r", ""},
	    {"1 day, 2 hours", ""},
	    {"5 x", "extract specifier \"x\" not recognized"},
	    {"1 day 5", "extract specifier \"\" not recognized"},
	    {"1 day 2", "extract specifier \"\" not recognized"},
	    {"1 Fortnight", "extract specifier \"Fortnight\" not recognized"},
	    {"1 nanoseconds", "extract specifier \"nanoseconds\" not recognized"},
	    {"2 millenia", "extract specifier \"millenia\" not recognized"},
	    {"1 dow", "extract specifier \"dow\" not supported for interval"},
	    {"1 DOW", "extract specifier \"DOW\" not supported for interval"},
	    {"1 epoch", "extract specifier \"epoch\" not supported for interval"},
	    {"1 julian", "extract specifier \"julian\" not supported for interval"},
	    {"1 timezone", "extract specifier \"timezone\" not supported for interval"},
	    {"1 isoyear", "extract specifier \"isoyear\" not supported for interval"},
	    {"1 day 2 era", "extract specifier \"era\" not supported for interval"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		interval_t result;
		std::string message;
		EXPECT_FALSE(Parse(c.text, result, message));
		EXPECT_EQ(message, c.message);
		EXPECT_FALSE(Interval::FromString(c.text, result));
	}
}

TEST(IntervalText, UnitMessagesThrowWithoutASlotAndKeepAnEarlierOne) {
	interval_t result;
	EXPECT_EQ(ErrorOf([&] { Interval::FromCString("5 x", 3, result, nullptr, false); }),
	          Error(ExceptionType::CONVERSION, "extract specifier \"x\" not recognized"));
	EXPECT_EQ(ErrorOf([&] { Interval::FromCString("1 dow", 5, result, nullptr, true); }),
	          Error(ExceptionType::CONVERSION, "extract specifier \"dow\" not supported for interval"));
	// Plain rejections carry no message, so they do not throw either.
	EXPECT_FALSE(Interval::FromCString("abc", 3, result, nullptr, false));

	std::string message = "earlier failure";
	EXPECT_FALSE(Interval::FromCString("5 x", 3, result, &message, false));
	EXPECT_EQ(message, "earlier failure");
}

TEST(IntervalText, ParsesOnlyTheGivenLength) {
	const char text[] = "1 day 3 hours";
	interval_t result;
	ASSERT_TRUE(Interval::FromCString(text, 5, result, nullptr, false));
	ExpectFields(result, Make(0, 1, 0));
	ASSERT_TRUE(Interval::FromCString(text, 1, result, nullptr, false));
	ExpectFields(result, Make(0, 0, SECOND));
}

TEST(IntervalText, OverflowsRaise) {
	struct Case {
		const char *text;
		Error error;
	};
	const Case cases[] = {
	    // The number does not fit 64 bits.
	    {"99999999999999999999 seconds",
	     {ExceptionType::INVALID_INPUT, "Could not convert string '99999999999999999999' to INT64"}},
	    {"-9223372036854775808 us",
	     {ExceptionType::INVALID_INPUT, "Could not convert string '9223372036854775808' to INT64"}},
	    // The product does not fit the 32 bits of months or days.
	    {"3000000000 days",
	     {ExceptionType::INVALID_INPUT, "Type INT64 with value 3000000000 can't be cast because the value is out of "
	                                    "range for the destination type INT32"}},
	    {"200000000 years",
	     {ExceptionType::INVALID_INPUT, "Type INT64 with value 2400000000 can't be cast because the value is out of "
	                                    "range for the destination type INT32"}},
	    // The product or the sum overflows its field.
	    {"9223372036854775807 hours", VALUE_OUT_OF_RANGE},
	    {"2147483647 days 1 day", VALUE_OUT_OF_RANGE},
	    {"-2147483648 months -1 month", VALUE_OUT_OF_RANGE},
	    {"9223372036854775807 us 1 us", VALUE_OUT_OF_RANGE},
	    {"9223372036854775807.5 us", VALUE_OUT_OF_RANGE},
	    {"9223372036854775807", VALUE_OUT_OF_RANGE},
	    // Only the fraction makes it overflow.
	    {"2147483647 months 0.1 decade", FRACTION_OUT_OF_RANGE},
	    {"9223372036854775807 us 0.5 ms", FRACTION_OUT_OF_RANGE},
	    // A time of day or ago that leaves its field.
	    {"9223372036854775807 us 00:00:01", VALUE_OUT_OF_RANGE},
	    {"-2147483648 days ago", VALUE_OUT_OF_RANGE},
	    {"-2147483648 months ago", VALUE_OUT_OF_RANGE},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		interval_t result;
		std::string message;
		EXPECT_EQ(ErrorOf([&] { Parse(c.text, result, message); }), c.error);
		EXPECT_EQ(ErrorOf([&] { Interval::FromString(c.text, result); }), c.error);
	}
}

TEST(IntervalText, AdditionStepChecksEachStep) {
	int32_t months = 0;
	IntervalTryAddition<int32_t>(months, 2, 12, 500000);
	EXPECT_EQ(months, 30);
	IntervalTryAddition<int32_t>(months, -1, 12, -250000);
	EXPECT_EQ(months, 15);

	int64_t micros = 0;
	IntervalTryAddition<int64_t>(micros, 0, DAY, 999999);
	EXPECT_EQ(micros, DAY - 86400);
	// 64-bit products never narrow, so a large one is a plain sum.
	IntervalTryAddition<int64_t>(micros, 3000000000LL, 1);
	EXPECT_EQ(micros, DAY - 86400 + 3000000000LL);

	int32_t days = std::numeric_limits<int32_t>::max();
	EXPECT_EQ(ErrorOf([&] { IntervalTryAddition<int32_t>(days, 1, 1); }), VALUE_OUT_OF_RANGE);
	days = std::numeric_limits<int32_t>::max();
	EXPECT_EQ(ErrorOf([&] { IntervalTryAddition<int32_t>(days, 0, 30, 500000); }), FRACTION_OUT_OF_RANGE);
	int32_t target = 0;
	EXPECT_EQ(ErrorOf([&] { IntervalTryAddition<int32_t>(target, std::numeric_limits<int64_t>::max(), 2); }),
	          VALUE_OUT_OF_RANGE);
	EXPECT_EQ(ErrorOf([&] { IntervalTryAddition<int32_t>(target, -3000000000LL, 1); }),
	          Error(ExceptionType::INVALID_INPUT, "Type INT64 with value -3000000000 can't be cast because the value "
	                                              "is out of range for the destination type INT32"));
}

TEST(IntervalText, TextRoundTrips) {
	const interval_t fixed[] = {
	    Make(0, 0, 0),
	    Make(14, 3, 4 * HOUR + 5 * MINUTE + 6 * SECOND + 700000),
	    Make(0, -1, -HOUR),
	    Make(-13, 0, 0),
	    Make(1, 1, 1),
	    Make(-1, -1, -1),
	    Make(12, 0, 0),
	    Make(0, 0, 300 * HOUR),
	    Make(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(), -999999999 * HOUR),
	    Make(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 999999999 * HOUR + HOUR - 1),
	};
	for (const auto &value : fixed) {
		const std::string text = Interval::ToString(value);
		SCOPED_TRACE(text);
		interval_t parsed;
		ASSERT_TRUE(Interval::FromString(text, parsed));
		ExpectFields(parsed, value);
	}

	// Hours of time text are limited to nine digits, so micros stay below 10^9 hours.
	std::mt19937_64 random(20240517);
	std::uniform_int_distribution<int32_t> counts(std::numeric_limits<int32_t>::min(),
	                                              std::numeric_limits<int32_t>::max());
	std::uniform_int_distribution<int64_t> micros(-999999999 * HOUR, 999999999 * HOUR);
	for (int i = 0; i < 2000; i++) {
		const interval_t value = Make(i % 4 == 0 ? 0 : counts(random), i % 3 == 0 ? 0 : counts(random),
		                              i % 5 == 0 ? 0 : micros(random) / (i % 2 ? 1 : SECOND));
		const std::string text = Interval::ToString(value);
		SCOPED_TRACE(text);
		interval_t parsed;
		ASSERT_TRUE(Interval::FromString(text, parsed));
		ExpectFields(parsed, value);
	}
}

TEST(IntervalText, CastFromText) {
	interval_t result;
	std::string slot;
	CastParameters with_slot(false, &slot);
	ASSERT_TRUE(TryCastErrorMessage::Operation(string_t("1 day 02:00:00"), result, with_slot));
	ExpectFields(result, Make(0, 1, 2 * HOUR));
	EXPECT_EQ(slot, "");

	// The parser's own messages go to the slot; other rejections leave it to the cast loop.
	EXPECT_FALSE(TryCastErrorMessage::Operation(string_t("3 fortnights"), result, with_slot));
	EXPECT_EQ(slot, "extract specifier \"fortnights\" not recognized");
	slot.clear();
	EXPECT_FALSE(TryCastErrorMessage::Operation(string_t("tomorrow"), result, with_slot));
	EXPECT_EQ(slot, "");

	// A string that is not inlined is read through its pointer.
	const std::string long_text = "1 year 2 months 3 days 04:05:06.789";
	ASSERT_TRUE(TryCastErrorMessage::Operation(string_t(long_text), result, with_slot));
	ExpectFields(result, Make(14, 3, 4 * HOUR + 5 * MINUTE + 6 * SECOND + 789000));

	// strict changes nothing.
	CastParameters strict(true, &slot);
	ASSERT_TRUE(TryCastErrorMessage::Operation(string_t(" 5 "), result, strict));
	ExpectFields(result, Make(0, 0, 5 * SECOND));

	CastParameters throwing(false, nullptr);
	EXPECT_EQ(ErrorOf([&] { TryCastErrorMessage::Operation(string_t("1 dow"), result, throwing); }),
	          Error(ExceptionType::CONVERSION, "extract specifier \"dow\" not supported for interval"));
	EXPECT_FALSE(TryCastErrorMessage::Operation(string_t("tomorrow"), result, throwing));
	EXPECT_EQ(ErrorOf([&] { TryCastErrorMessage::Operation(string_t("3000000000 days"), result, throwing); }).first,
	          ExceptionType::INVALID_INPUT);
}

TEST(IntervalText, ParsedIntervalsAddToDatesAndTimestamps) {
	struct Case {
		const char *start;
		const char *interval;
		const char *expected;
	};
	const Case cases[] = {
	    {"2024-01-31 00:00:00", "1 month", "2024-02-29 00:00:00"},
	    {"2023-03-31 00:00:00", "1 month ago", "2023-02-28 00:00:00"},
	    {"2024-01-01 00:00:00", "-1 us", "2023-12-31 23:59:59.999999"},
	    {"2024-01-01 12:00:00", "1 year 1.5 days", "2025-01-03 00:00:00"},
	    {"2024-03-10 06:00:00", "-30:00:00", "2024-03-09 00:00:00"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.interval);
		interval_t interval;
		ASSERT_TRUE(Interval::FromString(c.interval, interval));
		EXPECT_EQ(Interval::Add(Timestamp::FromString(c.start), interval), Timestamp::FromString(c.expected));
	}
	interval_t interval;
	ASSERT_TRUE(Interval::FromString("-25 hours", interval));
	EXPECT_EQ(Interval::Add(Date::FromDate(2024, 1, 1), interval), Date::FromDate(2023, 12, 31));
}

} // namespace vellum
