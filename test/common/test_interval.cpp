#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>

namespace vellum {

namespace {

std::pair<ExceptionType, std::string> Conversion(const std::string &message) {
	return {ExceptionType::CONVERSION, message};
}

constexpr int64_t SECOND = 1000000LL;
constexpr int64_t HOUR = 3600000000LL;
constexpr int64_t DAY = 86400000000LL;

interval_t Make(int32_t months, int32_t days, int64_t micros) {
	interval_t result;
	result.months = months;
	result.days = days;
	result.micros = micros;
	return result;
}

timestamp_t At(const char *text) {
	return Timestamp::FromString(text);
}

void ExpectInterval(const interval_t &actual, int32_t months, int32_t days, int64_t micros) {
	EXPECT_EQ(actual.months, months);
	EXPECT_EQ(actual.days, days);
	EXPECT_EQ(actual.micros, micros);
}

} // namespace

TEST(Interval, LayoutIsMonthsDaysMicros) {
	EXPECT_EQ(sizeof(interval_t), 16u);
	EXPECT_EQ(offsetof(interval_t, months), 0u);
	EXPECT_EQ(offsetof(interval_t, days), 4u);
	EXPECT_EQ(offsetof(interval_t, micros), 8u);
}

TEST(Interval, ComparesNormalisedParts) {
	EXPECT_EQ(Make(1, 0, 0), Make(0, 30, 0));
	EXPECT_EQ(Make(0, 1, 0), Make(0, 0, DAY));
	EXPECT_NE(Make(0, 1, 0), Make(0, 0, DAY - 1));
	// A negative remainder is not carried into the next larger unit.
	EXPECT_GT(Make(1, -1, 0), Make(0, 29, 0));
	EXPECT_GT(Make(0, 1, -1), Make(0, 0, DAY - 1));
	EXPECT_GT(Make(0, 0, 25 * HOUR), Make(0, 1, 0));
	EXPECT_LT(Make(0, -31, 0), Make(-1, 0, 0));
	EXPECT_FALSE(Make(0, 30, 0) > Make(1, 0, 0));
	EXPECT_GE(Make(0, 30, 0), Make(1, 0, 0));
	EXPECT_LE(Make(0, 30, 0), Make(1, 0, 0));
	EXPECT_LT(Make(INT32_MIN, INT32_MIN, INT64_MIN), Make(INT32_MAX, INT32_MAX, INT64_MAX));
	int64_t months, days, micros;
	Make(0, 59, -DAY - 5).Normalize(months, days, micros);
	EXPECT_EQ(months, 1);
	EXPECT_EQ(days, 28);
	EXPECT_EQ(micros, -5);
}

TEST(Interval, FlatDurations) {
	EXPECT_EQ(Interval::GetMicro(Make(1, 0, 0)), 2592000000000LL);
	EXPECT_EQ(Interval::GetMicro(Make(3558399, 0, 0)), 3558399LL * 2592000000000LL);
	EXPECT_EQ(Interval::GetMicro(Make(3558399, 21, 0)), 3558399LL * 2592000000000LL + 21 * DAY);
	EXPECT_EQ(ErrorOf([] { Interval::GetMicro(Make(3558400, 0, 0)); }),
	          Conversion("Could not convert Month to Microseconds"));
	EXPECT_EQ(ErrorOf([] { Interval::GetMicro(Make(0, 106751992, 0)); }),
	          Conversion("Could not convert Day to Microseconds"));
	EXPECT_EQ(ErrorOf([] { Interval::GetMicro(Make(3558399, 22, 0)); }),
	          Conversion("Could not convert Interval to Microseconds"));
	int64_t micros = 7;
	EXPECT_FALSE(Interval::TryGetMicro(Make(3558399, 22, 0), micros));
	EXPECT_TRUE(Interval::TryGetMicro(Make(-1, -1, -1), micros));
	EXPECT_EQ(micros, -2592000000000LL - DAY - 1);

	EXPECT_EQ(Interval::GetMilli(Make(1, 1, 1999)), 2592000000LL + 86400000LL + 1);
	EXPECT_EQ(Interval::GetMilli(Make(0, 0, -1999)), -1);
	// Milliseconds of even the largest parts stay within 64 bits.
	EXPECT_EQ(Interval::GetMilli(Make(INT32_MIN, INT32_MIN, INT64_MIN)),
	          -2147483648LL * 2592000000LL - 2147483648LL * 86400000LL - 9223372036854775LL);
	EXPECT_EQ(Interval::GetNanoseconds(Make(0, 1, 1)), DAY * 1000 + 1000);
	EXPECT_EQ(ErrorOf([] { Interval::GetNanoseconds(Make(0, 106752, 0)); }),
	          Conversion("Could not convert Interval to Nanoseconds"));

	ExpectInterval(Interval::FromMicro(-1), 0, 0, -1);
	ExpectInterval(Interval::FromMicro(-DAY - 1), 0, -1, -1);
	ExpectInterval(Interval::FromMicro(3 * DAY + 5), 0, 3, 5);
	ExpectInterval(Interval::Invert(Make(INT32_MIN, 5, INT64_MIN)), INT32_MIN, -5, INT64_MIN);
	ExpectInterval(Interval::Invert(Make(1, -2, 3)), -1, 2, -3);
}

TEST(Interval, AddsToATimeOfDayWithDayCarry) {
	date_t date(10);
	EXPECT_EQ(Interval::Add(dtime_t(23 * HOUR), Make(0, 0, 2 * HOUR), date).micros, 1 * HOUR);
	EXPECT_EQ(date.days, 11);
	date = date_t(10);
	EXPECT_EQ(Interval::Add(dtime_t(1 * HOUR), Make(0, 0, -2 * HOUR), date).micros, 23 * HOUR);
	EXPECT_EQ(date.days, 9);
	date = date_t(10);
	EXPECT_EQ(Interval::Add(dtime_t(5 * HOUR), Make(1, 0, 0), date).micros, 5 * HOUR);
	EXPECT_EQ(Interval::Add(dtime_t(5 * HOUR), Make(0, 7, 3 * DAY + HOUR), date).micros, 6 * HOUR);
	EXPECT_EQ(date.days, 10);
	const dtime_tz_t shifted = Interval::Add(dtime_tz_t(dtime_t(23 * HOUR), -3600), Make(0, 0, 2 * HOUR), date);
	EXPECT_EQ(shifted.time().micros, 1 * HOUR);
	EXPECT_EQ(shifted.offset(), -3600);
	EXPECT_EQ(date.days, 11);
}

TEST(Interval, AddsToDatesAndTimestamps) {
	EXPECT_EQ(Interval::Add(Date::FromDate(2024, 1, 31), Make(1, 0, 0)), Date::FromDate(2024, 2, 29));
	EXPECT_EQ(Interval::Add(Date::FromDate(2023, 3, 31), Make(-1, 0, 0)), Date::FromDate(2023, 2, 28));
	EXPECT_EQ(Interval::Add(Date::FromDate(2024, 1, 1), Make(0, 0, -25 * HOUR)), Date::FromDate(2023, 12, 31));
	EXPECT_EQ(Interval::Add(Date::FromDate(2024, 11, 15), Make(14, 0, 0)), Date::FromDate(2026, 1, 15));
	EXPECT_EQ(Interval::Add(Date::FromDate(2024, 2, 15), Make(-14, 0, 0)), Date::FromDate(2022, 12, 15));
	EXPECT_EQ(Interval::Add(date_t::infinity(), Make(-5, 0, 0)), date_t::infinity());
	EXPECT_EQ(ErrorOf([] { Interval::Add(date_t(2147483640), Make(0, 7, 0)); }),
	          std::make_pair(ExceptionType::OUT_OF_RANGE, std::string("Date out of range")));
	EXPECT_EQ(ErrorOf([] { Interval::Add(date_t(-2147483646), Make(0, -2, 0)); }),
	          std::make_pair(ExceptionType::OUT_OF_RANGE, std::string("Date out of range")));
	EXPECT_EQ(ErrorOf([] { Interval::Add(date_t(2147483000), Make(0, 1000, 0)); }),
	          std::make_pair(ExceptionType::OUT_OF_RANGE, std::string("Date out of range")));
	EXPECT_EQ(ErrorOf([] { Interval::Add(Date::FromDate(5881580, 7, 1), Make(1, 0, 0)); }),
	          Conversion("Date out of range: 5881580-8-1"));

	EXPECT_EQ(Interval::Add(At("2024-01-01 00:00:00"), Make(0, 0, -1)), At("2023-12-31 23:59:59.999999"));
	EXPECT_EQ(Interval::Add(At("2024-01-31 12:00:00"), Make(1, 1, 13 * HOUR)), At("2024-03-02 01:00:00"));
	EXPECT_EQ(Interval::Add(timestamp_t::ninfinity(), Make(1, 1, 1)), timestamp_t::ninfinity());
}

TEST(Interval, DifferencesAndAges) {
	ExpectInterval(Interval::GetDifference(At("2021-01-02 00:00:01"), At("2021-01-01")), 0, 1, SECOND);
	ExpectInterval(Interval::GetDifference(At("2021-01-01"), At("2021-01-02 00:00:01")), 0, -1, -SECOND);
	EXPECT_EQ(ErrorOf([] { Interval::GetDifference(timestamp_t::infinity(), timestamp_t(0)); }),
	          std::make_pair(ExceptionType::INVALID_INPUT, std::string("Cannot subtract infinite timestamps")));
	EXPECT_EQ(ErrorOf([] { Interval::GetDifference(timestamp_t(INT64_MAX - 1), timestamp_t(-5)); }),
	          Conversion("Timestamp difference is out of bounds"));

	ExpectInterval(Interval::GetAge(At("2021-03-01"), At("2021-01-31")), 1, 1, 0);
	ExpectInterval(Interval::GetAge(At("2021-01-31"), At("2021-03-01")), -1, -1, 0);
	ExpectInterval(Interval::GetAge(At("2020-03-01"), At("2020-02-29")), 0, 1, 0);
	ExpectInterval(Interval::GetAge(At("2021-03-01 00:00:00"), At("2021-02-28 23:59:59.999999")), 0, 0, 1);
	ExpectInterval(Interval::GetAge(At("2024-05-17 10:30:00"), At("1990-08-20 12:00:00")), 33 * 12 + 8, 27,
	               22 * HOUR + 30 * 60 * SECOND);
	ExpectInterval(Interval::GetAge(At("2021-01-01"), At("2021-01-01")), 0, 0, 0);
	EXPECT_EQ(ErrorOf([] { Interval::GetAge(timestamp_t::infinity(), timestamp_t(0)); }),
	          Conversion("Date out of range in timestamp conversion"));
}

TEST(Interval, PrintsText) {
	struct Case {
		interval_t value;
		const char *text;
	};
	const Case cases[] = {
	    {Make(14, 3, 4 * HOUR + 5 * 60 * SECOND + 6 * SECOND + 789000), "1 year 2 months 3 days 04:05:06.789"},
	    {Make(12, 0, 0), "1 year"},
	    {Make(-13, 0, 0), "-1 year -1 month"},
	    {Make(1, 1, 1), "1 month 1 day 00:00:00.000001"},
	    {Make(-1, -1, -1), "-1 month -1 day -00:00:00.000001"},
	    {Make(0, -1, -HOUR), "-1 day -01:00:00"},
	    {Make(0, 0, 36000000000LL), "10:00:00"},
	    {Make(0, 0, 35999999999LL), "09:59:59.999999"},
	    {Make(0, 0, 300 * HOUR), "300:00:00"},
	    {Make(0, 0, 0), "00:00:00"},
	    {Make(24, 2, 0), "2 years 2 days"},
	    {Make(INT32_MIN, INT32_MIN, INT64_MIN), "-178956970 years -8 months -2147483648 days -2562047788:00:54.775808"},
	    {Make(-2147483639, INT32_MIN, INT64_MIN),
	     "-178956969 years -11 months -2147483648 days -2562047788:00:54.775808"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		char buffer[70];
		const uint64_t length = IntervalToStringCast::Format(c.value, buffer);
		EXPECT_EQ(std::string(buffer, length), c.text);
		EXPECT_EQ(Interval::ToString(c.value), c.text);
	}
	EXPECT_EQ(Interval::ToString(Make(-2147483639, INT32_MIN, INT64_MIN)).size(), 69u);
}

} // namespace vellum
