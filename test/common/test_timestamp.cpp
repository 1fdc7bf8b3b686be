#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/timestamp.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

namespace vellum {

namespace {

std::pair<ExceptionType, std::string> Conversion(const std::string &message) {
	return {ExceptionType::CONVERSION, message};
}

constexpr int64_t HOUR = 3600000000LL;
constexpr int64_t DAY = 86400000000LL;
//! 2021-01-01 00:00:00 in microseconds.
constexpr int64_t NEW_YEAR_2021 = 18628LL * DAY;

//! Sets the process time zone for one test and restores it afterwards.
class ScopedTimeZone {
public:
	explicit ScopedTimeZone(const char *zone) {
		const char *previous = getenv("TZ");
		had_previous = previous != nullptr;
		if (had_previous) {
			previous_zone = previous;
		}
		setenv("TZ", zone, 1);
		tzset();
	}
	~ScopedTimeZone() {
		if (had_previous) {
			setenv("TZ", previous_zone.c_str(), 1);
		} else {
			unsetenv("TZ");
		}
		tzset();
	}

private:
	bool had_previous;
	std::string previous_zone;
};

struct Parsed {
	TimestampCastResult result;
	timestamp_t value;
};

Parsed Parse(const std::string &text, bool use_offset, bool report_offset = false) {
	Parsed parsed;
	parsed.value = timestamp_t(-12345);
	parsed.result =
	    Timestamp::TryConvertTimestamp(text.c_str(), text.size(), parsed.value, use_offset, nullptr, report_offset);
	return parsed;
}

} // namespace

TEST(Timestamp, LayoutAndSpecialValues) {
	EXPECT_EQ(sizeof(timestamp_t), 8u);
	EXPECT_EQ(sizeof(timestamp_ns_t), 8u);
	EXPECT_EQ(timestamp_t::infinity().value, INT64_MAX);
	EXPECT_EQ(timestamp_t::ninfinity().value, -INT64_MAX);
	EXPECT_EQ(timestamp_tz_t(5), timestamp_t(5));
	EXPECT_LT(timestamp_ns_t(-1), timestamp_ns_t(1));
}

TEST(Timestamp, OperatorsAreOverflowChecked) {
	EXPECT_EQ(timestamp_t(10) + 2.9, timestamp_t(12));
	EXPECT_EQ(timestamp_t(10) + -2.9, timestamp_t(8));
	EXPECT_EQ(timestamp_t(10) - timestamp_t(15), -5);
	timestamp_t value(10);
	value += 5;
	value -= 20;
	EXPECT_EQ(value, timestamp_t(-5));
	for (double delta : {2.0, 1e30, std::nan("")}) {
		SCOPED_TRACE(delta);
		EXPECT_EQ(ErrorOf([&] { timestamp_t(INT64_MAX - 1) + delta; }),
		          std::make_pair(ExceptionType::OUT_OF_RANGE, std::string("Overflow in timestamp addition")));
	}
	EXPECT_EQ(timestamp_t(INT64_MAX) + -9223372036854775808.0, timestamp_t(-1));
	EXPECT_EQ(ErrorOf([] { timestamp_t(INT64_MIN) - timestamp_t(1); }),
	          std::make_pair(ExceptionType::OUT_OF_RANGE, std::string("Overflow in timestamp subtraction")));
	timestamp_t near_top(INT64_MAX - 1);
	EXPECT_EQ(ErrorOf([&] { near_top += 2; }),
	          std::make_pair(ExceptionType::OUT_OF_RANGE, std::string("Overflow in timestamp increment")));
	EXPECT_EQ(near_top, timestamp_t(INT64_MAX - 1));
	timestamp_t near_bottom(INT64_MIN + 1);
	EXPECT_EQ(ErrorOf([&] { near_bottom -= 2; }),
	          std::make_pair(ExceptionType::OUT_OF_RANGE, std::string("Overflow in timestamp decrement")));
}

TEST(Timestamp, SplitsIntoDateAndTime) {
	EXPECT_EQ(Timestamp::GetDate(timestamp_t(-1)).days, -1);
	EXPECT_EQ(Timestamp::GetDate(timestamp_t(-DAY)).days, -1);
	EXPECT_EQ(Timestamp::GetDate(timestamp_t(-DAY - 1)).days, -2);
	EXPECT_EQ(Timestamp::GetDate(timestamp_t(DAY - 1)).days, 0);
	EXPECT_EQ(Timestamp::GetDate(timestamp_t::infinity()), date_t::infinity());
	EXPECT_EQ(Timestamp::GetDate(timestamp_t::ninfinity()), date_t::ninfinity());
	EXPECT_EQ(Timestamp::GetTime(timestamp_t(-1)).micros, DAY - 1);
	EXPECT_EQ(ErrorOf([] { Timestamp::GetTime(timestamp_t::infinity()); }),
	          Conversion("Can't get TIME of infinite TIMESTAMP"));

	date_t date;
	dtime_t time;
	Timestamp::Convert(timestamp_t(NEW_YEAR_2021 + 10 * HOUR + 5), date, time);
	EXPECT_EQ(date.days, 18628);
	EXPECT_EQ(time.micros, 10 * HOUR + 5);
	EXPECT_EQ(ErrorOf([&] { Timestamp::Convert(timestamp_t::infinity(), date, time); }),
	          Conversion("Date out of range in timestamp conversion"));
	// The first day of the range has no representable midnight, so it cannot be split.
	EXPECT_EQ(ErrorOf([&] { Timestamp::Convert(timestamp_t(-INT64_MAX + 1), date, time); }),
	          Conversion("Date out of range in timestamp conversion"));

	const TimestampComponents components = Timestamp::GetComponents(timestamp_t(INT64_MAX - 1));
	EXPECT_EQ(components.year, 294247);
	EXPECT_EQ(components.month, 1);
	EXPECT_EQ(components.day, 10);
	EXPECT_EQ(components.hour, 4);
	EXPECT_EQ(components.minute, 0);
	EXPECT_EQ(components.second, 54);
	EXPECT_EQ(components.microsecond, 775806);

	EXPECT_EQ(Timestamp::GetJulianDay(timestamp_t(0)), 2440588.0);
	EXPECT_EQ(Timestamp::GetJulianDay(timestamp_t(-DAY / 2)), 2440587.5);
}

TEST(Timestamp, JoinsDateAndTime) {
	timestamp_t result;
	ASSERT_TRUE(Timestamp::TryFromDatetime(date_t(18628), dtime_t(HOUR), result));
	EXPECT_EQ(result.value, NEW_YEAR_2021 + HOUR);
	EXPECT_FALSE(Timestamp::TryFromDatetime(date_t::infinity(), dtime_t(0), result));
	EXPECT_FALSE(Timestamp::TryFromDatetime(date_t(106751991), dtime_t(DAY), result));
	// A sum landing exactly on infinity is refused.
	EXPECT_FALSE(Timestamp::TryFromDatetime(date_t(106751991), dtime_t(INT64_MAX - 106751991LL * DAY), result));
	ASSERT_TRUE(Timestamp::TryFromDatetime(date_t(18628), dtime_tz_t(dtime_t(10 * HOUR), 2 * 3600), result));
	EXPECT_EQ(result.value, NEW_YEAR_2021 + 8 * HOUR);
	EXPECT_EQ(ErrorOf([] { Timestamp::FromDatetime(date_t(200000000), dtime_t(0)); }),
	          Conversion("Date and time not in timestamp range"));
}

TEST(Timestamp, ConvertsUnits) {
	EXPECT_EQ(Timestamp::FromEpochSeconds(2).value, 2000000);
	EXPECT_EQ(Timestamp::FromEpochMs(-3).value, -3000);
	EXPECT_EQ(Timestamp::FromEpochMicroSeconds(7).value, 7);
	EXPECT_EQ(Timestamp::FromEpochNanoSeconds(-1).value, 0);
	EXPECT_EQ(Timestamp::FromEpochNanoSeconds(-1999).value, -1);
	EXPECT_EQ(Timestamp::TimestampNsFromEpochMillis(1).value, 1000000);
	EXPECT_EQ(Timestamp::TimestampNsFromEpochMicros(1).value, 1000);
	EXPECT_EQ(Timestamp::GetEpochSeconds(timestamp_t(-1500000)), -1);
	EXPECT_EQ(Timestamp::GetEpochMs(timestamp_t(1999)), 1);
	EXPECT_EQ(Timestamp::GetEpochMicroSeconds(timestamp_t(42)), 42);
	EXPECT_EQ(Timestamp::GetEpochNanoSeconds(timestamp_t(42)), 42000);
	EXPECT_EQ(Timestamp::GetEpochNanoSeconds(timestamp_ns_t(42)), 42);
	EXPECT_EQ(Timestamp::GetEpochRounded(timestamp_t(1500), 1000), 2);
	EXPECT_EQ(Timestamp::GetEpochRounded(timestamp_t(-1500), 1000), -2);
	EXPECT_EQ(Timestamp::GetEpochRounded(timestamp_t(1499), 1000), 1);
	EXPECT_EQ(Timestamp::GetEpochRounded(timestamp_t(-1499), 1000), -1);

	EXPECT_EQ(ErrorOf([] { Timestamp::FromEpochSeconds(INT64_MAX / 100); }),
	          Conversion("Could not convert Timestamp(S) to Timestamp(US)"));
	EXPECT_EQ(ErrorOf([] { Timestamp::FromEpochMsPossiblyInfinite(INT64_MAX); }),
	          Conversion("Could not convert Timestamp(MS) to Timestamp(US)"));
	EXPECT_EQ(ErrorOf([] { Timestamp::TimestampNsFromEpochMillis(INT64_MAX / 100); }),
	          Conversion("Could not convert Timestamp(MS) to Timestamp(NS)"));
	EXPECT_EQ(ErrorOf([] { Timestamp::GetEpochNanoSeconds(timestamp_t(INT64_MAX / 100)); }),
	          Conversion("Could not convert Timestamp(US) to Timestamp(NS)"));
	int64_t nanos;
	EXPECT_FALSE(Timestamp::TryGetEpochNanoSeconds(timestamp_t(INT64_MIN / 100), nanos));
	EXPECT_TRUE(Timestamp::TryGetEpochNanoSeconds(timestamp_t(-5), nanos));
	EXPECT_EQ(nanos, -5000);

	timestamp_ns_t result;
	ASSERT_TRUE(Timestamp::TryFromTimestampNanos(timestamp_t::infinity(), 5, result));
	EXPECT_EQ(result.value, INT64_MAX);
	ASSERT_TRUE(Timestamp::TryFromTimestampNanos(timestamp_t(3), 7, result));
	EXPECT_EQ(result.value, 3007);
	EXPECT_FALSE(Timestamp::TryFromTimestampNanos(timestamp_t(INT64_MAX / 100), 0, result));

	EXPECT_EQ(Timestamp::GetTimeNs(timestamp_ns_t(-1)).micros, 86399999999999LL);
	EXPECT_EQ(Timestamp::GetTimeNs(timestamp_ns_t(86400000000000LL + 5)).micros, 5);
	EXPECT_EQ(ErrorOf([] { Timestamp::GetTimeNs(timestamp_ns_t(-INT64_MAX)); }),
	          Conversion("Can't get TIME_NS of infinite TIMESTAMP"));
}

TEST(Timestamp, ReadsTheClockAndTheLocalTimeZone) {
	// 2020-01-01 00:00:00 as a lower bound; the clock only needs to be plausible.
	EXPECT_GT(Timestamp::GetCurrentTimestamp().value, 1577836800000000LL);
	ScopedTimeZone zone("UTC");
	const timestamp_t ten_o_clock(NEW_YEAR_2021 + 10 * HOUR + 123);
	EXPECT_EQ(Timestamp::ToTimeT(ten_o_clock), 1609495200);
	EXPECT_EQ(Timestamp::FromTimeT(1609495200), timestamp_t(NEW_YEAR_2021 + 10 * HOUR));
	EXPECT_EQ(ErrorOf([] { Timestamp::ToTimeT(timestamp_t::infinity()); }),
	          Conversion("Date out of range in timestamp conversion"));
}

TEST(Timestamp, ParsesOffsets) {
	struct Case {
		const char *text;
		bool ok;
		int hours, minutes, seconds;
		size_t end;
	};
	const Case cases[] = {
	    {"+0530", true, 5, 30, 0, 5},    {"+05:30", true, 5, 30, 0, 6},      {"+05:30:15", true, 5, 30, 15, 9},
	    {"-03:30", true, -3, -30, 0, 6}, {"+5", false, 0, 0, 0, 0},          {"+05:", true, 5, 0, 0, 4},
	    {"+05:3", true, 5, 0, 0, 4},     {"+99:99:99", true, 99, 99, 99, 9}, {"+05", true, 5, 0, 0, 3},
	    {"+0530:15", true, 5, 30, 0, 5}, {"+05:30:", true, 5, 30, 0, 7},     {"05", false, 0, 0, 0, 0},
	    {"-00:30", true, 0, -30, 0, 6},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		size_t pos = 0;
		int hours = 77, minutes = 77, seconds = 77;
		EXPECT_EQ(Timestamp::TryParseUTCOffset(c.text, pos, strlen(c.text), hours, minutes, seconds), c.ok);
		if (c.ok) {
			EXPECT_EQ(hours, c.hours);
			EXPECT_EQ(minutes, c.minutes);
			EXPECT_EQ(seconds, c.seconds);
			EXPECT_EQ(pos, c.end);
		} else {
			EXPECT_EQ(pos, 0u);
		}
	}
}

TEST(Timestamp, ParsesTimestampText) {
	struct Case {
		const char *text;
		bool use_offset;
		TimestampCastResult result;
		int64_t value;
	};
	const auto ok = TimestampCastResult::SUCCESS;
	const auto format = TimestampCastResult::ERROR_INCORRECT_FORMAT;
	const auto range = TimestampCastResult::ERROR_RANGE;
	const auto non_utc = TimestampCastResult::ERROR_NON_UTC_TIMEZONE;
	const Case cases[] = {
	    {"2021-01-01T10:00:00", false, ok, NEW_YEAR_2021 + 10 * HOUR},
	    {"2021-01-01 10:00:00", false, ok, NEW_YEAR_2021 + 10 * HOUR},
	    {"2021-01-01", false, ok, NEW_YEAR_2021},
	    {"2021-01-01 ", false, format, 0},
	    {"2021-01-01T", false, format, 0},
	    {"2021-01-01 24:00:00", false, ok, NEW_YEAR_2021 + DAY},
	    {"2021-01-01 24:00:01", false, range, 0},
	    {"2021-01-01 10:00:00+02", true, ok, NEW_YEAR_2021 + 8 * HOUR},
	    {"2021-01-01 10:00:00+02", false, ok, NEW_YEAR_2021 + 10 * HOUR},
	    {"2021-01-01 10:00:00-02:30", true, ok, NEW_YEAR_2021 + 12 * HOUR + 30 * 60000000LL},
	    {"2021-01-01 10:00:00Z", true, ok, NEW_YEAR_2021 + 10 * HOUR},
	    {"2021-01-01 10:00:00 UTC", false, ok, NEW_YEAR_2021 + 10 * HOUR},
	    {"2021-01-01 10:00:00 utc", false, ok, NEW_YEAR_2021 + 10 * HOUR},
	    {"2021-01-01 10:00:00 Europe/Amsterdam", true, non_utc, 0},
	    {"2021-01-01 10:00:00z", false, non_utc, 0},
	    {"2021-01-01 10:00:00x", false, non_utc, 0},
	    {"2021-01-01 10:00:00 UTC x", false, format, 0},
	    {"2021-01-01 10:00:00 ", false, ok, NEW_YEAR_2021 + 10 * HOUR},
	    {"2021-01-01 10:00:00.123456789", false, ok, NEW_YEAR_2021 + 10 * HOUR + 123456},
	    {"infinity", false, ok, INT64_MAX},
	    {"-infinity", false, ok, -INT64_MAX},
	    {"epoch", false, ok, 0},
	    {"294247-01-10 04:00:54.775806", false, ok, INT64_MAX - 1},
	    {"294247-01-10 04:00:54.775807", false, range, 0},
	    {"294247-01-10 03:00:54.775807-01", true, range, 0},
	    {"-290308-12-21 19:59:05.224194", false, range, 0},
	    {"2021-13-01 10:00:00", false, range, 0},
	    {"2021-01-01 1x:00:00", false, format, 0},
	    {"garbage", false, format, 0},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		const Parsed parsed = Parse(c.text, c.use_offset);
		EXPECT_EQ(parsed.result, c.result);
		if (c.result == ok) {
			EXPECT_EQ(parsed.value.value, c.value);
		}
	}

	EXPECT_EQ(Parse("2021-01-01 10:00:00+02", true, true).result, TimestampCastResult::STRICT_UTC);
	EXPECT_EQ(Parse("infinity", false, true).result, TimestampCastResult::STRICT_UTC);
	EXPECT_EQ(Parse("2021-01-01 10:00:00", false, true).result, TimestampCastResult::SUCCESS);

	timestamp_t result;
	bool has_offset = true;
	string_t zone(uint32_t(0));
	const std::string text = "2021-01-01 10:00:00 Europe/Amsterdam";
	ASSERT_EQ(Timestamp::TryConvertTimestampTZ(text.c_str(), text.size(), result, true, has_offset, zone),
	          TimestampCastResult::SUCCESS);
	EXPECT_EQ(zone.GetString(), "Europe/Amsterdam");
	EXPECT_EQ(zone.IsInlined() ? nullptr : zone.GetData(), text.c_str() + 20);
	EXPECT_FALSE(has_offset);
	EXPECT_EQ(result.value, NEW_YEAR_2021 + 10 * HOUR);
	ASSERT_EQ(Timestamp::TryConvertTimestampTZ("epoch", 5, result, true, has_offset, zone),
	          TimestampCastResult::SUCCESS);
	EXPECT_TRUE(has_offset);
}

TEST(Timestamp, ParsesNanosecondTimestamps) {
	timestamp_ns_t result;
	const char *one = "1970-01-01 00:00:00.000000001";
	ASSERT_EQ(Timestamp::TryConvertTimestamp(one, strlen(one), result), TimestampCastResult::SUCCESS);
	EXPECT_EQ(result.value, 1);
	const char *offset = "1970-01-01 01:00:00.5+01";
	ASSERT_EQ(Timestamp::TryConvertTimestamp(offset, strlen(offset), result), TimestampCastResult::SUCCESS);
	EXPECT_EQ(result.value, 500000000);
	const char *late = "2262-04-12 00:00:00";
	EXPECT_EQ(Timestamp::TryConvertTimestamp(late, strlen(late), result), TimestampCastResult::ERROR_RANGE);
	ASSERT_EQ(Timestamp::TryConvertTimestamp("-infinity", 9, result), TimestampCastResult::SUCCESS);
	EXPECT_EQ(result.value, -INT64_MAX);
}

TEST(Timestamp, PrintsText) {
	struct Case {
		int64_t value;
		const char *text;
	};
	const Case cases[] = {
	    {0, "1970-01-01 00:00:00"},
	    {NEW_YEAR_2021 - DAY / 2 + 250000, "2020-12-31 12:00:00.25"},
	    {INT64_MAX - 1, "294247-01-10 04:00:54.775806"},
	    {-62167219200000000LL, "0001-01-01 (BC) 00:00:00"},
	    {INT64_MAX, "infinity"},
	    {-INT64_MAX, "-infinity"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(Timestamp::ToString(timestamp_t(c.value)), c.text);
		EXPECT_EQ(Timestamp::FromString(c.text).value, c.value);
	}
	struct NanoCase {
		int64_t value;
		const char *text;
	};
	const NanoCase nano_cases[] = {
	    {1, "1970-01-01 00:00:00.000000001"},
	    {12 * 3600000000000LL + 500000000, "1970-01-01 12:00:00.5"},
	    {-1, "1969-12-31 23:59:59.999999999"},
	    {0, "1970-01-01 00:00:00"},
	    {INT64_MAX, "infinity"},
	    {-INT64_MAX, "-infinity"},
	};
	for (const auto &c : nano_cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(Timestamp::ToString(timestamp_ns_t(c.value)), c.text);
	}
}

TEST(Timestamp, ParseEntryPointReportsTheWholeText) {
	EXPECT_EQ(ErrorOf([] { Timestamp::FromString("2021-01-01 10:xx"); }),
	          Conversion("invalid timestamp field format: \"2021-01-01 10:xx\", expected format is (YYYY-MM-DD "
	                     "HH:MM:SS[.US][±HH[:MM[:SS]]| ZONE])"));
	EXPECT_EQ(ErrorOf([] { Timestamp::FromString("2021-02-30 10:00"); }),
	          Conversion("timestamp field value out of range: \"2021-02-30 10:00\""));
	EXPECT_EQ(ErrorOf([] { Timestamp::FromString("2021-01-01 10:00:00 CET"); }),
	          Conversion("timestamp field value \"2021-01-01 10:00:00 CET\" has a timestamp that is not UTC.\nUse the "
	                     "TIMESTAMPTZ type with the ICU extension loaded to handle non-UTC timestamps."));
	EXPECT_EQ(Timestamp::FromString("2021-01-01 10:00:00+01", true).value, NEW_YEAR_2021 + 9 * HOUR);
	int32_t nanos;
	EXPECT_EQ(Timestamp::FromCString("1970-01-01 00:00:00.000001002", 29, false, &nanos).value, 1);
	EXPECT_EQ(nanos, 2);
}

} // namespace vellum
