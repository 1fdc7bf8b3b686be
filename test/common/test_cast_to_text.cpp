#include "vellum/common/operator/string_cast.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/vector.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace vellum;

namespace {

class CastToText : public ::testing::Test {
protected:
	template <class T>
	std::string Text(T value) {
		auto text = StringCast::Operation<T>(value, result);
		// A finished string_t keeps its first bytes in the prefix or zero-fills its tail.
		EXPECT_TRUE(text == string_t(text.GetString()));
		return text.GetString();
	}

	Vector result{LogicalType(LogicalTypeId::VARCHAR)};
};

constexpr int64_t MICROS_PER_SECOND = 1000000;
constexpr int64_t MICROS_PER_DAY = 86400LL * MICROS_PER_SECOND;

} // namespace

TEST_F(CastToText, IntegersPrintTheirDigits) {
	EXPECT_EQ(Text<int8_t>(-128), "-128");
	EXPECT_EQ(Text<int8_t>(127), "127");
	EXPECT_EQ(Text<int8_t>(0), "0");
	EXPECT_EQ(Text<int16_t>(-32768), "-32768");
	EXPECT_EQ(Text<int32_t>(-2147483647 - 1), "-2147483648");
	EXPECT_EQ(Text<int32_t>(100), "100");
	EXPECT_EQ(Text<int64_t>(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
	EXPECT_EQ(Text<int64_t>(std::numeric_limits<int64_t>::max()), "9223372036854775807");
	EXPECT_EQ(Text<uint8_t>(255), "255");
	EXPECT_EQ(Text<uint16_t>(65535), "65535");
	EXPECT_EQ(Text<uint32_t>(4294967295u), "4294967295");
	EXPECT_EQ(Text<uint64_t>(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
	EXPECT_EQ(Text<uint64_t>(10000), "10000");
	EXPECT_EQ(Text<uint64_t>(9999), "9999");
	EXPECT_EQ(Text<bool>(true), "true");
	EXPECT_EQ(Text<bool>(false), "false");
}

TEST_F(CastToText, HundredTwentyEightBitIntegers) {
	EXPECT_EQ(Text<hugeint_t>(hugeint_t(std::numeric_limits<int64_t>::min(), 0)),
	          "-170141183460469231731687303715884105728");
	EXPECT_EQ(Text<hugeint_t>(hugeint_t(std::numeric_limits<int64_t>::max(), std::numeric_limits<uint64_t>::max())),
	          "170141183460469231731687303715884105727");
	EXPECT_EQ(Text<hugeint_t>(hugeint_t(-1)), "-1");
	EXPECT_EQ(Text<hugeint_t>(hugeint_t(0)), "0");
	EXPECT_EQ(Text<hugeint_t>(hugeint_t(1, 0)), "18446744073709551616");
	EXPECT_EQ(Text<hugeint_t>(hugeint_t(-1, 0)), "-18446744073709551616");
	EXPECT_EQ(Text<hugeint_t>(hugeint_t(std::numeric_limits<int64_t>::min())), "-9223372036854775808");
	EXPECT_EQ(Text<hugeint_t>(Hugeint::POWERS_OF_TEN[38]), "100000000000000000000000000000000000000");
	EXPECT_EQ(Text<uhugeint_t>(uhugeint_t(std::numeric_limits<uint64_t>::max(), std::numeric_limits<uint64_t>::max())),
	          "340282366920938463463374607431768211455");
	EXPECT_EQ(Text<uhugeint_t>(uhugeint_t(0)), "0");
}

TEST_F(CastToText, FloatingPointUsesTheShortestRoundTripText) {
	struct DoubleCase {
		double value;
		const char *text;
	};
	std::vector<DoubleCase> cases = {
	    {1e16, "1e+16"},
	    {1e15, "1000000000000000.0"},
	    {0.0001, "0.0001"},
	    {0.00001, "1e-05"},
	    {42.0, "42.0"},
	    {0.0, "0.0"},
	    {-0.0, "-0.0"},
	    {1.5e-5, "1.5e-05"},
	    {1e100, "1e+100"},
	    {0.000123, "0.000123"},
	    {1234.5, "1234.5"},
	    {-2.25, "-2.25"},
	    {std::numeric_limits<double>::infinity(), "inf"},
	    {-std::numeric_limits<double>::infinity(), "-inf"},
	    {std::nan(""), "nan"},
	    {-std::nan(""), "-nan"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		EXPECT_EQ(Text<double>(test_case.value), test_case.text);
	}
	// FLOAT values get the shortest text of single precision.
	EXPECT_EQ(Text<float>(0.1f), "0.1");
	EXPECT_EQ(Text<float>(42.0f), "42.0");
	EXPECT_EQ(Text<float>(1e16f), "1e+16");
	EXPECT_EQ(Text<float>(-std::numeric_limits<float>::infinity()), "-inf");
}

TEST_F(CastToText, Dates) {
	EXPECT_EQ(Text<date_t>(date_t(0)), "1970-01-01");
	EXPECT_EQ(Text<date_t>(date_t(-719162)), "0001-01-01");
	EXPECT_EQ(Text<date_t>(date_t(-719163)), "0001-12-31 (BC)");
	EXPECT_EQ(Text<date_t>(date_t(-1)), "1969-12-31");
	EXPECT_EQ(Text<date_t>(date_t(2932897)), "10000-01-01");
	EXPECT_EQ(Text<date_t>(date_t(2147483646)), "5881580-07-10");
	EXPECT_EQ(Text<date_t>(Date::FromDate(-5877640, 1, 1)), "5877641-01-01 (BC)");
	EXPECT_EQ(Text<date_t>(Date::FromDate(-999, 7, 4)), "1000-07-04 (BC)");
	EXPECT_EQ(Text<date_t>(date_t::infinity()), "infinity");
	EXPECT_EQ(Text<date_t>(date_t::ninfinity()), "-infinity");
}

TEST_F(CastToText, TimesDropTrailingFractionZeros) {
	const int64_t noon = 12 * 3600 * MICROS_PER_SECOND;
	EXPECT_EQ(Text<dtime_t>(dtime_t(noon + 500000)), "12:00:00.5");
	EXPECT_EQ(Text<dtime_t>(dtime_t(noon + 120)), "12:00:00.00012");
	EXPECT_EQ(Text<dtime_t>(dtime_t(noon + MICROS_PER_SECOND)), "12:00:01");
	EXPECT_EQ(Text<dtime_t>(dtime_t(1)), "00:00:00.000001");
	EXPECT_EQ(Text<dtime_t>(dtime_t(MICROS_PER_DAY)), "24:00:00");
	EXPECT_EQ(Text<dtime_ns_t>(dtime_ns_t(noon * 1000 + 1)), "12:00:00.000000001");
	EXPECT_EQ(Text<dtime_ns_t>(dtime_ns_t(noon * 1000 + 500000000)), "12:00:00.5");
	EXPECT_EQ(Text<dtime_ns_t>(dtime_ns_t(0)), "00:00:00");
}

TEST_F(CastToText, TimeWithTimeZoneOffsets) {
	const dtime_t time(12 * 3600 * MICROS_PER_SECOND);
	struct OffsetCase {
		int32_t offset;
		const char *text;
	};
	std::vector<OffsetCase> cases = {
	    {0, "12:00:00+00"},
	    {-19800, "12:00:00-05:30"},
	    {19800, "12:00:00+05:30"},
	    {7200, "12:00:00+02"},
	    {19815, "12:00:00+05:30:15"},
	    // Seconds always follow a minutes group, so the text reads back as the same offset.
	    {18015, "12:00:00+05:00:15"},
	    {57599, "12:00:00+15:59:59"},
	    {-57599, "12:00:00-15:59:59"},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		auto text = StringCastTZ::Operation<dtime_tz_t>(dtime_tz_t(time, test_case.offset), result);
		EXPECT_EQ(text.GetString(), test_case.text);
		EXPECT_EQ(Text<dtime_tz_t>(dtime_tz_t(time, test_case.offset)), test_case.text);
	}
}

TEST_F(CastToText, Timestamps) {
	EXPECT_EQ(Text<timestamp_t>(timestamp_t(0)), "1970-01-01 00:00:00");
	EXPECT_EQ(Text<timestamp_t>(timestamp_t(-1)), "1969-12-31 23:59:59.999999");
	EXPECT_EQ(Text<timestamp_t>(timestamp_t::infinity()), "infinity");
	EXPECT_EQ(Text<timestamp_t>(timestamp_t::ninfinity()), "-infinity");
	// 0044-03-15 (BC), that is the year -43, at noon.
	timestamp_t bc_noon(static_cast<int64_t>(Date::FromDate(-43, 3, 15).days) * MICROS_PER_DAY +
	                    12 * 3600 * MICROS_PER_SECOND);
	EXPECT_EQ(Text<timestamp_t>(bc_noon), "0044-03-15 (BC) 12:00:00");

	// 2020-01-01 is day 18262.
	timestamp_t new_year(18262LL * MICROS_PER_DAY);
	EXPECT_EQ(StringCastTZ::Operation<timestamp_t>(new_year, result).GetString(), "2020-01-01 00:00:00+00");
	EXPECT_EQ(StringCastTZ::Operation<timestamp_t>(timestamp_t::infinity(), result).GetString(), "infinity");

	EXPECT_EQ(Text<timestamp_ns_t>(timestamp_ns_t(1)), "1970-01-01 00:00:00.000000001");
	EXPECT_EQ(Text<timestamp_ns_t>(timestamp_ns_t(1500000000)), "1970-01-01 00:00:01.5");
	EXPECT_EQ(CastFromTimestampNS::Operation<timestamp_ns_t>(timestamp_ns_t(-1), result).GetString(),
	          "1969-12-31 23:59:59.999999999");
	EXPECT_EQ(CastFromTimestampMS::Operation<timestamp_t>(timestamp_t(1500), result).GetString(),
	          "1970-01-01 00:00:01.5");
	EXPECT_EQ(CastFromTimestampSec::Operation<timestamp_t>(timestamp_t(86400), result).GetString(),
	          "1970-01-02 00:00:00");
	EXPECT_EQ(CastFromTimestampMS::Operation<timestamp_t>(timestamp_t::ninfinity(), result).GetString(), "-infinity");
}

TEST_F(CastToText, IntervalsStringsAndPointers) {
	interval_t interval{14, 3, 4 * 3600 * MICROS_PER_SECOND + 5 * 60 * MICROS_PER_SECOND + 6789000};
	EXPECT_EQ(Text<interval_t>(interval), "1 year 2 months 3 days 04:05:06.789");
	EXPECT_EQ(Text<interval_t>(interval_t{0, 0, 0}), "00:00:00");

	std::string long_text = "a text longer than twelve bytes, with 'quotes' and \\ backslashes";
	EXPECT_EQ(Text<string_t>(string_t(long_text)), long_text);
	EXPECT_EQ(Text<string_t>(string_t("short")), "short");

	EXPECT_EQ(CastFromPointer::Operation<uint64_t>(255, result).GetString(), "0xff");
	EXPECT_EQ(CastFromPointer::Operation<uint64_t>(0, result).GetString(), "0x0");
}

TEST(ConvertToStringTest, GivesTheVarcharText) {
	EXPECT_EQ(ConvertToString::Operation<int32_t>(-5), "-5");
	EXPECT_EQ(ConvertToString::Operation<double>(0.5), "0.5");
	EXPECT_EQ(ConvertToString::Operation<bool>(true), "true");
	EXPECT_EQ(ConvertToString::Operation<date_t>(date_t(0)), "1970-01-01");
	EXPECT_EQ(ConvertToString::Operation<timestamp_t>(timestamp_t::infinity()), "infinity");
	EXPECT_EQ(ConvertToString::Operation<hugeint_t>(hugeint_t(-42)), "-42");
	EXPECT_EQ(ConvertToString::Operation<string_t>(string_t("as is ")), "as is ");
}
