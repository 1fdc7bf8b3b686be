#include "vellum/common/types/date.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/function/scalar/strftime_format.hpp"

#include "../helpers/error_capture.hpp"
#include "arithmetic_test_helpers.hpp"

#include <gtest/gtest.h>

// Formatting dates and timestamps with parsed formats.

namespace vellum {
namespace {

using arithmetic_test::Layout;
using arithmetic_test::MakeVector;

StrfTimeFormat Formatting(const std::string &text) {
	StrfTimeFormat format;
	auto error = StrTimeFormat::ParseFormatSpecifier(text, format);
	EXPECT_EQ(error, "") << text;
	return format;
}

//! The text of the parts with a format; checks that GetLength agrees with what is written.
std::string FormatParts(const std::string &text, int32_t year, int32_t month, int32_t day, int32_t hour = 0,
                        int32_t minute = 0, int32_t second = 0, int32_t nanos = 0, int32_t offset = 0,
                        const char *tz_name = nullptr) {
	auto format = Formatting(text);
	int32_t parts[8] = {year, month, day, hour, minute, second, nanos, offset};
	auto date = Date::FromDate(year, month, day);
	auto length = format.GetLength(date, parts, tz_name);
	std::string result(length + 4, '#');
	format.FormatStringNS(date, parts, tz_name, &result[0]);
	// exactly GetLength bytes were written
	EXPECT_EQ(result.substr(length), "####") << text;
	return result.substr(0, length);
}

TEST(StrfTimeFormat, FormatsParts) {
	struct Case {
		std::string format;
		int32_t year, month, day, hour, minute, second, nanos, offset;
		const char *tz_name;
		std::string expected;
	};
	const Case cases[] = {
	    {"%Y-%m-%d %H:%M:%S", 1992, 1, 1, 8, 38, 40, 0, 0, nullptr, "1992-01-01 08:38:40"},
	    {"%a, %-d %B %Y", 1992, 1, 1, 0, 0, 0, 0, 0, nullptr, "Wed, 1 January 1992"},
	    {"%A %b %h", 2024, 9, 15, 0, 0, 0, 0, 0, nullptr, "Sunday Sep Sep"},
	    {"%Y", 5, 1, 1, 0, 0, 0, 0, 0, nullptr, "0005"},
	    {"%Y", -5, 1, 1, 0, 0, 0, 0, 0, nullptr, "-5"},
	    {"%Y", 12345, 1, 1, 0, 0, 0, 0, 0, nullptr, "12345"},
	    {"%Y|%y|%-y", 2004, 1, 1, 0, 0, 0, 0, 0, nullptr, "2004|04|4"},
	    {"%y|%-y", -1, 1, 1, 0, 0, 0, 0, 0, nullptr, "01|1"},
	    {"%I %p", 1, 1, 1, 0, 0, 0, 0, 0, nullptr, "12 AM"},
	    {"%I %p", 1, 1, 1, 12, 0, 0, 0, 0, nullptr, "12 PM"},
	    {"%I %p", 1, 1, 1, 13, 0, 0, 0, 0, nullptr, "01 PM"},
	    {"%-I|%-I", 1, 1, 1, 9, 0, 0, 0, 0, nullptr, "9|9"},
	    {"%-I", 1, 1, 1, 22, 0, 0, 0, 0, nullptr, "10"},
	    {"%-m/%-d %-H:%-M:%-S", 2000, 3, 4, 5, 6, 7, 0, 0, nullptr, "3/4 5:6:7"},
	    {"%-m/%-d %-H:%-M:%-S", 2000, 12, 31, 23, 59, 58, 0, 0, nullptr, "12/31 23:59:58"},
	    {"%z", 2000, 1, 1, 0, 0, 0, 0, 0, nullptr, "+00"},
	    {"%z", 2000, 1, 1, 0, 0, 0, 0, 3600, nullptr, "+01"},
	    {"%z", 2000, 1, 1, 0, 0, 0, 0, -5400, nullptr, "-01:30"},
	    {"%z", 2000, 1, 1, 0, 0, 0, 0, 3660, nullptr, "+01:01"},
	    {"%z", 2000, 1, 1, 0, 0, 0, 0, 3601, nullptr, "+01:00:01"},
	    {"%z", 2000, 1, 1, 0, 0, 0, 0, -45, nullptr, "-00:00:45"},
	    {"[%Z]", 2000, 1, 1, 0, 0, 0, 0, 0, nullptr, "[]"},
	    {"[%Z]", 2000, 1, 1, 0, 0, 0, 0, 0, "UTC", "[UTC]"},
	    {"%f|%g|%n", 2000, 1, 1, 0, 0, 0, 1500, 0, nullptr, "000001|000|000001500"},
	    {"%n!", 2000, 1, 1, 0, 0, 0, 1500, 0, nullptr, "000001500!"},
	    {"%f", 2000, 1, 1, 0, 0, 0, 1999, 0, nullptr, "000001"},
	    {"%f|%g|%n", 2000, 1, 1, 0, 0, 0, 999999999, 0, nullptr, "999999|999|999999999"},
	    {"%w %u", 2023, 1, 1, 0, 0, 0, 0, 0, nullptr, "0 7"},
	    {"%U %W", 2023, 1, 1, 0, 0, 0, 0, 0, nullptr, "01 00"},
	    {"%G %V", 2021, 1, 1, 0, 0, 0, 0, 0, nullptr, "2020 53"},
	    {"%j %-j", 2020, 12, 31, 0, 0, 0, 0, 0, nullptr, "366 366"},
	    {"%j %-j", 2021, 1, 5, 0, 0, 0, 0, 0, nullptr, "005 5"},
	    {"%j %-j", 2021, 4, 10, 0, 0, 0, 0, 0, nullptr, "100 100"},
	    {"%c", 2021, 4, 10, 1, 2, 3, 0, 0, nullptr, "2021-04-10 01:02:03"},
	    {"%x %X %T", 2021, 4, 10, 1, 2, 3, 0, 0, nullptr, "2021-04-10 01:02:03 01:02:03"},
	    {"100%% %%Y", 2021, 4, 10, 0, 0, 0, 0, 0, nullptr, "100% %Y"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.format + " " + entry.expected);
		EXPECT_EQ(FormatParts(entry.format, entry.year, entry.month, entry.day, entry.hour, entry.minute, entry.second,
		                      entry.nanos, entry.offset, entry.tz_name),
		          entry.expected);
	}
}

TEST(StrfTimeFormat, FixedWidthFormatsHaveTheConstantLength) {
	auto format = Formatting("%d.%m.%y %H:%M:%S.%f %a");
	ASSERT_TRUE(format.var_length_specifiers.empty());
	EXPECT_EQ(format.GetLength(Date::FromDate(1, 1, 1), dtime_t(0), 0, nullptr), format.constant_size);
	EXPECT_EQ(format.constant_size, std::string("01.01.01 00:00:00.000000 Mon").size());
}

TEST(StrfTimeFormat, MicrosecondPartsAreRestored) {
	auto format = Formatting("%S.%f");
	int32_t parts[8] = {2000, 1, 1, 0, 0, 7, 123456, 0};
	auto date = Date::FromDate(2000, 1, 1);
	std::string text(format.constant_size, ' ');
	format.FormatString(date, parts, nullptr, &text[0]);
	EXPECT_EQ(text, "07.123456");
	EXPECT_EQ(parts[6], 123456);

	std::string from_time(format.constant_size, ' ');
	format.FormatString(date, Time::FromTime(1, 2, 3, 45), &from_time[0]);
	EXPECT_EQ(from_time, "03.000045");
}

TEST(StrfTimeFormat, ConvertsVectorsOfEveryLayout) {
	auto format = Formatting("%Y/%m/%d %H:%M");
	vector<Value> dates{Value::DATE(1992, 3, 4), Value(LogicalType::DATE), Value::DATE(date_t::infinity()),
	                    Value::DATE(date_t::ninfinity())};
	const char *expected_dates[] = {"1992/03/04 00:00", nullptr, "infinity", "-infinity"};
	for (auto layout : {Layout::FLAT, Layout::DICTIONARY}) {
		auto input = MakeVector(LogicalType::DATE, dates, layout);
		Vector result(LogicalType::VARCHAR);
		format.ConvertDateVector(input, result, dates.size());
		EXPECT_EQ(result.GetVectorType(), VectorType::FLAT_VECTOR);
		for (idx_t row = 0; row < dates.size(); row++) {
			if (!expected_dates[row]) {
				EXPECT_TRUE(result.GetValue(row).IsNull());
			} else {
				EXPECT_EQ(result.GetValue(row).ToString(), expected_dates[row]) << row;
			}
		}
	}
	auto constant = MakeVector(LogicalType::DATE, {Value::DATE(2001, 2, 3)}, Layout::CONSTANT);
	Vector constant_result(LogicalType::VARCHAR);
	format.ConvertDateVector(constant, constant_result, 10);
	EXPECT_EQ(constant_result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(constant_result.GetValue(0).ToString(), "2001/02/03 00:00");
	auto null_constant = MakeVector(LogicalType::DATE, {Value(LogicalType::DATE)}, Layout::CONSTANT);
	format.ConvertDateVector(null_constant, constant_result, 10);
	EXPECT_TRUE(ConstantVector::IsNull(constant_result));

	auto timestamp = Timestamp::FromDatetime(Date::FromDate(2020, 2, 29), Time::FromTime(23, 59, 1, 999999));
	vector<Value> timestamps{Value::TIMESTAMP(timestamp), Value::TIMESTAMP(timestamp_t::ninfinity()),
	                         Value(LogicalType::TIMESTAMP)};
	auto seconds = Formatting("%Y-%m-%dT%H:%M:%S.%f %z%Z");
	auto timestamp_input = MakeVector(LogicalType::TIMESTAMP, timestamps, Layout::FLAT);
	Vector timestamp_result(LogicalType::VARCHAR);
	seconds.ConvertTimestampVector(timestamp_input, timestamp_result, 3);
	EXPECT_EQ(timestamp_result.GetValue(0).ToString(), "2020-02-29T23:59:01.999999 +00");
	EXPECT_EQ(timestamp_result.GetValue(1).ToString(), "-infinity");
	EXPECT_TRUE(timestamp_result.GetValue(2).IsNull());

	auto nanos = Formatting("%H:%M:%S.%n");
	timestamp_ns_t value(int64_t(86400) * 1000000000LL + 1500);
	auto ns_input = MakeVector(LogicalType::TIMESTAMP_NS, {Value::TIMESTAMPNS(value)}, Layout::DICTIONARY);
	Vector ns_result(LogicalType::VARCHAR);
	nanos.ConvertTimestampNSVector(ns_input, ns_result, 1);
	EXPECT_EQ(ns_result.GetValue(0).ToString(), "00:00:00.000001500");
}

TEST(StrfTimeFormat, OneShotFormat) {
	auto timestamp = Timestamp::FromDatetime(Date::FromDate(1992, 1, 1), Time::FromTime(8, 38, 40, 0));
	EXPECT_EQ(StrfTimeFormat::Format(timestamp, "%A %d %B %Y, %I:%M %p"), "Wednesday 01 January 1992, 08:38 AM");
	auto error = CaptureExpectedError([&] { StrfTimeFormat::Format(timestamp, "%Q"); });
	EXPECT_EQ(error.Type(), ExceptionType::INVALID_INPUT);
	EXPECT_EQ(error.RawMessage(), "Failed to parse format specifier %Q: Unrecognized format for strftime/strptime: %Q");
}

} // namespace
} // namespace vellum
