#include "vellum/common/types/date.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/scalar/strftime_format.hpp"

#include <gtest/gtest.h>

// A value formatted with a format and parsed back with the same format is the value again,
// for every format that holds enough of the value, up to the edges of each type.

namespace vellum {
namespace {

struct Formats {
	explicit Formats(const std::string &text) : text(text) {
		EXPECT_EQ(StrTimeFormat::ParseFormatSpecifier(text, formatting), "") << text;
		EXPECT_EQ(StrTimeFormat::ParseFormatSpecifier(text, parsing), "") << text;
	}
	std::string text;
	StrfTimeFormat formatting;
	StrpTimeFormat parsing;
};

date_t MakeDate(int32_t year, int32_t month, int32_t day) {
	return Date::FromDate(year, month, day);
}

timestamp_t MakeTimestamp(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                          int32_t micros) {
	return Timestamp::FromDatetime(MakeDate(year, month, day), Time::FromTime(hour, minute, second, micros));
}

TEST(TimeFormatRoundTrip, Dates) {
	// formats, and the first and last year each can carry
	struct FormatCase {
		const char *text;
		int32_t first_year;
		int32_t last_year;
	};
	const FormatCase formats[] = {
	    {"%Y-%m-%d", 0, 9999},       {"%d/%m/%Y", 0, 9999},       {"%Y%m%d", 0, 9999},      {"%-d.%-m.%Y", 0, 9999},
	    {"%A, %B %-d, %Y", 0, 9999}, {"%a %b %d %Y", 0, 9999},    {"%x", 0, 9999},          {"%Y-%j", 0, 9999},
	    {"%Y-%-j", 0, 9999},         {"%Y %U %w", 0, 9999},       {"%Y %W %a %w", 0, 9999}, {"%G-W%V-%u", 1, 9998},
	    {"%y-%m-%d", 1969, 2068},    {"%-m/%-d/%-y", 1969, 2068},
	};
	const date_t dates[] = {
	    MakeDate(0, 1, 1),      MakeDate(1, 1, 1),      MakeDate(1900, 2, 28), MakeDate(1900, 3, 1),
	    MakeDate(1969, 1, 1),   MakeDate(1969, 12, 31), MakeDate(1970, 1, 1),  MakeDate(1999, 12, 31),
	    MakeDate(2000, 2, 29),  MakeDate(2020, 12, 31), MakeDate(2021, 1, 3),  MakeDate(2023, 1, 1),
	    MakeDate(2068, 12, 31), MakeDate(2024, 12, 30), MakeDate(9998, 6, 15), MakeDate(9999, 12, 31),
	};
	for (auto &format_case : formats) {
		Formats format(format_case.text);
		for (auto date : dates) {
			auto year = Date::ExtractYear(date);
			if (year < format_case.first_year || year > format_case.last_year) {
				continue;
			}
			std::string text(format.formatting.GetLength(date, dtime_t(0), 0, nullptr), ' ');
			format.formatting.FormatString(date, dtime_t(0), &text[0]);
			SCOPED_TRACE(std::string(format_case.text) + ": " + Date::ToString(date) + " as '" + text + "'");
			date_t parsed;
			std::string error;
			ASSERT_TRUE(format.parsing.TryParseDate(string_t(text), parsed, error)) << error;
			EXPECT_EQ(parsed, date);
		}
	}
}

TEST(TimeFormatRoundTrip, Timestamps) {
	const char *formats[] = {
	    "%Y-%m-%d %H:%M:%S.%f",    "%c.%f",
	    "%Y-%m-%dT%H:%M:%S.%f%z",  "%d/%m/%Y %I:%M:%S.%f %p",
	    "%Y%m%d%H%M%S%f",          "%Y-%m-%d %-H:%-M:%-S.%f",
	    "%-I.%-M.%-S.%f %p %j %Y", "%Y-%m-%d %H:%M:%S.%n",
	};
	const timestamp_t timestamps[] = {
	    MakeTimestamp(0, 1, 1, 0, 0, 0, 0),
	    MakeTimestamp(1, 1, 1, 12, 0, 0, 1),
	    MakeTimestamp(1969, 12, 31, 23, 59, 59, 999999),
	    timestamp_t(0),
	    MakeTimestamp(1970, 1, 1, 0, 0, 0, 1),
	    MakeTimestamp(2000, 2, 29, 11, 59, 59, 500000),
	    MakeTimestamp(2000, 2, 29, 12, 0, 0, 0),
	    MakeTimestamp(2024, 7, 4, 13, 5, 9, 10),
	    MakeTimestamp(9999, 12, 31, 23, 59, 59, 999999),
	};
	for (auto format_text : formats) {
		Formats format(format_text);
		Vector texts(LogicalType::VARCHAR);
		for (auto timestamp : timestamps) {
			auto text = format.formatting.ConvertTimestampValue(timestamp, texts);
			SCOPED_TRACE(std::string(format_text) + ": " + Timestamp::ToString(timestamp) + " as '" + text.GetString() +
			             "'");
			timestamp_t parsed;
			std::string error;
			ASSERT_TRUE(format.parsing.TryParseTimestamp(text, parsed, error)) << error;
			EXPECT_EQ(parsed, timestamp);
		}
	}
}

TEST(TimeFormatRoundTrip, NanosecondTimestamps) {
	const char *formats[] = {"%Y-%m-%d %H:%M:%S.%n", "%Y%m%d %H%M%S %n", "%d.%m.%Y %I:%M:%S.%n %p"};
	const int64_t values[] = {
	    -9223286400000000000LL + 1, // near the lower end of the range
	    -1,
	    0,
	    1,
	    1500,
	    1700000000123456789LL,
	    9223372036854775806LL, // the last instant before infinity
	};
	for (auto format_text : formats) {
		Formats format(format_text);
		Vector texts(LogicalType::VARCHAR);
		for (auto value : values) {
			timestamp_ns_t timestamp(value);
			auto text = format.formatting.ConvertTimestampValue(timestamp, texts);
			SCOPED_TRACE(std::string(format_text) + ": " + std::to_string(value) + " as '" + text.GetString() + "'");
			timestamp_ns_t parsed;
			std::string error;
			ASSERT_TRUE(format.parsing.TryParseTimestampNS(text, parsed, error)) << error;
			EXPECT_EQ(parsed.value, value);
		}
	}
}

TEST(TimeFormatRoundTrip, TimesOfDay) {
	struct Case {
		const char *format;
		bool whole_seconds;
	};
	const Case formats[] = {{"%H:%M:%S.%f", false}, {"%T.%f", false}, {"%I:%M:%S %p", true}, {"%-H:%-M:%-S", true}};
	const dtime_t times[] = {Time::FromTime(0, 0, 0, 0),        Time::FromTime(0, 0, 0, 1),
	                         Time::FromTime(11, 59, 59, 0),     Time::FromTime(12, 0, 0, 0),
	                         Time::FromTime(12, 30, 1, 250000), Time::FromTime(23, 59, 59, 999999)};
	for (auto &format_case : formats) {
		Formats format(format_case.format);
		for (auto time : times) {
			if (format_case.whole_seconds && time.micros % 1000000 != 0) {
				continue;
			}
			std::string text(format.formatting.GetLength(date_t(0), time, 0, nullptr), ' ');
			format.formatting.FormatString(date_t(0), time, &text[0]);
			SCOPED_TRACE(std::string(format_case.format) + ": " + Time::ToString(time) + " as '" + text + "'");
			dtime_t parsed;
			std::string error;
			ASSERT_TRUE(format.parsing.TryParseTime(string_t(text), parsed, error)) << error;
			EXPECT_EQ(parsed, time);
		}
	}
}

TEST(TimeFormatRoundTrip, InfinitiesComeBack) {
	Formats format("%Y-%m-%d %H:%M:%S");
	Vector texts(LogicalType::VARCHAR);
	for (auto timestamp : {timestamp_t::infinity(), timestamp_t::ninfinity()}) {
		auto text = format.formatting.ConvertTimestampValue(timestamp, texts);
		timestamp_t parsed;
		std::string error;
		ASSERT_TRUE(format.parsing.TryParseTimestamp(text, parsed, error)) << text.GetString();
		EXPECT_EQ(parsed, timestamp);
	}
}

} // namespace
} // namespace vellum
