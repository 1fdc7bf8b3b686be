#include "vellum/common/operator/comparison_operators.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace vellum {
namespace {

// Exactly one of <, = and > holds for every pair, and the or-equal forms agree with them.
template <class T>
void ExpectTotalOrder(const std::vector<T> &values) {
	for (idx_t i = 0; i < values.size(); i++) {
		for (idx_t j = 0; j < values.size(); j++) {
			SCOPED_TRACE("pair " + std::to_string(i) + ", " + std::to_string(j));
			auto &left = values[i];
			auto &right = values[j];
			bool less = LessThan::Operation(left, right);
			bool equal = Equals::Operation(left, right);
			bool greater = GreaterThan::Operation(left, right);
			EXPECT_EQ(int(less) + int(equal) + int(greater), 1);
			EXPECT_EQ(NotEquals::Operation(left, right), !equal);
			EXPECT_EQ(GreaterThanEquals::Operation(left, right), greater || equal);
			EXPECT_EQ(LessThanEquals::Operation(left, right), less || equal);
			// the sample lists are sorted ascending
			EXPECT_EQ(less, i < j && !equal);
		}
	}
}

template <class T>
void ExpectAll(T left, T right, bool equals, bool greater, bool greater_equals, bool less, bool less_equals) {
	EXPECT_EQ(Equals::Operation(left, right), equals);
	EXPECT_EQ(NotEquals::Operation(left, right), !equals);
	EXPECT_EQ(GreaterThan::Operation(left, right), greater);
	EXPECT_EQ(GreaterThanEquals::Operation(left, right), greater_equals);
	EXPECT_EQ(LessThan::Operation(left, right), less);
	EXPECT_EQ(LessThanEquals::Operation(left, right), less_equals);
}

template <class T>
void ExpectNanTruthTable() {
	const T nan = std::numeric_limits<T>::quiet_NaN();
	const T negative_nan = -std::numeric_limits<T>::quiet_NaN();
	const T infinity = std::numeric_limits<T>::infinity();
	{
		SCOPED_TRACE("NaN against NaN");
		ExpectAll<T>(nan, nan, true, false, true, false, true);
		ExpectAll<T>(nan, negative_nan, true, false, true, false, true);
	}
	{
		SCOPED_TRACE("NaN against a number");
		ExpectAll<T>(nan, infinity, false, true, true, false, false);
		ExpectAll<T>(nan, T(1), false, true, true, false, false);
	}
	{
		SCOPED_TRACE("a number against NaN");
		ExpectAll<T>(infinity, nan, false, false, false, true, true);
		ExpectAll<T>(T(1), nan, false, false, false, true, true);
	}
	{
		SCOPED_TRACE("signed zeros");
		ExpectAll<T>(T(-0.0), T(0.0), true, false, true, false, true);
	}
	ExpectTotalOrder<T>({-infinity, T(-1.5), T(0), T(2), infinity, nan});
}

TEST(ComparisonOperators, FloatingPointNanIsOneValueAboveEveryNumber) {
	{
		SCOPED_TRACE("float");
		ExpectNanTruthTable<float>();
	}
	{
		SCOPED_TRACE("double");
		ExpectNanTruthTable<double>();
	}
	// NaNs with another payload are the same value
	double payload_nan;
	uint64_t bits = 0x7FF0000000000123ULL;
	memcpy(&payload_nan, &bits, sizeof(bits));
	EXPECT_TRUE(Equals::Operation(payload_nan, std::numeric_limits<double>::quiet_NaN()));
}

TEST(ComparisonOperators, IntegersCompareInTheirOwnSignedness) {
	EXPECT_TRUE(GreaterThan::Operation<uint8_t>(200, 100));
	EXPECT_FALSE(GreaterThan::Operation<int8_t>(-56, 100));
	EXPECT_TRUE(GreaterThan::Operation<uint32_t>(4294967295u, 1));
	EXPECT_FALSE(GreaterThan::Operation<int32_t>(-1, 1));
	EXPECT_TRUE(GreaterThan::Operation<bool>(true, false));
	EXPECT_TRUE(GreaterThan::Operation<int8_t>(1, 0));
	ExpectTotalOrder<int64_t>({std::numeric_limits<int64_t>::min(), -1, 0, 7, std::numeric_limits<int64_t>::max()});
	ExpectTotalOrder<uint16_t>({0, 1, 65535});
}

TEST(ComparisonOperators, WideIntegersCompareUpperHalfFirst) {
	hugeint_t minus_one(-1);
	EXPECT_EQ(minus_one.upper, -1);
	EXPECT_TRUE(LessThan::Operation(minus_one, hugeint_t(0)));
	EXPECT_TRUE(GreaterThan::Operation(hugeint_t(0), minus_one));
	uhugeint_t two_to_64(1, 0);
	uhugeint_t below(0, std::numeric_limits<uint64_t>::max());
	EXPECT_TRUE(GreaterThan::Operation(two_to_64, below));
	ExpectTotalOrder<hugeint_t>({hugeint_t(std::numeric_limits<int64_t>::min(), 0), hugeint_t(-1, 5), minus_one,
	                             hugeint_t(0), hugeint_t(0, std::numeric_limits<uint64_t>::max()), hugeint_t(1, 0)});
	ExpectTotalOrder<uhugeint_t>(
	    {uhugeint_t(0), below, two_to_64, uhugeint_t(std::numeric_limits<uint64_t>::max(), 0)});
}

TEST(ComparisonOperators, StringsOrderByUnsignedBytesThenLength) {
	std::string empty;
	std::string zero_terminated("abc\0", 4);
	std::string high_byte("\xFF", 1);
	std::string long_a = "abcdefghijklmnopA";
	std::string long_b = "abcdefghijklmnopB";
	std::string short_a = "abcdefghijkA";
	std::string short_b = "abcdefghijkB";
	std::vector<std::string> sorted = {empty,  "a",    "ab",  "abc", zero_terminated, short_a, short_b,
	                                   long_a, long_b, "abd", "z",   high_byte};
	std::vector<string_t> strings;
	for (auto &str : sorted) {
		strings.emplace_back(str.data(), static_cast<uint32_t>(str.size()));
	}
	ExpectTotalOrder<string_t>(strings);

	EXPECT_TRUE(Equals::Operation(string_t(empty), string_t(empty)));
	EXPECT_FALSE(Equals::Operation(string_t(long_a), string_t(long_b)));
	EXPECT_FALSE(Equals::Operation(string_t(short_a), string_t(short_b)));
	// equal bytes at different addresses, and the same address
	std::string long_copy = long_a;
	EXPECT_TRUE(Equals::Operation(string_t(long_a), string_t(long_copy)));
	EXPECT_TRUE(Equals::Operation(string_t(long_a), string_t(long_a)));
	EXPECT_TRUE(string_t::StringComparisonOperators::GreaterThan(string_t(high_byte), string_t("Zebra")));
}

TEST(ComparisonOperators, IntervalsCompareNormalised) {
	auto make = [](int32_t months, int32_t days, int64_t micros) {
		interval_t interval;
		interval.months = months;
		interval.days = days;
		interval.micros = micros;
		return interval;
	};
	EXPECT_TRUE(Equals::Operation(make(1, 0, 0), make(0, 30, 0)));
	EXPECT_TRUE(Equals::Operation(make(0, 30, 0), make(0, 0, 2592000000000LL)));
	EXPECT_TRUE(GreaterThan::Operation(make(1, 0, 1), make(0, 30, 0)));
	EXPECT_TRUE(Equals::Operation(make(0, -1, 86400000000LL), make(0, 0, 0)));
	EXPECT_TRUE(LessThan::Operation(make(0, 0, -1), make(0, 0, 0)));
	// remainders are not borrowed from the next larger unit
	EXPECT_TRUE(GreaterThan::Operation(make(1, -1, 0), make(0, 29, 0)));
	EXPECT_TRUE(GreaterThan::Operation(make(0, 1, -1), make(0, 0, 86399999999LL)));
	EXPECT_TRUE(GreaterThanEquals::Operation(make(0, 30, 0), make(1, 0, 0)));
	ExpectTotalOrder<interval_t>({make(-1, 0, 0), make(0, 0, -1), make(0, 0, 0), make(0, 0, 86399999999LL),
	                              make(0, 29, 0), make(1, 0, 0), make(1, 0, 1), make(12, 0, 0)});
}

} // namespace
} // namespace vellum
