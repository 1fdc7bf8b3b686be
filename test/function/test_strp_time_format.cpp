#include "vellum/common/string_util.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/function/scalar/strftime_format.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

// Parsing text with parsed formats: the parts found, the errors with their positions, and the
// conversions of a parse result.

namespace vellum {
namespace {

//! "Y-M-D h:m:s.nanos offset" of a successful parse, or "error at position: message".
std::string ParseText(const std::string &format_text, const std::string &text, bool strict = false) {
	StrpTimeFormat format(format_text);
	StrpTimeFormat::ParseResult result;
	if (!format.Parse(text.c_str(), text.size(), result, strict)) {
		auto position = result.error_position.IsValid() ? std::to_string(result.error_position.GetIndex()) : "-";
		return "error at " + position + ": " + result.error_message;
	}
	if (result.is_special) {
		return "special " + Date::ToString(result.special);
	}
	auto &d = result.data;
	return StringUtil::Format("%d-%d-%d %d:%d:%d.%d %d", d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
}

TEST(StrpTimeFormat, ParsesParts) {
	struct Case {
		const char *format;
		const char *text;
		const char *expected;
	};
	const Case cases[] = {
	    {"%Y-%m-%d", "2023-04-15", "2023-4-15 0:0:0.0 0"},
	    {"%Y-%m-%d", " \t 2023-04-15 \n ", "2023-4-15 0:0:0.0 0"},
	    {"%Y-%m-%d", "2023-4-5", "2023-4-5 0:0:0.0 0"},
	    {"%Y%m%d", "20231231", "2023-12-31 0:0:0.0 0"},
	    {"%Y %m", "2023   04", "2023-4-1 0:0:0.0 0"},
	    {"%Y  %m", "2023 04", "2023-4-1 0:0:0.0 0"},
	    {"%y", "68", "2068-1-1 0:0:0.0 0"},
	    {"%y", "69", "1969-1-1 0:0:0.0 0"},
	    {"%-y", "5", "2005-1-1 0:0:0.0 0"},
	    {"%I:%M %p", "12:30 AM", "1900-1-1 0:30:0.0 0"},
	    {"%I:%M %p", "12:30 PM", "1900-1-1 12:30:0.0 0"},
	    {"%I:%M %p", "01:00 pm", "1900-1-1 13:0:0.0 0"},
	    {"%p %I %p", "PM 3 am", "1900-1-1 3:0:0.0 0"},
	    {"%H:%M:%S.%f", "00:00:00.5", "1900-1-1 0:0:0.500000000 0"},
	    {"%S.%n", "01.123456789", "1900-1-1 0:0:1.123456789 0"},
	    {"%S.%g", "01.12", "1900-1-1 0:0:1.120000000 0"},
	    {"%Y %j", "2020 060", "2020-2-29 0:0:0.0 0"},
	    {"%Y %-j", "2021 1", "2021-1-1 0:0:0.0 0"},
	    {"%G-W%V-%u", "2021-W01-1", "2021-1-4 0:0:0.0 0"},
	    {"%G %V", "2020 53", "2020-12-28 0:0:0.0 0"},
	    {"%G", "2015", "2014-12-29 0:0:0.0 0"},
	    {"%V %u", "2 3", "1900-1-10 0:0:0.0 0"},
	    {"%Y %U %w", "2023 01 0", "2023-1-1 0:0:0.0 0"},
	    {"%Y %W %w", "2023 01 1", "2023-1-2 0:0:0.0 0"},
	    {"%Y %W %w", "2023 00 0", "2023-1-1 0:0:0.0 0"},
	    {"%Y %U", "2017 00", "2016-12-25 0:0:0.0 0"},
	    {"%d %j %Y", "05 100 2021", "2021-1-5 0:0:0.0 0"},
	    {"%j %Y %d", "100 2021 05", "2021-1-5 0:0:0.0 0"},
	    {"%G %Y", "2015 2016", "2016-1-1 0:0:0.0 0"},
	    {"%z", "+0530", "1900-1-1 0:0:0.0 19800"},
	    {"%z", "-03:30", "1900-1-1 0:0:0.0 -12600"},
	    {"%z", "+05:30:15", "1900-1-1 0:0:0.0 19815"},
	    {"%z", "+05", "1900-1-1 0:0:0.0 18000"},
	    {"%b %d %Y", "jAN 05 2000", "2000-1-5 0:0:0.0 0"},
	    {"%B %d", "February 28", "1900-2-28 0:0:0.0 0"},
	    {"%a %A %d", "Sun Monday 14", "1900-1-14 0:0:0.0 0"},
	    {"%c", "2021-04-10 01:02:03", "2021-4-10 1:2:3.0 0"},
	    {"100%% %Y", "100% 2020", "2020-1-1 0:0:0.0 0"},
	    {"%Y-%m-%d", "infinity", "special infinity"},
	    {"%Y-%m-%d", "  -INFINITY ", "special -infinity"},
	    {"%H", "Epoch", "special 1970-01-01"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(std::string(entry.format) + " on '" + entry.text + "'");
		EXPECT_EQ(ParseText(entry.format, entry.text), entry.expected);
	}
}

TEST(StrpTimeFormat, FailuresReportTheirPosition) {
	struct Case {
		const char *format;
		const char *text;
		const char *expected;
	};
	const Case cases[] = {
	    {"%Y-%m-%d", "2023-04-15x", "error at 10: Full specifier did not match: trailing characters"},
	    {"%Y-%m-%d", "  2023-04-15 x", "error at 11: Full specifier did not match: trailing characters"},
	    {"%Y-%m-%d", "2023-04", "error at 8: Literal does not match, expected -"},
	    {"%Y/%m", "2023-04", "error at 5: Literal does not match, expected /"},
	    {" %Y", "2023", "error at 0: Space does not match, expected  "},
	    {" %Y", " 2023", "error at 0: Space does not match, expected  "},
	    {"%Y %m", "202304", "error at 4: Space does not match, expected  "},
	    {"%d/%m/%Y", "4/15/2023", "error at 2: Month out of range, expected a value between 1 and 12"},
	    {"%d", "32", "error at 0: Day out of range, expected a value between 1 and 31"},
	    {"%d", "0", "error at 0: Day out of range, expected a value between 1 and 31"},
	    {"%H", "24", "error at 0: Hour out of range, expected a value between 0 and 23"},
	    {"%I", "13", "error at 0: Hour12 out of range, expected a value between 1 and 12"},
	    {"%M", "60", "error at 0: Minutes out of range, expected a value between 0 and 59"},
	    {"%S", "60", "error at 0: Seconds out of range, expected a value between 0 and 59"},
	    {"%w", "7", "error at 0: Weekday out of range, expected a value between 0 and 6"},
	    {"%Y %j", "2020 367", "error at 5: Year day out of range, expected a value between 1 and 366"},
	    {"%U", "54", "error at 0: Week out of range, expected a value between 0 and 53"},
	    {"%u", "0", "error at 0: ISO weekday offset out of range, expected a value between 1 and 7"},
	    {"%V", "54", "error at 0: ISO week offset out of range, expected a value between 1 and 53"},
	    {"%Y-%m", "2023-x", "error at 5: Expected a number"},
	    {"%Y-%m", "-2023", "error at 0: Expected a number"},
	    {"%H %p", "13 PM", "error at -: Invalid hour: 13 AM/PM, expected an hour within the range [0..12]"},
	    {"%p", "XM", "error at 0: Expected AM/PM"},
	    {"%Y %p", "2020 a", "error at 5: Expected AM/PM"},
	    {"%Y %V", "2020 10",
	     "error at 5: ISO week offsets are incompatible with non-ISO year specifiers. Use '%G' "
	     "instead"},
	    {"%U %U", "01 02", "error at 3: Multiple week offsets specified"},
	    {"%j %j", "001 002", "error at 4: Multiple year offsets specified"},
	    {"%U %j", "01 002", "error at 3: Multiple year offsets specified"},
	    {"%G %G", "2020 2021", "error at 5: Multiple ISO year offsets specified"},
	    {"%V %V", "01 02", "error at 3: Multiple ISO week offsets specified"},
	    {"%u %u", "1 2", "error at 2: Multiple ISO weekday offsets specified"},
	    {"%j %G", "001 2020", "error at 4: Incompatible ISO year offset specified"},
	    {"%U %V", "01 02", "error at 3: Incompatible ISO week offset specified"},
	    {"%b", "Jun", "1900-6-1 0:0:0.0 0"},
	    {"%b", "Juno", "error at 3: Full specifier did not match: trailing characters"},
	    {"%b", "Jum", "error at 0: Expected an abbreviated month name (Jan, Feb, Mar, etc..)"},
	    {"%B", "Jan", "error at 0: Expected a full month name (January, February, etc...)"},
	    {"%a", "Xyz", "error at 0: Expected an abbreviated day name (Mon, Tue, Wed, Thu, Fri, Sat, Sun)"},
	    {"%A", "Fri", "error at 0: Expected a full day name (Monday, Tuesday, etc...)"},
	    {"%z", "0530", "error at 0: Expected ±HH[MM] or -HH[:MM[:SS]]"},
	    {"%z", "+5", "error at 0: Expected ±HH[MM] or -HH[:MM[:SS]]"},
	    {"%Y %Z", "2020", "error at 4: Space does not match, expected  "},
	    {"%Y%Z", "2020 ", "error at 5: Empty Time Zone name"},
	    {"%Y%Z", "2020 !", "error at 5: Empty Time Zone name"},
	    {"%Y-%m-%d", "Infinityx", "error at 8: Special timestamp did not match: trailing characters"},
	    {"%Y-%m-%d", "epoch  1", "error at 7: Special timestamp did not match: trailing characters"},
	    // fewer than five characters are never special: the format decides
	    {"%Y-%m-%d", "inf", "error at 0: Expected a number"},
	    {"%S.%f", "01.1234567", "error at 9: Full specifier did not match: trailing characters"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(std::string(entry.format) + " on '" + entry.text + "'");
		EXPECT_EQ(ParseText(entry.format, entry.text), entry.expected);
	}
}

TEST(StrpTimeFormat, TimeZoneNames) {
	StrpTimeFormat format("%Y-%m-%d %H:%M %Z");
	StrpTimeFormat::ParseResult result;
	std::string text = "2020-01-01 10:00   Europe/Amsterdam ";
	ASSERT_TRUE(format.Parse(text.c_str(), text.size(), result));
	EXPECT_EQ(result.tz, "Europe/Amsterdam");
	// a reused result keeps its name when the next format has none
	StrpTimeFormat without_name("%Y");
	ASSERT_TRUE(without_name.Parse(string_t("1999"), result));
	EXPECT_EQ(result.tz, "Europe/Amsterdam");
	EXPECT_EQ(result.data[0], 1999);
}

TEST(StrpTimeFormat, StrictYearsNeedTwoDigits) {
	StrpTimeFormat format("%Y-%m-%d");
	StrpTimeFormat::ParseResult result;
	result.error_message = "kept";
	ASSERT_FALSE(format.Parse(string_t("5-01-01"), result, true));
	EXPECT_EQ(result.error_message, "kept");
	ASSERT_TRUE(format.Parse(string_t("5-01-01"), result, false));
	EXPECT_EQ(result.data[0], 5);
	EXPECT_TRUE(format.Parse(string_t("05-01-01"), result, true));
}

TEST(StrpTimeFormat, ConversionsOfParseResults) {
	StrpTimeFormat format("%Y-%m-%d %H:%M %z");
	timestamp_t timestamp;
	std::string error;
	ASSERT_TRUE(format.TryParseTimestamp(string_t("2020-01-01 10:00 +02"), timestamp, error));
	EXPECT_EQ(timestamp, Timestamp::FromDatetime(Date::FromDate(2020, 1, 1), Time::FromTime(8, 0, 0, 0)));
	// the offset may move the instant to another day
	ASSERT_TRUE(format.TryParseTimestamp(string_t("2020-01-01 01:00 +05:30"), timestamp, error));
	EXPECT_EQ(Timestamp::ToString(timestamp), "2019-12-31 19:30:00");

	StrpTimeFormat date_format("%Y-%m-%d");
	date_t date;
	EXPECT_FALSE(date_format.TryParseDate(string_t("2021-02-30"), date, error));
	error.clear();
	EXPECT_FALSE(date_format.TryParseDate(string_t("2021-02-30"), date, error));
	EXPECT_EQ(error, "");
	StrpTimeFormat::ParseResult result;
	ASSERT_TRUE(date_format.Parse(string_t("2021-02-30"), result));
	auto range_error = CaptureExpectedError([&] { result.ToDate(); });
	EXPECT_EQ(range_error.Type(), ExceptionType::CONVERSION);
	EXPECT_EQ(range_error.RawMessage(), "Date out of range: 2021-2-30");
	EXPECT_FALSE(result.TryToDate(date));
	EXPECT_FALSE(result.TryToTimestamp(timestamp));
	timestamp_ns_t nanos;
	EXPECT_FALSE(result.TryToTimestampNS(nanos));

	StrpTimeFormat time_format("%H:%M %z");
	dtime_t time;
	EXPECT_FALSE(time_format.TryParseTime(string_t("12:00 +01"), time, error));
	ASSERT_TRUE(time_format.TryParseTime(string_t("12:00 +00"), time, error));
	EXPECT_EQ(time, Time::FromTime(12, 0, 0, 0));
	ASSERT_TRUE(time_format.Parse(string_t("00:30 +01"), result));
	EXPECT_EQ(result.ToTime().micros, -int64_t(30) * 60 * 1000000);

	// nanoseconds round half up to microseconds
	StrpTimeFormat fraction("%S.%n");
	ASSERT_TRUE(fraction.Parse(string_t("00.000001500"), result));
	EXPECT_EQ(result.GetMicros(), 2);
	EXPECT_EQ(result.ToTimeNS(), 1500);
	ASSERT_TRUE(fraction.Parse(string_t("00.000001499"), result));
	EXPECT_EQ(result.GetMicros(), 1);
}

TEST(StrpTimeFormat, SpecialValuesConvertToTheirInstants) {
	StrpTimeFormat format("%d.%m.%Y");
	struct Case {
		const char *text;
		date_t date;
		timestamp_t timestamp;
		int64_t nanos;
	};
	const Case cases[] = {
	    {"infinity", date_t::infinity(), timestamp_t::infinity(), timestamp_t::infinity().value},
	    {" -Infinity", date_t::ninfinity(), timestamp_t::ninfinity(), timestamp_t::ninfinity().value},
	    {"EPOCH ", date_t(0), timestamp_t(0), 0},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.text);
		StrpTimeFormat::ParseResult result;
		ASSERT_TRUE(format.Parse(string_t(entry.text), result));
		EXPECT_EQ(result.ToDate(), entry.date);
		EXPECT_EQ(result.ToTimestamp(), entry.timestamp);
		EXPECT_EQ(result.ToTimestampNS().value, entry.nanos);
		date_t date;
		timestamp_t timestamp;
		timestamp_ns_t nanos;
		std::string error;
		EXPECT_TRUE(format.TryParseDate(string_t(entry.text), date, error));
		EXPECT_EQ(date, entry.date);
		EXPECT_TRUE(format.TryParseTimestamp(entry.text, strlen(entry.text), timestamp));
		EXPECT_EQ(timestamp, entry.timestamp);
		EXPECT_TRUE(format.TryParseTimestampNS(entry.text, strlen(entry.text), nanos));
		EXPECT_EQ(nanos.value, entry.nanos);
	}
}

TEST(StrpTimeFormat, NanosecondTimestampsStayInRange) {
	StrpTimeFormat format("%Y-%m-%d %H:%M:%S.%n");
	timestamp_ns_t nanos;
	std::string error;
	ASSERT_TRUE(format.TryParseTimestampNS(string_t("2262-04-11 23:47:16.854775806"), nanos, error));
	EXPECT_EQ(nanos.value, 9223372036854775806LL);
	// the largest value is infinity, not an instant
	EXPECT_FALSE(format.TryParseTimestampNS(string_t("2262-04-11 23:47:16.854775807"), nanos, error));
	EXPECT_FALSE(format.TryParseTimestampNS(string_t("2262-04-11 23:47:16.854775808"), nanos, error));
	EXPECT_FALSE(format.TryParseTimestampNS(string_t("3000-01-01 00:00:00.0"), nanos, error));
	StrpTimeFormat::ParseResult result;
	ASSERT_TRUE(format.Parse(string_t("3000-01-01 00:00:00.0"), result));
	auto error_data = CaptureExpectedError([&] { result.ToTimestampNS(); });
	EXPECT_EQ(error_data.RawMessage(), "Date out of nanosecond range: 3000-1-1");
	ASSERT_TRUE(format.Parse(string_t("2262-04-11 23:47:17.0"), result));
	auto overflow = CaptureExpectedError([&] { result.ToTimestampNS(); });
	EXPECT_EQ(overflow.RawMessage(), "Overflow exception in date/time -> timestamp_ns conversion");
}

TEST(StrpTimeFormat, ErrorTextsShowTheInputWithACaret) {
	StrpTimeFormat format("%d/%m/%Y");
	date_t date;
	std::string error;
	ASSERT_FALSE(format.TryParseDate(string_t("4/15/2023"), date, error));
	EXPECT_EQ(error, "Could not parse string \"4/15/2023\" according to format specifier \"%d/%m/%Y\"\n"
	                 "4/15/2023\n"
	                 "  ^\n"
	                 "Error: Month out of range, expected a value between 1 and 12");
	EXPECT_EQ(StrpTimeFormat::FormatStrpTimeError("abc", optional_idx()), "");
	EXPECT_EQ(StrpTimeFormat::FormatStrpTimeError("abc", optional_idx(0)), "abc\n^");
}

TEST(StrpTimeFormat, OneShotParses) {
	auto result = StrpTimeFormat::Parse("%Y-%m-%d", "2001-02-03");
	EXPECT_EQ(result.ToDate(), Date::FromDate(2001, 2, 3));
	auto bad_format = CaptureExpectedError([] { StrpTimeFormat::Parse("%Q", "2001"); });
	EXPECT_EQ(bad_format.Type(), ExceptionType::INVALID_INPUT);
	EXPECT_EQ(bad_format.RawMessage(),
	          "Failed to parse format specifier %Q: Unrecognized format for strftime/strptime: %Q");
	auto bad_text = CaptureExpectedError([] { StrpTimeFormat::Parse("%Y-%m-%d", "2001-02"); });
	EXPECT_EQ(bad_text.RawMessage(), "Failed to parse string \"2001-02\" with format specifier \"%Y-%m-%d\"");
	StrpTimeFormat::ParseResult parse_result;
	EXPECT_FALSE(StrpTimeFormat::TryParse("%Y-%m-%d", "2001-02", parse_result));
	EXPECT_TRUE(StrpTimeFormat::TryParse("%Y-%m-%d", "2001-02-03", parse_result));
	auto try_bad_format = CaptureExpectedError([&] { StrpTimeFormat::TryParse("", "2001", parse_result); });
	EXPECT_EQ(try_bad_format.RawMessage(), "Failed to parse format specifier : Empty format string");
}

TEST(StrpTimeFormat, CollectionsMatchPrefixesInTableOrder) {
	const string_t names[] = {string_t("Jun"), string_t("June"), string_t("Jul")};
	idx_t pos = 2;
	EXPECT_EQ(StrpTimeFormat::TryParseCollection("x JUNE", pos, 6, names, 3), 0);
	EXPECT_EQ(pos, 5u);
	pos = 0;
	EXPECT_EQ(StrpTimeFormat::TryParseCollection("Ju", pos, 2, names, 3), -1);
	EXPECT_EQ(pos, 0u);
}

} // namespace
} // namespace vellum
