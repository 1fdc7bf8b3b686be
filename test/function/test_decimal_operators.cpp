#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {
namespace {

template <class OP, class T>
bool Try(T left, T right, T &result) {
	return OP::template Operation<T, T, T>(left, right, result);
}

template <class OP, class T>
std::string Outcome(T left, T right) {
	T result;
	if (!Try<OP>(left, right, result)) {
		return "fails";
	}
	return std::to_string(result);
}

hugeint_t TenToThe(int exponent) {
	return Hugeint::POWERS_OF_TEN[exponent];
}

TEST(DecimalOperators, NarrowStorageIsCheckedAgainstTheWidestDecimal) {
	struct Case {
		const char *name;
		std::string outcome;
		const char *expected;
	};
	Case cases[] = {
	    {"9999 + 0", Outcome<TryDecimalAdd, int16_t>(9999, 0), "9999"},
	    {"9999 + 1", Outcome<TryDecimalAdd, int16_t>(9999, 1), "fails"},
	    {"5000 + 5000 fits 16 bits but not DECIMAL(4)", Outcome<TryDecimalAdd, int16_t>(5000, 5000), "fails"},
	    {"-9999 + -1", Outcome<TryDecimalAdd, int16_t>(-9999, -1), "fails"},
	    {"only the right operand's side is tested", Outcome<TryDecimalAdd, int16_t>(-20000, 5), "-19995"},
	    {"-9999 - 1", Outcome<TryDecimalSubtract, int16_t>(-9999, 1), "fails"},
	    {"9999 - -1", Outcome<TryDecimalSubtract, int16_t>(9999, -1), "fails"},
	    {"0 - 9999", Outcome<TryDecimalSubtract, int16_t>(0, 9999), "-9999"},
	    {"99 * 101", Outcome<TryDecimalMultiply, int16_t>(99, 101), "9999"},
	    {"100 * 100 fails on the bound", Outcome<TryDecimalMultiply, int16_t>(100, 100), "fails"},
	    {"200 * 200 fails on the 16-bit range", Outcome<TryDecimalMultiply, int16_t>(200, 200), "fails"},
	    {"-1 * 9999", Outcome<TryDecimalMultiply, int16_t>(-1, 9999), "-9999"},
	    {"INT32 999999999 + 1", Outcome<TryDecimalAdd, int32_t>(999999999, 1), "fails"},
	    {"INT64 (10^18 - 1) + 1", Outcome<TryDecimalAdd, int64_t>(999999999999999999LL, 1), "fails"},
	    {"INT64 (10^18 - 1) + 0", Outcome<TryDecimalAdd, int64_t>(999999999999999999LL, 0), "999999999999999999"},
	    {"INT64 product on the bound", Outcome<TryDecimalMultiply, int64_t>(1000000000LL, 1000000000LL), "fails"},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.name);
		EXPECT_EQ(row.outcome, row.expected);
	}
}

TEST(DecimalOperators, WideStorageStaysStrictlyBelowTenToTheThirtyEight) {
	const hugeint_t largest = TenToThe(38) - hugeint_t(1);
	hugeint_t result;
	ASSERT_TRUE(Try<TryDecimalAdd>(largest, hugeint_t(0), result));
	EXPECT_EQ(result, largest);
	EXPECT_FALSE(Try<TryDecimalAdd>(largest, hugeint_t(1), result));
	EXPECT_FALSE(Try<TryDecimalSubtract>(-largest, hugeint_t(1), result));
	EXPECT_FALSE(Try<TryDecimalMultiply>(TenToThe(19), TenToThe(19), result));
	// 2^64 * 2^64 leaves the 128-bit range before the bound is looked at
	EXPECT_FALSE(Try<TryDecimalMultiply>(hugeint_t(1, 0), hugeint_t(1, 0), result));

	EXPECT_EQ(ErrorMessage<OutOfRangeException>(
	              [&] { DecimalAddOverflowCheck::Operation<hugeint_t, hugeint_t, hugeint_t>(largest, hugeint_t(1)); }),
	          "Overflow in addition of DECIMAL(38) (99999999999999999999999999999999999999 + 1);");
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] {
		          DecimalSubtractOverflowCheck::Operation<hugeint_t, hugeint_t, hugeint_t>(-largest, hugeint_t(1));
	          }),
	          "Overflow in subtract of DECIMAL(38) (-99999999999999999999999999999999999999 - 1);");
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] {
		          DecimalMultiplyOverflowCheck::Operation<hugeint_t, hugeint_t, hugeint_t>(TenToThe(19), TenToThe(19));
	          }),
	          "Overflow in multiplication of DECIMAL(38) (10000000000000000000 * 10000000000000000000). You might "
	          "want to add an explicit cast to a decimal with a smaller scale.");
}

TEST(DecimalOperators, CheckedOperatorsReportTheUnscaledOperands) {
	EXPECT_EQ(ErrorMessage<OutOfRangeException>(
	              [] { DecimalAddOverflowCheck::Operation<int16_t, int16_t, int16_t>(9999, 1); }),
	          "Overflow in addition of DECIMAL(18) (9999 + 1). You might want to add an explicit cast to a bigger "
	          "decimal.");
	EXPECT_EQ(ErrorMessage<OutOfRangeException>(
	              [] { DecimalAddOverflowCheck::Operation<int16_t, int16_t, int16_t>(-9999, -1); }),
	          "Overflow in addition of DECIMAL(18) (-9999 + -1). You might want to add an explicit cast to a bigger "
	          "decimal.");
	EXPECT_EQ(ErrorMessage<OutOfRangeException>(
	              [] { DecimalSubtractOverflowCheck::Operation<int32_t, int32_t, int32_t>(-999999999, 1); }),
	          "Overflow in subtract of DECIMAL(18) (-999999999 - 1). You might want to add an explicit cast to a "
	          "bigger decimal.");
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([] {
		          DecimalMultiplyOverflowCheck::Operation<int64_t, int64_t, int64_t>(1000000000LL, 1000000000LL);
	          }),
	          "Overflow in multiplication of DECIMAL(18) (1000000000 * 1000000000). You might want to add an "
	          "explicit cast to a bigger decimal.");
	EXPECT_EQ((DecimalAddOverflowCheck::Operation<int64_t, int64_t, int64_t>(1234, 1)), 1235);
}

TEST(DecimalOperators, StorageWithoutDecimalsIsAnInternalError) {
	EXPECT_EQ(ErrorMessage<InternalException>([] { DecimalAddOverflowCheck::Operation<int8_t, int8_t, int8_t>(0, 0); }),
	          "Unimplemented type for TryDecimalAdd");
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [] { DecimalSubtractOverflowCheck::Operation<uint64_t, uint64_t, uint64_t>(0, 0); }),
	          "Unimplemented type for TryDecimalSubtract");
	EXPECT_EQ(ErrorMessage<InternalException>([] {
		          double result;
		          TryDecimalMultiply::Operation<double, double, double>(0, 0, result);
	          }),
	          "Unimplemented type for TryDecimalMultiply");
}

} // namespace
} // namespace vellum
