#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/time.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace vellum {

namespace {

constexpr int64_t HOUR = 3600000000LL;
constexpr int64_t MINUTE = 60000000LL;
constexpr int64_t SECOND = 1000000LL;

bool ParseTime(const std::string &text, bool strict, dtime_t &result, int32_t *nanos = nullptr) {
	size_t pos;
	return Time::TryConvertTime(text.c_str(), text.size(), pos, result, strict, nanos);
}

} // namespace

TEST(Time, TimeWithOffsetPacksTimeAndInvertedOffset) {
	EXPECT_EQ(sizeof(dtime_tz_t), 8u);
	const dtime_tz_t packed(dtime_t(12 * HOUR), 5 * 3600);
	EXPECT_EQ(packed.bits, (static_cast<uint64_t>(12 * HOUR) << 24) | 39599u);
	EXPECT_EQ(packed.time().micros, 12 * HOUR);
	EXPECT_EQ(packed.offset(), 18000);
	const dtime_tz_t utc(dtime_t(0), 0);
	EXPECT_EQ(utc.bits, 57599u);
	const dtime_tz_t west(dtime_t(1), dtime_tz_t::MIN_OFFSET);
	EXPECT_EQ(west.bits & dtime_tz_t::OFFSET_MASK, 115198u);
	EXPECT_EQ(west.offset(), -57599);
}

TEST(Time, BuildsSplitsAndValidates) {
	EXPECT_EQ(Time::FromTime(1, 2, 3, 4).micros, HOUR + 2 * MINUTE + 3 * SECOND + 4);
	EXPECT_EQ(Time::ToNanoTime(1, 0, 0, 5).micros, HOUR * 1000 + 5);
	int32_t hour, minute, second, micros;
	Time::Convert(dtime_t(23 * HOUR + 59 * MINUTE + 58 * SECOND + 999999), hour, minute, second, micros);
	EXPECT_EQ(hour, 23);
	EXPECT_EQ(minute, 59);
	EXPECT_EQ(second, 58);
	EXPECT_EQ(micros, 999999);
	EXPECT_TRUE(Time::IsValidTime(24, 0, 0, 0));
	EXPECT_FALSE(Time::IsValidTime(24, 0, 0, 1));
	EXPECT_TRUE(Time::IsValidTime(23, 59, 60, 0));
	EXPECT_TRUE(Time::IsValidTime(0, 0, 0, 1000000));
	EXPECT_FALSE(Time::IsValidTime(0, 60, 0, 0));
	EXPECT_FALSE(Time::IsValidTime(-1, 0, 0, 0));
	EXPECT_EQ(Time::FromTimeMs(1500).micros, 1500000);
	EXPECT_EQ(Time::FromTimeNs(-1500).micros, -1);
	EXPECT_EQ(ErrorOf([] { Time::FromTimeMs(INT64_MAX / 10); }),
	          std::make_pair(ExceptionType::CONVERSION, std::string("Could not convert Time(MS) to Time(US)")));
}

TEST(Time, ParsesTimesOfDay) {
	struct Case {
		const char *text;
		bool strict;
		bool ok;
		int64_t micros;
	};
	const Case cases[] = {
	    {"12:30", true, true, 12 * HOUR + 30 * MINUTE},
	    {"12:30:00", true, true, 12 * HOUR + 30 * MINUTE},
	    {"12:5", true, false, 0},
	    {"12:5", false, true, 12 * HOUR + 5 * MINUTE},
	    {"12:05", true, true, 12 * HOUR + 5 * MINUTE},
	    {"24:00:00", true, true, 24 * HOUR},
	    {"24:00:01", false, false, 0},
	    {"23:59:60", false, false, 0},
	    {"12:60", false, false, 0},
	    {"12:00:00.1234567", true, true, 12 * HOUR + 123456},
	    {"12:00:00.", true, true, 12 * HOUR},
	    {"12:00:00.5", true, true, 12 * HOUR + 500000},
	    {"  7:08:09  ", true, true, 7 * HOUR + 8 * MINUTE + 9 * SECOND},
	    {"12:", false, true, 12 * HOUR},
	    {"12:", true, false, 0},
	    {"12:30:", false, true, 12 * HOUR + 30 * MINUTE},
	    {"12:30:", true, false, 0},
	    {"12:00:00 x", true, false, 0},
	    {"12", false, false, 0},
	    {":30", false, false, 0},
	    {"", false, false, 0},
	    {"   ", false, false, 0},
	    {"2021-01-01 10:20:30", false, true, 10 * HOUR + 20 * MINUTE + 30 * SECOND},
	    {"2021-01-01 10:20:30", true, false, 0},
	    {"infinity", false, false, 0},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string(c.text) + (c.strict ? " (strict)" : ""));
		dtime_t result(-1);
		EXPECT_EQ(ParseTime(c.text, c.strict, result), c.ok);
		if (c.ok) {
			EXPECT_EQ(result.micros, c.micros);
		}
	}
	int32_t nanos = -1;
	dtime_t result;
	ASSERT_TRUE(ParseTime("12:00:00.123456789", true, result, &nanos));
	EXPECT_EQ(result.micros, 12 * HOUR + 123456);
	EXPECT_EQ(nanos, 789);
	ASSERT_TRUE(ParseTime("12:00:00.5", true, result, &nanos));
	EXPECT_EQ(result.micros, 12 * HOUR + 500000);
	EXPECT_EQ(nanos, 0);
}

TEST(Time, IntervalGrammarAllowsLongHours) {
	size_t pos;
	dtime_t result;
	ASSERT_TRUE(Time::TryConvertInterval("100:00:00", 9, pos, result));
	EXPECT_EQ(result.micros, 100 * HOUR);
	ASSERT_TRUE(Time::TryConvertInterval("999999999:59", 12, pos, result));
	EXPECT_EQ(result.micros, 999999999LL * HOUR + 59 * MINUTE);
	EXPECT_FALSE(Time::TryConvertInterval("1000000000:00", 13, pos, result));
	// Only what follows the seconds is left unread.
	ASSERT_TRUE(Time::TryConvertInterval("01:02:03 ago", 12, pos, result));
	EXPECT_EQ(pos, 8u);
	EXPECT_FALSE(Time::TryConvertInterval("01:02 ago", 9, pos, result));
}

TEST(Time, ParsesTimesWithOffsets) {
	struct Case {
		const char *text;
		bool strict;
		bool ok;
		int64_t micros;
		int32_t offset;
		bool has_offset;
	};
	const Case cases[] = {
	    {"12:00:00+05", true, true, 12 * HOUR, 18000, true},
	    {"12:00:00+16", false, false, 0, 0, false},
	    {"12:00:00+15:59:59", true, true, 12 * HOUR, 57599, true},
	    {"12:00:00-15:59:59", true, true, 12 * HOUR, -57599, true},
	    {"12:00:00", true, true, 12 * HOUR, 0, false},
	    {"12:00:00 +05:30", true, true, 12 * HOUR, 19800, true},
	    {"12:00:00-0330", true, true, 12 * HOUR, -12600, true},
	    {"12:00:00+05 x", true, false, 0, 0, true},
	    {"12:00:00 x", false, false, 0, 0, true},
	    {"25:00:00", false, false, 0, 0, false},
	    // The fallback reads a whole timestamp, applies its offset and keeps the UTC time.
	    {"2021-01-01 10:20:30+02", false, true, 8 * HOUR + 20 * MINUTE + 30 * SECOND, 0, false},
	    {"2021-01-01 10:20:30", true, false, 0, 0, false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string(c.text) + (c.strict ? " (strict)" : ""));
		size_t pos;
		dtime_tz_t result;
		bool has_offset = false;
		EXPECT_EQ(Time::TryConvertTimeTZ(c.text, strlen(c.text), pos, result, has_offset, c.strict), c.ok);
		if (c.ok) {
			EXPECT_EQ(result.time().micros, c.micros);
			EXPECT_EQ(result.offset(), c.offset);
			EXPECT_EQ(has_offset, c.has_offset);
		}
	}
	size_t pos;
	dtime_tz_t result;
	bool has_offset;
	ASSERT_TRUE(Time::TryConvertTimeTZ("12:00:00+05", 11, pos, result, has_offset));
	EXPECT_EQ(result.bits & dtime_tz_t::OFFSET_MASK, 39599u);
}

TEST(Time, NormalizesOffsetsAndPrintsThem) {
	EXPECT_EQ(Time::NormalizeTimeTZ(dtime_tz_t(dtime_t(12 * HOUR), 5 * 3600)).micros, 7 * HOUR);
	EXPECT_EQ(Time::NormalizeTimeTZ(dtime_tz_t(dtime_t(1 * HOUR), 5 * 3600)).micros, 20 * HOUR);
	EXPECT_EQ(Time::NormalizeTimeTZ(dtime_tz_t(dtime_t(23 * HOUR), -2 * 3600)).micros, 1 * HOUR);
	EXPECT_EQ(Time::ToUTCOffset(-3, -30), "-03:30");
	EXPECT_EQ(Time::ToUTCOffset(5, 0), "+05");
	EXPECT_EQ(Time::ToUTCOffset(0, 0), "+00");
	EXPECT_EQ(Time::ToUTCOffset(0, 45), "+00:45");
}

TEST(Time, PrintsText) {
	struct Case {
		int64_t micros;
		const char *text;
	};
	const Case cases[] = {
	    {0, "00:00:00"},
	    {1, "00:00:00.000001"},
	    {24 * HOUR, "24:00:00"},
	    {12 * HOUR + 500000, "12:00:00.5"},
	    {12 * HOUR + 120, "12:00:00.00012"},
	    {23 * HOUR + 59 * MINUTE + 59 * SECOND + 999999, "23:59:59.999999"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(Time::ToString(dtime_t(c.micros)), c.text);
		EXPECT_EQ(Time::FromString(c.text, true).micros, c.micros);
	}
}

TEST(Time, PrintsNanosecondText) {
	EXPECT_EQ(Time::ToString(dtime_ns_t(0)), "00:00:00");
	EXPECT_EQ(Time::ToString(dtime_ns_t(1)), "00:00:00.000000001");
	EXPECT_EQ(Time::ToString(dtime_ns_t(12 * HOUR * 1000 + 500000000)), "12:00:00.5");
	EXPECT_EQ(Time::ToString(dtime_ns_t(86399999999999LL)), "23:59:59.999999999");
	EXPECT_EQ(Time::ToString(dtime_ns_t(24 * HOUR * 1000)), "24:00:00");
	// Beyond a day, as a duration's time part: the hours keep all their digits.
	EXPECT_EQ(Time::ToString(dtime_ns_t(123 * HOUR * 1000 + 5)), "123:00:00.000000005");
}

TEST(Time, ParseEntryPointReportsTheWholeText) {
	EXPECT_EQ(ErrorOf([] { Time::FromString("25:00"); }),
	          std::make_pair(ExceptionType::CONVERSION,
	                         std::string("time field value out of range: \"25:00\", expected format is "
	                                     "([YYYY-MM-DD ]HH:MM:SS[.MS])")));
	int32_t nanos;
	EXPECT_EQ(Time::FromCString("01:00:00.000000007", 18, false, &nanos).micros, HOUR);
	EXPECT_EQ(nanos, 7);
}

} // namespace vellum
