#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/execution/is_distinct_from/distinct_operators.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace vellum {
namespace {

struct Verdicts {
	bool distinct;
	bool not_distinct;
	bool greater;
	bool greater_nulls_first;
};

template <class T>
Verdicts Evaluate(const T &left, const T &right, bool left_null, bool right_null) {
	return {DistinctFrom::Operation<T>(left, right, left_null, right_null),
	        NotDistinctFrom::Operation<T>(left, right, left_null, right_null),
	        DistinctGreaterThan::Operation<T>(left, right, left_null, right_null),
	        DistinctGreaterThanNullsFirst::Operation<T>(left, right, left_null, right_null)};
}

//! Two valid values: distinct or not, and whether left is the greater; both orderings agree.
template <class T>
void ExpectOrder(const T &left, const T &right, bool distinct, bool greater) {
	auto verdicts = Evaluate<T>(left, right, false, false);
	EXPECT_EQ(verdicts.distinct, distinct);
	EXPECT_EQ(verdicts.not_distinct, !distinct);
	EXPECT_EQ(verdicts.greater, greater);
	EXPECT_EQ(verdicts.greater_nulls_first, greater);
}

TEST(DistinctOperators, NullFlagsDecideAlone) {
	struct Case {
		bool left_null;
		bool right_null;
		Verdicts expected;
	};
	// The slots of NULL rows hold the same bits as the other side: only the flags count.
	const Case cases[] = {
	    {true, true, {false, true, false, false}},
	    {true, false, {true, false, true, false}},
	    {false, true, {true, false, false, true}},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(std::to_string(test_case.left_null) + "/" + std::to_string(test_case.right_null));
		for (int32_t value : {5, 7}) {
			auto verdicts = Evaluate<int32_t>(value, 7, test_case.left_null, test_case.right_null);
			EXPECT_EQ(verdicts.distinct, test_case.expected.distinct);
			EXPECT_EQ(verdicts.not_distinct, test_case.expected.not_distinct);
			EXPECT_EQ(verdicts.greater, test_case.expected.greater);
			EXPECT_EQ(verdicts.greater_nulls_first, test_case.expected.greater_nulls_first);
		}
	}
	// NULL sorts after NaN with NULLs last and before it with NULLs first.
	const double nan = std::numeric_limits<double>::quiet_NaN();
	EXPECT_TRUE(DistinctGreaterThan::Operation<double>(0, nan, true, false));
	EXPECT_TRUE(DistinctGreaterThanNullsFirst::Operation<double>(nan, 0, false, true));
}

TEST(DistinctOperators, IntegersFollowTheirSignedness) {
	ExpectOrder<int8_t>(1, 0, true, true); // BOOL true against false, as its byte
	ExpectOrder<int8_t>(-1, 1, true, false);
	ExpectOrder<uint8_t>(255, 1, true, true);
	ExpectOrder<int64_t>(std::numeric_limits<int64_t>::min(), 0, true, false);
	ExpectOrder<uint64_t>(std::numeric_limits<uint64_t>::max(), 0, true, true);
	ExpectOrder<int32_t>(42, 42, false, false);
	ExpectOrder<hugeint_t>(hugeint_t(-1), hugeint_t(0), true, false);
	ExpectOrder<uhugeint_t>(uhugeint_t(1, 0), uhugeint_t(0, std::numeric_limits<uint64_t>::max()), true, true);
	// Equal upper halves: the lower halves compare unsigned.
	ExpectOrder<hugeint_t>(hugeint_t(5, uint64_t(1) << 63), hugeint_t(5, (uint64_t(1) << 63) - 1), true, true);
	ExpectOrder<hugeint_t>(hugeint_t(5, 9), hugeint_t(5, 9), false, false);
}

template <class T>
void CheckFloatingPoint() {
	const T nan = std::numeric_limits<T>::quiet_NaN();
	const T infinity = std::numeric_limits<T>::infinity();
	T negative_nan = -nan;
	T other_payload;
	// A NaN with another payload: every NaN is one and the same value.
	if constexpr (sizeof(T) == 4) {
		uint32_t bits = 0x7FC00123u;
		std::memcpy(&other_payload, &bits, sizeof(bits));
	} else {
		uint64_t bits = 0x7FF8000000000123ull;
		std::memcpy(&other_payload, &bits, sizeof(bits));
	}
	ExpectOrder<T>(nan, nan, false, false);
	ExpectOrder<T>(nan, negative_nan, false, false);
	ExpectOrder<T>(nan, other_payload, false, false);
	ExpectOrder<T>(nan, infinity, true, true);
	ExpectOrder<T>(infinity, nan, true, false);
	ExpectOrder<T>(T(0), -T(0), false, false);
	ExpectOrder<T>(-T(0), T(0), false, false);
	ExpectOrder<T>(T(1.5), T(-1.5), true, true);
}

TEST(DistinctOperators, FloatingPointTreatsNanAsOneGreatestValue) {
	CheckFloatingPoint<float>();
	CheckFloatingPoint<double>();
}

interval_t Interval(int32_t months, int32_t days, int64_t micros) {
	interval_t result;
	result.months = months;
	result.days = days;
	result.micros = micros;
	return result;
}

TEST(DistinctOperators, IntervalsCompareNormalised) {
	constexpr int64_t DAY = 86400000000LL;
	ExpectOrder(Interval(1, 0, 0), Interval(0, 30, 0), false, false);
	ExpectOrder(Interval(0, 1, 0), Interval(0, 0, DAY), false, false);
	ExpectOrder(Interval(0, 45, 0), Interval(1, 15, 0), false, false);
	ExpectOrder(Interval(0, -30, 0), Interval(-1, 0, 0), false, false);
	ExpectOrder(Interval(1, 0, 0), Interval(0, 29, DAY - 1), true, true);
	// Carries keep their signs: -1 microsecond is not -1 day plus a day less a microsecond.
	ExpectOrder(Interval(0, 0, -1), Interval(0, -1, DAY - 1), true, true);
	ExpectOrder(Interval(2, 0, 0), Interval(0, 59, 0), true, true);
}

TEST(DistinctOperators, StringsOrderByUnsignedBytesThenLength) {
	ExpectOrder<string_t>("abc", "abd", true, false);
	ExpectOrder<string_t>("abd", "abc", true, true);
	ExpectOrder<string_t>("ab", "abc", true, false);
	ExpectOrder<string_t>("\xC3xyz", "zzz", true, true);
	ExpectOrder<string_t>("abcdefghijkl", "abcdefghijklm", true, false);
	std::string first(20, 'q');
	std::string second = first;
	second[16] = 'r';
	ExpectOrder<string_t>(string_t(second), string_t(first), true, true);
	std::string with_zero("a\0", 2);
	ExpectOrder<string_t>(string_t(with_zero), "a", true, true);
	// Two long references to the same bytes.
	std::string long_text = "a string longer than twelve bytes";
	ExpectOrder<string_t>(string_t(long_text), string_t(long_text), false, false);
	std::string copy = long_text;
	ExpectOrder<string_t>(string_t(long_text), string_t(copy), false, false);
}

} // namespace
} // namespace vellum
