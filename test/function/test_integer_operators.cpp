#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/divide.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/function/scalar/operator/negate.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellum {
namespace {

constexpr int64_t INT64_MINIMUM = std::numeric_limits<int64_t>::min();

hugeint_t HugeintMin() {
	return hugeint_t(std::numeric_limits<int64_t>::min(), 0);
}
hugeint_t HugeintMax() {
	return hugeint_t(std::numeric_limits<int64_t>::max(), ~uint64_t(0));
}
hugeint_t PowerOfTwo(int exponent) {
	return exponent < 64 ? hugeint_t(0, uint64_t(1) << exponent) : hugeint_t(int64_t(1) << (exponent - 64), 0);
}

template <class OP, class T>
bool Try(T left, T right, T &result) {
	return OP::template Operation<T, T, T>(left, right, result);
}

template <class OP, class T>
T Apply(T left, T right) {
	return OP::template Operation<T, T, T>(left, right);
}

TEST(IntegerOperators, TryOperatorsAreExactAtEveryWidth) {
	int8_t tiny;
	EXPECT_FALSE(Try<TryAddOperator>(int8_t(127), int8_t(1), tiny));
	EXPECT_FALSE(Try<TryAddOperator>(int8_t(-128), int8_t(-1), tiny));
	ASSERT_TRUE(Try<TryAddOperator>(int8_t(127), int8_t(-128), tiny));
	EXPECT_EQ(tiny, -1);

	uint8_t unsigned_tiny;
	EXPECT_FALSE(Try<TrySubtractOperator>(uint8_t(0), uint8_t(1), unsigned_tiny));
	uint64_t unsigned_big;
	ASSERT_TRUE(Try<TrySubtractOperator>(uint64_t(5), uint64_t(5), unsigned_big));
	EXPECT_EQ(unsigned_big, 0u);
	EXPECT_FALSE(Try<TrySubtractOperator>(uint64_t(5), uint64_t(6), unsigned_big));

	int64_t big;
	EXPECT_FALSE(Try<TryMultiplyOperator>(INT64_MINIMUM, int64_t(-1), big));
	EXPECT_FALSE(Try<TryMultiplyOperator>(uint64_t(4294967296ULL), uint64_t(4294967296ULL), unsigned_big));
	ASSERT_TRUE(Try<TryMultiplyOperator>(uint64_t(4294967295ULL), uint64_t(4294967297ULL), unsigned_big));
	EXPECT_EQ(unsigned_big, 18446744073709551615ULL);

	int32_t integer;
	ASSERT_TRUE(Try<TryAddOperator>(int32_t(2147483646), int32_t(1), integer));
	EXPECT_EQ(integer, 2147483647);
	EXPECT_FALSE(Try<TryAddOperator>(int32_t(2147483647), int32_t(1), integer));
	uint16_t unsigned_small;
	EXPECT_FALSE(Try<TryMultiplyOperator>(uint16_t(256), uint16_t(256), unsigned_small));
}

TEST(IntegerOperators, HugeintTryOperatorsFollowTheSignedRange) {
	hugeint_t result;
	ASSERT_TRUE(Try<TryMultiplyOperator>(HugeintMin(), hugeint_t(1), result));
	EXPECT_EQ(result, HugeintMin());
	ASSERT_TRUE(Try<TryMultiplyOperator>(HugeintMin(), hugeint_t(0), result));
	EXPECT_EQ(result, hugeint_t(0));
	EXPECT_FALSE(Try<TryMultiplyOperator>(HugeintMin(), hugeint_t(-1), result));
	// exactly -2^127, yet refused: the magnitude product reaches 2^127
	EXPECT_FALSE(Try<TryMultiplyOperator>(-PowerOfTwo(64), PowerOfTwo(63), result));

	ASSERT_TRUE(Try<TryAddOperator>(HugeintMin() + hugeint_t(1), hugeint_t(-1), result));
	EXPECT_EQ(result, HugeintMin());
	EXPECT_FALSE(Try<TryAddOperator>(HugeintMax(), hugeint_t(1), result));

	uhugeint_t unsigned_result;
	EXPECT_FALSE(Try<TrySubtractOperator>(uhugeint_t(0, 5), uhugeint_t(~uint64_t(0), ~uint64_t(0)), unsigned_result));
	ASSERT_TRUE(Try<TryAddOperator>(uhugeint_t(0, ~uint64_t(0)), uhugeint_t(0, 1), unsigned_result));
	EXPECT_EQ(unsigned_result, uhugeint_t(1, 0));
}

TEST(IntegerOperators, PlainOperatorsWrapAndFollowIeee) {
	EXPECT_EQ(Apply<AddOperator>(int8_t(100), int8_t(100)), int8_t(-56));
	EXPECT_EQ(Apply<SubtractOperator>(int8_t(-100), int8_t(100)), int8_t(56));
	EXPECT_EQ(Apply<SubtractOperator>(INT64_MINIMUM, int64_t(1)), std::numeric_limits<int64_t>::max());
	EXPECT_EQ(Apply<MultiplyOperator>(uint16_t(65535), uint16_t(65535)), uint16_t(1));
	EXPECT_EQ(Apply<MultiplyOperator>(int32_t(65536), int32_t(65536)), 0);
	EXPECT_EQ(Apply<AddOperator>(HugeintMax(), hugeint_t(1)), HugeintMin());

	const double largest = std::numeric_limits<double>::max();
	EXPECT_TRUE(std::isinf(Apply<AddOperator>(largest, largest)));
	EXPECT_TRUE(std::isinf(Apply<AddOperator>(std::numeric_limits<float>::max(), std::numeric_limits<float>::max())));
}

TEST(IntegerOperators, OverflowChecksNameTheTypeAndBothOperands) {
	struct Case {
		const char *name;
		std::function<void()> operation;
		const char *message;
	};
	Case cases[] = {
	    {"INTEGER addition", [] { Apply<AddOperatorOverflowCheck>(int32_t(2147483647), int32_t(1)); },
	     "Overflow in addition of INT32 (2147483647 + 1)!"},
	    {"SMALLINT addition", [] { Apply<AddOperatorOverflowCheck>(int16_t(32767), int16_t(1)); },
	     "Overflow in addition of INT16 (32767 + 1)!"},
	    {"TINYINT keeps the signs", [] { Apply<AddOperatorOverflowCheck>(int8_t(-128), int8_t(-1)); },
	     "Overflow in addition of INT8 (-128 + -1)!"},
	    {"UTINYINT below zero", [] { Apply<SubtractOperatorOverflowCheck>(uint8_t(0), uint8_t(1)); },
	     "Overflow in subtraction of UINT8 (0 - 1)!"},
	    {"UINTEGER prints unsigned", [] { Apply<AddOperatorOverflowCheck>(uint32_t(4294967295U), uint32_t(1)); },
	     "Overflow in addition of UINT32 (4294967295 + 1)!"},
	    {"BIGINT multiplication", [] { Apply<MultiplyOperatorOverflowCheck>(int64_t(1) << 62, int64_t(2)); },
	     "Overflow in multiplication of INT64 (4611686018427387904 * 2)!"},
	    {"UBIGINT multiplication",
	     [] { Apply<MultiplyOperatorOverflowCheck>(uint64_t(4294967296ULL), uint64_t(4294967296ULL)); },
	     "Overflow in multiplication of UINT64 (4294967296 * 4294967296)!"},
	    {"HUGEINT prints every digit", [] { Apply<MultiplyOperatorOverflowCheck>(HugeintMax(), hugeint_t(2)); },
	     "Overflow in multiplication of INT128 (170141183460469231731687303715884105727 * 2)!"},
	    {"UHUGEINT subtraction", [] { Apply<SubtractOperatorOverflowCheck>(uhugeint_t(0, 3), uhugeint_t(0, 5)); },
	     "Overflow in subtraction of UINT128 (3 - 5)!"},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.name);
		EXPECT_EQ(ErrorMessage<OutOfRangeException>(row.operation), row.message);
	}
	EXPECT_EQ(Apply<MultiplyOperatorOverflowCheck>(int64_t(1) << 62, int64_t(-2)), INT64_MINIMUM);
}

TEST(IntegerOperators, NegationFailsOnlyForTheSignedMinimum) {
	const char *message = "Overflow in negation of integer!";
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([] { NegateOperator::Operation<int8_t, int8_t>(-128); }), message);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([] { NegateOperator::Operation<int16_t, int16_t>(-32768); }), message);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>(
	              [] { NegateOperator::Operation<int32_t, int32_t>(std::numeric_limits<int32_t>::min()); }),
	          message);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([] { NegateOperator::Operation<int64_t, int64_t>(INT64_MINIMUM); }),
	          message);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([] { NegateOperator::Operation<hugeint_t, hugeint_t>(HugeintMin()); }),
	          message);

	EXPECT_EQ((NegateOperator::Operation<int8_t, int8_t>(-127)), 127);
	EXPECT_EQ((NegateOperator::Operation<hugeint_t, hugeint_t>(hugeint_t(1))), hugeint_t(-1));
	EXPECT_EQ((NegateOperator::Operation<uint8_t, uint8_t>(1)), 255);
	EXPECT_EQ((NegateOperator::Operation<uint8_t, uint8_t>(255)), 1);
	EXPECT_EQ((NegateOperator::Operation<uint8_t, uint8_t>(0)), 0);
	EXPECT_EQ((NegateOperator::Operation<uint64_t, uint64_t>(1)), 18446744073709551615ULL);
	EXPECT_EQ((NegateOperator::Operation<uhugeint_t, uhugeint_t>(uhugeint_t(0, 1))),
	          uhugeint_t(~uint64_t(0), ~uint64_t(0)));

	const double negative_zero = NegateOperator::Operation<double, double>(0.0);
	EXPECT_TRUE(std::signbit(negative_zero));
	EXPECT_TRUE(std::isnan(NegateOperator::Operation<double, double>(std::nan(""))));
	EXPECT_EQ((NegateOperator::Operation<float, float>(std::numeric_limits<float>::infinity())),
	          -std::numeric_limits<float>::infinity());
}

TEST(IntegerOperators, DivisionAndRemainderTruncateTowardZero) {
	EXPECT_EQ(Apply<DivideOperator>(int32_t(7), int32_t(2)), 3);
	EXPECT_EQ(Apply<DivideOperator>(int32_t(-7), int32_t(2)), -3);
	EXPECT_EQ(Apply<DivideOperator>(int32_t(7), int32_t(-2)), -3);
	EXPECT_EQ(Apply<ModuloOperator>(int32_t(-7), int32_t(2)), -1);
	EXPECT_EQ(Apply<ModuloOperator>(int32_t(7), int32_t(-2)), 1);
	// 8-bit operands divide as 32-bit values and are cut back
	EXPECT_EQ(Apply<DivideOperator>(int8_t(-128), int8_t(-1)), int8_t(-128));
	EXPECT_EQ(Apply<DivideOperator>(hugeint_t(-7), hugeint_t(2)), hugeint_t(-3));
	EXPECT_EQ(Apply<ModuloOperator>(hugeint_t(-7), hugeint_t(2)), hugeint_t(-1));
	EXPECT_EQ(Apply<DivideOperator>(uhugeint_t(0, 7), uhugeint_t(0, 2)), uhugeint_t(0, 3));

	EXPECT_DOUBLE_EQ(Apply<ModuloOperator>(5.5, 2.0), 1.5);
	EXPECT_DOUBLE_EQ(Apply<ModuloOperator>(-5.5, 2.0), -1.5);
	EXPECT_DOUBLE_EQ(Apply<ModuloOperator>(5.5, std::numeric_limits<double>::infinity()), 5.5);
	EXPECT_TRUE(std::isnan(Apply<ModuloOperator>(std::numeric_limits<double>::infinity(), 2.0)));
	EXPECT_TRUE(std::isnan(Apply<ModuloOperator>(5.5f, 0.0f)));

	EXPECT_EQ(ErrorMessage<InternalException>([] { Apply<DivideOperator>(hugeint_t(1), hugeint_t(0)); }),
	          "Hugeint division by zero!");
	EXPECT_EQ(ErrorMessage<InternalException>([] { Apply<ModuloOperator>(hugeint_t(1), hugeint_t(0)); }),
	          "Hugeint division by zero!");
}

} // namespace
} // namespace vellum
