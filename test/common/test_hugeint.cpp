#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <utility>

namespace vellum {

namespace {

using int128 = __int128;
using uint128 = unsigned __int128;

// The compiler's native 128-bit integers serve as the reference model.
hugeint_t H(int128 value) {
	return hugeint_t(static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint128>(value) >> 64)),
	                 static_cast<uint64_t>(value));
}

int128 N(hugeint_t value) {
	return static_cast<int128>((static_cast<uint128>(static_cast<uint64_t>(value.upper)) << 64) | value.lower);
}

uhugeint_t U(uint128 value) {
	return uhugeint_t(static_cast<uint64_t>(value >> 64), static_cast<uint64_t>(value));
}

uint128 UN(uhugeint_t value) {
	return (static_cast<uint128>(value.upper) << 64) | value.lower;
}

const int128 MIN128 = static_cast<int128>(static_cast<uint128>(1) << 127);
const int128 MAX128 = static_cast<int128>((static_cast<uint128>(1) << 127) - 1);
const uint128 TWO_POW_64 = static_cast<uint128>(1) << 64;

std::string Text(int128 value) {
	if (value == MIN128) {
		return "-170141183460469231731687303715884105728";
	}
	const bool negative = value < 0;
	uint128 magnitude = negative ? static_cast<uint128>(-value) : static_cast<uint128>(value);
	std::string digits;
	do {
		digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
		magnitude /= 10;
	} while (magnitude != 0);
	return negative ? "-" + digits : digits;
}

std::pair<ExceptionType, std::string> OutOfRange(const std::string &message) {
	return {ExceptionType::OUT_OF_RANGE, message};
}

//! Values of every magnitude, with a bias toward the edges where carries happen.
int128 RandomValue(std::mt19937_64 &rng) {
	switch (rng() % 6) {
	case 0:
		return static_cast<int128>(static_cast<int64_t>(rng()) >> (rng() % 64));
	case 1:
		return static_cast<int128>((static_cast<uint128>(rng()) << 64) | rng());
	case 2:
		return static_cast<int128>((static_cast<uint128>(rng()) << 64) | rng()) >> (rng() % 127);
	case 3:
		return MIN128 + static_cast<int128>(rng() % 4);
	case 4:
		return MAX128 - static_cast<int128>(rng() % 4);
	default:
		return static_cast<int128>(static_cast<int64_t>(rng() % 7) - 3);
	}
}

} // namespace

TEST(Hugeint, LayoutIsLowerThenSignedUpper) {
	EXPECT_EQ(sizeof(hugeint_t), 16u);
	EXPECT_EQ(offsetof(hugeint_t, lower), 0u);
	EXPECT_EQ(offsetof(hugeint_t, upper), 8u);
	EXPECT_TRUE(std::is_trivially_copyable<hugeint_t>::value);
	EXPECT_TRUE(std::is_signed<decltype(hugeint_t::upper)>::value);
	EXPECT_EQ(sizeof(uhugeint_t), 16u);
	EXPECT_EQ(offsetof(uhugeint_t, lower), 0u);
	EXPECT_EQ(offsetof(uhugeint_t, upper), 8u);
	EXPECT_TRUE(std::is_unsigned<decltype(uhugeint_t::upper)>::value);

	const hugeint_t minus_one(int64_t(-1));
	EXPECT_EQ(minus_one.upper, -1);
	EXPECT_EQ(minus_one.lower, ~uint64_t(0));
	const hugeint_t five(int64_t(5));
	EXPECT_EQ(five.upper, 0);
	EXPECT_EQ(five.lower, 5u);
	const uhugeint_t big(~uint64_t(0));
	EXPECT_EQ(big.upper, 0u);
	EXPECT_EQ(big.lower, ~uint64_t(0));
}

TEST(Hugeint, ComparisonsOrderSignedUpperThenUnsignedLower) {
	const int128 values[] = {MIN128, MIN128 + 1, -static_cast<int128>(TWO_POW_64),    -1,
	                         0,      1,          static_cast<int128>(TWO_POW_64 - 1), static_cast<int128>(TWO_POW_64),
	                         MAX128};
	for (auto left : values) {
		for (auto right : values) {
			SCOPED_TRACE(Text(left) + " vs " + Text(right));
			EXPECT_EQ(H(left) == H(right), left == right);
			EXPECT_EQ(H(left) != H(right), left != right);
			EXPECT_EQ(H(left) < H(right), left < right);
			EXPECT_EQ(H(left) <= H(right), left <= right);
			EXPECT_EQ(H(left) > H(right), left > right);
			EXPECT_EQ(H(left) >= H(right), left >= right);
			const uint128 uleft = static_cast<uint128>(left), uright = static_cast<uint128>(right);
			EXPECT_EQ(U(uleft) < U(uright), uleft < uright);
			EXPECT_EQ(U(uleft) >= U(uright), uleft >= uright);
		}
	}
}

TEST(Hugeint, OperatorsWrapLikeMachineIntegers) {
	std::mt19937_64 rng(42);
	for (int i = 0; i < 20000; i++) {
		const int128 a = RandomValue(rng);
		const int128 b = RandomValue(rng);
		const uint128 ua = static_cast<uint128>(a), ub = static_cast<uint128>(b);
		SCOPED_TRACE(Text(a) + ", " + Text(b));
		ASSERT_EQ(N(H(a) + H(b)), static_cast<int128>(ua + ub));
		ASSERT_EQ(N(H(a) - H(b)), static_cast<int128>(ua - ub));
		ASSERT_EQ(N(H(a) * H(b)), static_cast<int128>(ua * ub));
		ASSERT_EQ(N(-H(a)), static_cast<int128>(0 - ua));
		ASSERT_EQ(N(H(a) & H(b)), a & b);
		ASSERT_EQ(N(H(a) | H(b)), a | b);
		ASSERT_EQ(N(H(a) ^ H(b)), a ^ b);
		ASSERT_EQ(N(~H(a)), ~a);
		ASSERT_EQ(UN(U(ua) + U(ub)), ua + ub);
		ASSERT_EQ(UN(U(ua) - U(ub)), ua - ub);
		ASSERT_EQ(UN(U(ua) * U(ub)), ua * ub);
		ASSERT_EQ(UN(-U(ua)), 0 - ua);
		if (b != 0 && !(a == MIN128 && b == -1)) {
			ASSERT_EQ(N(H(a) / H(b)), a / b);
			ASSERT_EQ(N(H(a) % H(b)), a % b);
		}
		if (ub != 0) {
			ASSERT_EQ(UN(U(ua) / U(ub)), ua / ub);
			ASSERT_EQ(UN(U(ua) % U(ub)), ua % ub);
		}
	}
}

TEST(Hugeint, CompoundAssignmentsAndTruthiness) {
	hugeint_t value(int64_t(10));
	value += hugeint_t(int64_t(5));
	value -= hugeint_t(int64_t(3));
	value *= hugeint_t(int64_t(4));
	value /= hugeint_t(int64_t(5));
	value %= hugeint_t(int64_t(7));
	EXPECT_EQ(value, hugeint_t(int64_t(2)));
	value <<= hugeint_t(int64_t(70));
	EXPECT_EQ(N(value), static_cast<int128>(2) << 70);
	value >>= hugeint_t(int64_t(69));
	EXPECT_EQ(value, hugeint_t(int64_t(4)));
	value |= hugeint_t(int64_t(3));
	value &= hugeint_t(int64_t(6));
	value ^= hugeint_t(int64_t(1));
	EXPECT_EQ(value, hugeint_t(int64_t(7)));
	EXPECT_TRUE(static_cast<bool>(value));
	EXPECT_FALSE(!value);
	EXPECT_TRUE(!hugeint_t(int64_t(0)));
	EXPECT_FALSE(static_cast<bool>(uhugeint_t(0)));
}

TEST(Hugeint, NarrowingConversionsKeepLowBits) {
	const hugeint_t value(int64_t(0x123), 0xFEDCBA9876543210ULL);
	EXPECT_EQ(static_cast<int8_t>(value), static_cast<int8_t>(0x10));
	EXPECT_EQ(static_cast<uint16_t>(value), 0x3210u);
	EXPECT_EQ(static_cast<uint32_t>(value), 0x76543210u);
	EXPECT_EQ(static_cast<uint64_t>(value), 0xFEDCBA9876543210ULL);
	EXPECT_EQ(static_cast<int64_t>(value), static_cast<int64_t>(0xFEDCBA9876543210ULL));
	const uhugeint_t as_unsigned = static_cast<uhugeint_t>(hugeint_t(int64_t(-1)));
	EXPECT_EQ(as_unsigned.upper, ~uint64_t(0));
	EXPECT_EQ(as_unsigned.lower, ~uint64_t(0));
	const hugeint_t back = static_cast<hugeint_t>(as_unsigned);
	EXPECT_EQ(back, hugeint_t(int64_t(-1)));
}

TEST(Hugeint, NegationOfTheMinimum) {
	const hugeint_t minimum = H(MIN128);
	EXPECT_EQ(-minimum, minimum);
	hugeint_t unchecked = minimum;
	Hugeint::NegateInPlace<false>(unchecked);
	EXPECT_EQ(unchecked, minimum);
	hugeint_t result(int64_t(7));
	EXPECT_FALSE(Hugeint::TryNegate(minimum, result));
	EXPECT_EQ(result, hugeint_t(int64_t(7)));
	EXPECT_TRUE(Hugeint::TryNegate(H(MAX128), result));
	EXPECT_EQ(N(result), -MAX128);
	EXPECT_EQ(Abs(minimum), minimum);
	EXPECT_EQ(Abs(hugeint_t(int64_t(-9))), hugeint_t(int64_t(9)));
	EXPECT_EQ(Hugeint::Abs(hugeint_t(int64_t(-9))), hugeint_t(int64_t(9)));
	EXPECT_EQ(Sign(minimum), -1);
	EXPECT_EQ(Sign(hugeint_t(int64_t(0))), 0);
	EXPECT_EQ(Sign(hugeint_t(int64_t(0), 1)), 1);
	EXPECT_EQ(Sign(uhugeint_t(0)), 0);
	EXPECT_EQ(Sign(uhugeint_t(3)), 1);
	EXPECT_EQ(ErrorOf([&] { Hugeint::Abs(minimum); }), OutOfRange("Negation of HUGEINT is out of range!"));
	EXPECT_EQ(ErrorOf([&] { Hugeint::Negate<true>(minimum); }), OutOfRange("Negation of HUGEINT is out of range!"));
}

TEST(Hugeint, CheckedAdditionAndSubtraction) {
	struct Case {
		int128 left;
		int128 right;
	};
	const Case cases[] = {{MAX128, 1},      {MIN128, -1},     {static_cast<int128>(TWO_POW_64 - 1), 1},
	                      {MIN128 + 1, -1}, {MAX128, MIN128}, {MIN128, MAX128},
	                      {-1, MIN128},     {0, MIN128},      {MAX128, -1}};
	for (const auto &c : cases) {
		// Each right operand also with its sign flipped (the minimum flips to itself).
		const int128 flipped = static_cast<int128>(0 - static_cast<uint128>(c.right));
		for (int128 right : {c.right, flipped}) {
			SCOPED_TRACE(Text(c.left) + " and " + Text(right));
			int128 expected;
			hugeint_t sum = H(c.left);
			const bool sum_fits = !__builtin_add_overflow(c.left, right, &expected);
			EXPECT_EQ(Hugeint::TryAddInPlace(sum, H(right)), sum_fits);
			EXPECT_EQ(N(sum), sum_fits ? expected : c.left);
			hugeint_t difference = H(c.left);
			const bool difference_fits = !__builtin_sub_overflow(c.left, right, &expected);
			EXPECT_EQ(Hugeint::TrySubtractInPlace(difference, H(right)), difference_fits);
			EXPECT_EQ(N(difference), difference_fits ? expected : c.left);
		}
	}
	hugeint_t carry(int64_t(0), ~uint64_t(0));
	ASSERT_TRUE(Hugeint::TryAddInPlace(carry, hugeint_t(int64_t(1))));
	EXPECT_EQ(carry.upper, 1);
	EXPECT_EQ(carry.lower, 0u);

	std::mt19937_64 rng(7);
	for (int i = 0; i < 20000; i++) {
		const int128 a = RandomValue(rng), b = RandomValue(rng);
		int128 expected;
		hugeint_t value = H(a);
		ASSERT_EQ(Hugeint::TryAddInPlace(value, H(b)), !__builtin_add_overflow(a, b, &expected));
		value = H(a);
		ASSERT_EQ(Hugeint::TrySubtractInPlace(value, H(b)), !__builtin_sub_overflow(a, b, &expected));
	}
}

TEST(Hugeint, CheckedFormsThrowWithOperands) {
	EXPECT_EQ(ErrorOf([] { Hugeint::Add<true>(H(MAX128), hugeint_t(int64_t(1))); }),
	          OutOfRange("Overflow in HUGEINT addition: 170141183460469231731687303715884105727 + 1"));
	EXPECT_EQ(ErrorOf([] { Hugeint::Multiply<true>(H(MIN128), hugeint_t(int64_t(2))); }),
	          OutOfRange("Overflow in HUGEINT multiplication: -170141183460469231731687303715884105728 * 2"));
	EXPECT_EQ(Hugeint::Add<false>(H(MAX128), hugeint_t(int64_t(1))), H(MIN128));
	EXPECT_EQ(Hugeint::Subtract<true>(hugeint_t(int64_t(5)), hugeint_t(int64_t(7))), hugeint_t(int64_t(-2)));
	EXPECT_THROW(Hugeint::Subtract<true>(H(MIN128), hugeint_t(int64_t(1))), OutOfRangeException);
	EXPECT_THROW(Uhugeint::Subtract<true>(uhugeint_t(3), uhugeint_t(5)), OutOfRangeException);
	EXPECT_THROW(Uhugeint::Add<true>(U(~static_cast<uint128>(0)), uhugeint_t(1)), OutOfRangeException);
	EXPECT_EQ(Uhugeint::Add<false>(U(~static_cast<uint128>(0)), uhugeint_t(1)), uhugeint_t(0));
}

TEST(Hugeint, TryMultiplyRulesAtTheMinimum) {
	struct Case {
		int128 left;
		int128 right;
		bool fits;
		int128 product;
	};
	const int128 two_pow_63 = static_cast<int128>(1) << 63;
	const int128 two_pow_64 = static_cast<int128>(TWO_POW_64);
	const Case cases[] = {
	    {MIN128, 1, true, MIN128},
	    {1, MIN128, true, MIN128},
	    {MIN128, 0, true, 0},
	    {0, MIN128, true, 0},
	    {MIN128, -1, false, 0},
	    {MIN128, 2, false, 0},
	    // The exact product -2^127 is representable but refused.
	    {static_cast<int128>(1) << 126, -2, false, 0},
	    {-two_pow_64, two_pow_63, false, 0},
	    {two_pow_64, two_pow_64, false, 0},
	    {-7, 6, true, -42},
	    {MAX128, -1, true, -MAX128},
	    {static_cast<int128>(1) << 62, static_cast<int128>(1) << 64, true, static_cast<int128>(1) << 126},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(Text(c.left) + " * " + Text(c.right));
		hugeint_t result(int64_t(99));
		EXPECT_EQ(Hugeint::TryMultiply(H(c.left), H(c.right), result), c.fits);
		EXPECT_EQ(N(result), c.fits ? c.product : 99);
	}
	std::mt19937_64 rng(11);
	for (int i = 0; i < 20000; i++) {
		const int128 a = RandomValue(rng), b = RandomValue(rng);
		int128 expected;
		bool fits = !__builtin_mul_overflow(a, b, &expected);
		// Only the minimum times one may produce the minimum.
		if (fits && expected == MIN128 && a != MIN128 && b != MIN128) {
			fits = false;
		}
		hugeint_t result;
		ASSERT_EQ(Hugeint::TryMultiply(H(a), H(b), result), fits) << Text(a) << " * " << Text(b);
		if (fits) {
			ASSERT_EQ(N(result), expected);
		}
		uint128 unsigned_expected;
		uhugeint_t unsigned_result;
		const uint128 ua = static_cast<uint128>(a), ub = static_cast<uint128>(b);
		ASSERT_EQ(Uhugeint::TryMultiply(U(ua), U(ub), unsigned_result),
		          !__builtin_mul_overflow(ua, ub, &unsigned_expected));
	}
}

TEST(Hugeint, DivisionTruncatesTowardZero) {
	struct Case {
		int128 left;
		int128 right;
		int128 quotient;
		int128 remainder;
	};
	const Case cases[] = {
	    {-7, 2, -3, -1},
	    {7, -2, -3, 1},
	    {MIN128, -1, MIN128, 0},
	    {42, 0, 0, 42},
	    {MIN128, 2, -(static_cast<int128>(1) << 126), 0},
	    {MIN128, 3, -(MAX128 / 3), -2},
	    {MIN128, MIN128, 1, 0},
	    {5, MIN128, 0, 5},
	    {MIN128, MAX128, -1, -1},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(Text(c.left) + " / " + Text(c.right));
		hugeint_t remainder;
		EXPECT_EQ(N(Hugeint::DivMod(H(c.left), H(c.right), remainder)), c.quotient);
		EXPECT_EQ(N(remainder), c.remainder);
	}
	hugeint_t result, remainder;
	EXPECT_FALSE(Hugeint::TryDivMod(H(MIN128), hugeint_t(int64_t(-1)), result, remainder));
	EXPECT_FALSE(Hugeint::TryDivMod(hugeint_t(int64_t(1)), hugeint_t(int64_t(0)), result, remainder));
	ASSERT_TRUE(Hugeint::TryDivMod(hugeint_t(int64_t(-9)), hugeint_t(int64_t(4)), result, remainder));
	EXPECT_EQ(result, hugeint_t(int64_t(-2)));
	EXPECT_EQ(remainder, hugeint_t(int64_t(-1)));
	EXPECT_EQ(Hugeint::Modulo<true>(H(MIN128), hugeint_t(int64_t(-1))), hugeint_t(int64_t(0)));
	EXPECT_THROW(Hugeint::Divide<true>(H(MIN128), hugeint_t(int64_t(-1))), OutOfRangeException);
	EXPECT_THROW(Hugeint::Divide<true>(hugeint_t(int64_t(1)), hugeint_t(int64_t(0))), InternalException);

	uint64_t small_remainder;
	const hugeint_t quotient = Hugeint::DivModPositive(H(MAX128), 100000000000000000ULL, small_remainder);
	EXPECT_EQ(N(quotient), MAX128 / 100000000000000000LL);
	EXPECT_EQ(small_remainder, static_cast<uint64_t>(MAX128 % 100000000000000000LL));
	EXPECT_EQ(Hugeint::DivModPositive(hugeint_t(int64_t(0)), 10, small_remainder), hugeint_t(int64_t(0)));
	EXPECT_EQ(small_remainder, 0u);

	uhugeint_t unsigned_remainder;
	EXPECT_EQ(Uhugeint::DivMod(uhugeint_t(9), uhugeint_t(0), unsigned_remainder), uhugeint_t(0));
	EXPECT_EQ(unsigned_remainder, uhugeint_t(9));
	EXPECT_EQ(uhugeint_t(9) / uhugeint_t(0), uhugeint_t(0));
	EXPECT_EQ(uhugeint_t(9) % uhugeint_t(0), uhugeint_t(9));
}

TEST(Hugeint, ShiftsFollowTheirOwnRules) {
	struct Case {
		int128 value;
		int64_t amount;
		bool left;
		int128 expected;
	};
	const int128 two_pow_63 = static_cast<int128>(1) << 63;
	const Case cases[] = {
	    {-1, 200, false, 0},
	    {-1, -1, false, 0},
	    {-2, 64, false, -1},
	    {-2, 1, false, -1},
	    {MIN128, 127, false, -1},
	    {MIN128, 65, false, -(static_cast<int128>(1) << 62)},
	    {static_cast<int128>(0x1234) << 64, 68, false, 0x123},
	    {12345, 0, false, 12345},
	    {-5, 3, true, 0},
	    // Bit 63 of the lower half lands in the sign bit uncleared at exactly 64.
	    {two_pow_63, 64, true, MIN128},
	    {static_cast<int128>(1) << 126, 1, true, 0},
	    {3, 126, true, static_cast<int128>(1) << 126},
	    {3, 65, true, static_cast<int128>(3) << 65},
	    {(static_cast<int128>(1) << 64) + 1, 63, true, (static_cast<int128>(1) << 63)},
	    {1, 128, true, 0},
	    {99, 0, true, 99},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(Text(c.value) + (c.left ? " << " : " >> ") + std::to_string(c.amount));
		const hugeint_t result = c.left ? H(c.value) << hugeint_t(c.amount) : H(c.value) >> hugeint_t(c.amount);
		EXPECT_EQ(N(result), c.expected);
	}
	EXPECT_EQ(H(1) << hugeint_t(int64_t(1), 0), hugeint_t(int64_t(0)));
	const uint128 pattern = (static_cast<uint128>(0xF0F0F0F0F0F0F0F0ULL) << 64) | 0x123456789ABCDEF0ULL;
	for (int amount = 0; amount < 128; amount += 7) {
		EXPECT_EQ(UN(U(pattern) << uhugeint_t(amount)), pattern << amount);
		EXPECT_EQ(UN(U(pattern) >> uhugeint_t(amount)), pattern >> amount);
	}
	EXPECT_EQ(U(pattern) >> uhugeint_t(128), uhugeint_t(0));
	EXPECT_EQ(U(pattern) << uhugeint_t(1, 0), uhugeint_t(0));
}

TEST(Hugeint, TryCastChecksTheTargetRange) {
	int8_t tiny;
	EXPECT_TRUE(Hugeint::TryCast(H(-128), tiny));
	EXPECT_EQ(tiny, -128);
	EXPECT_TRUE(Hugeint::TryCast(H(127), tiny));
	EXPECT_EQ(tiny, 127);
	tiny = 5;
	EXPECT_FALSE(Hugeint::TryCast(H(-129), tiny));
	EXPECT_FALSE(Hugeint::TryCast(H(128), tiny));
	EXPECT_EQ(tiny, 5);

	int16_t small;
	EXPECT_TRUE(Hugeint::TryCast(H(-32768), small));
	EXPECT_FALSE(Hugeint::TryCast(H(32768), small));
	int32_t medium;
	EXPECT_TRUE(Hugeint::TryCast(H(-2147483648LL), medium));
	EXPECT_FALSE(Hugeint::TryCast(H(-2147483649LL), medium));
	int64_t big;
	EXPECT_TRUE(Hugeint::TryCast(H(std::numeric_limits<int64_t>::min()), big));
	EXPECT_EQ(big, std::numeric_limits<int64_t>::min());
	EXPECT_FALSE(Hugeint::TryCast(H(static_cast<int128>(std::numeric_limits<int64_t>::max()) + 1), big));
	EXPECT_FALSE(Hugeint::TryCast(H(static_cast<int128>(std::numeric_limits<int64_t>::min()) - 1), big));

	uint8_t unsigned_tiny;
	EXPECT_TRUE(Hugeint::TryCast(H(255), unsigned_tiny));
	EXPECT_FALSE(Hugeint::TryCast(H(256), unsigned_tiny));
	EXPECT_FALSE(Hugeint::TryCast(H(-1), unsigned_tiny));
	uint32_t unsigned_medium;
	EXPECT_TRUE(Hugeint::TryCast(H(4294967295LL), unsigned_medium));
	EXPECT_FALSE(Hugeint::TryCast(H(4294967296LL), unsigned_medium));
	uint64_t unsigned_big;
	EXPECT_TRUE(Hugeint::TryCast(H(static_cast<int128>(TWO_POW_64 - 1)), unsigned_big));
	EXPECT_EQ(unsigned_big, ~uint64_t(0));
	EXPECT_FALSE(Hugeint::TryCast(H(static_cast<int128>(TWO_POW_64)), unsigned_big));
	EXPECT_FALSE(Hugeint::TryCast(H(-1), unsigned_big));

	uhugeint_t unsigned_huge;
	EXPECT_TRUE(Hugeint::TryCast(H(MAX128), unsigned_huge));
	EXPECT_EQ(UN(unsigned_huge), static_cast<uint128>(MAX128));
	EXPECT_FALSE(Hugeint::TryCast(H(-1), unsigned_huge));
	hugeint_t same;
	EXPECT_TRUE(Hugeint::TryCast(H(MIN128), same));
	EXPECT_EQ(same, H(MIN128));

	hugeint_t signed_huge;
	EXPECT_TRUE(Uhugeint::TryCast(U(static_cast<uint128>(MAX128)), signed_huge));
	EXPECT_EQ(signed_huge, H(MAX128));
	EXPECT_FALSE(Uhugeint::TryCast(U(static_cast<uint128>(1) << 127), signed_huge));
	EXPECT_TRUE(Uhugeint::TryCast(U(127), tiny));
	EXPECT_FALSE(Uhugeint::TryCast(U(128), tiny));
	EXPECT_TRUE(Uhugeint::TryCast(U((static_cast<uint128>(1) << 63) - 1), big));
	EXPECT_FALSE(Uhugeint::TryCast(U(static_cast<uint128>(1) << 63), big));
	EXPECT_TRUE(Uhugeint::TryCast(U(TWO_POW_64 - 1), unsigned_big));
	EXPECT_FALSE(Uhugeint::TryCast(U(TWO_POW_64), unsigned_big));
}

TEST(Hugeint, ConvertsFromIntegers) {
	hugeint_t result;
	EXPECT_TRUE(Hugeint::TryConvert(int8_t(-5), result));
	EXPECT_EQ(N(result), -5);
	EXPECT_TRUE(Hugeint::TryConvert(~uint64_t(0), result));
	EXPECT_EQ(N(result), static_cast<int128>(TWO_POW_64 - 1));
	EXPECT_EQ(N(Hugeint::Convert(uint64_t(1) << 63)), static_cast<int128>(1) << 63);
	EXPECT_EQ(N(Hugeint::Convert(int16_t(-300))), -300);

	uhugeint_t unsigned_result(77);
	EXPECT_FALSE(Uhugeint::TryConvert(int32_t(-1), unsigned_result));
	EXPECT_EQ(unsigned_result, uhugeint_t(77));
	EXPECT_TRUE(Uhugeint::TryConvert(int64_t(5), unsigned_result));
	EXPECT_EQ(unsigned_result, uhugeint_t(5));
	EXPECT_EQ(ErrorOf([] { Uhugeint::Convert(int64_t(-3)); }),
	          OutOfRange("Type INT64 with value -3 can't be cast because the value is out of range for the "
	                     "destination type UINT128"));
}

TEST(Hugeint, ConvertsFromText) {
	struct Case {
		const char *text;
		bool fits;
		int128 expected;
	};
	const Case cases[] = {
	    {"170141183460469231731687303715884105727", true, MAX128},
	    {"-170141183460469231731687303715884105728", true, MIN128},
	    {"170141183460469231731687303715884105728", false, 0},
	    {" 42 ", true, 42},
	    {"-7", true, -7},
	    {"1.5", false, 0},
	    {"abc", false, 0},
	    {"", false, 0},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.text);
		hugeint_t result(int64_t(5));
		EXPECT_EQ(Hugeint::TryConvert(c.text, result), c.fits);
		if (c.fits) {
			EXPECT_EQ(N(result), c.expected);
		}
	}
	uhugeint_t unsigned_result;
	ASSERT_TRUE(Uhugeint::TryConvert("340282366920938463463374607431768211455", unsigned_result));
	EXPECT_EQ(UN(unsigned_result), ~static_cast<uint128>(0));
	EXPECT_FALSE(Uhugeint::TryConvert("340282366920938463463374607431768211456", unsigned_result));
	EXPECT_FALSE(Uhugeint::TryConvert("-1", unsigned_result));
}

TEST(Hugeint, ConvertsToFloatingPoint) {
	double value;
	ASSERT_TRUE(Hugeint::TryCast(H(-1), value));
	EXPECT_EQ(value, -1.0);
	ASSERT_TRUE(Hugeint::TryCast(H(-static_cast<int128>(TWO_POW_64)), value));
	EXPECT_EQ(value, -18446744073709551616.0);
	ASSERT_TRUE(Hugeint::TryCast(H(MIN128), value));
	EXPECT_EQ(value, -std::ldexp(1.0, 127));
	ASSERT_TRUE(Hugeint::TryCast(H(static_cast<int128>(3) << 64), value));
	EXPECT_EQ(value, 3 * 18446744073709551616.0);
	float single;
	ASSERT_TRUE(Hugeint::TryCast(H(1) << hugeint_t(int64_t(100)), single));
	EXPECT_EQ(single, std::ldexp(1.0f, 100));
	long double extended;
	ASSERT_TRUE(Hugeint::TryCast(H(-static_cast<int128>(TWO_POW_64) - 5), extended));
	EXPECT_EQ(extended, -18446744073709551621.0L);
	ASSERT_TRUE(Uhugeint::TryCast(U(~static_cast<uint128>(0)), value));
	EXPECT_EQ(value, std::ldexp(1.0, 128));
}

TEST(Hugeint, ConvertsFromFloatingPointByTruncation) {
	struct Case {
		double value;
		bool fits;
		int128 expected;
	};
	const double two_pow_127 = std::ldexp(1.0, 127);
	const Case cases[] = {
	    {-1.5, true, -1},
	    {1.9, true, 1},
	    {-0.0, true, 0},
	    {1e38, true, static_cast<int128>(1e38)},
	    {-two_pow_127, false, 0},
	    {two_pow_127, false, 0},
	    {std::nextafter(two_pow_127, 0.0), true, static_cast<int128>(std::nextafter(two_pow_127, 0.0))},
	    {-std::ldexp(1.0, 100) - std::ldexp(1.0, 60), true,
	     -(static_cast<int128>(1) << 100) - (static_cast<int128>(1) << 60)},
	    {std::nan(""), false, 0},
	    {std::numeric_limits<double>::infinity(), false, 0},
	    {-std::numeric_limits<double>::infinity(), false, 0},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::to_string(c.value));
		hugeint_t result(int64_t(123));
		EXPECT_EQ(Hugeint::TryConvert(c.value, result), c.fits);
		EXPECT_EQ(N(result), c.fits ? c.expected : 123);
	}
	hugeint_t result;
	EXPECT_TRUE(Hugeint::TryConvert(2.75f, result));
	EXPECT_EQ(N(result), 2);
	EXPECT_FALSE(Hugeint::TryConvert(std::numeric_limits<long double>::quiet_NaN(), result));
	EXPECT_TRUE(Hugeint::TryConvert(-12345.9L, result));
	EXPECT_EQ(N(result), -12345);
	EXPECT_EQ(ErrorOf([] { Hugeint::Convert(1e39); }),
	          OutOfRange("Type DOUBLE with value 999999999999999939709166371603178586112.000000 can't be cast "
	                     "because the value is out of range for the destination type INT128"));

	uhugeint_t unsigned_result(uint64_t(55));
	EXPECT_FALSE(Uhugeint::TryConvert(-0.5, unsigned_result));
	EXPECT_TRUE(Uhugeint::TryConvert(-0.0, unsigned_result));
	EXPECT_EQ(unsigned_result, uhugeint_t(0));
	EXPECT_FALSE(Uhugeint::TryConvert(std::ldexp(1.0, 128), unsigned_result));
	EXPECT_TRUE(Uhugeint::TryConvert(std::ldexp(1.0, 64), unsigned_result));
	EXPECT_EQ(unsigned_result.upper, 1u);
	EXPECT_EQ(unsigned_result.lower, 0u);
	EXPECT_TRUE(Uhugeint::TryConvert(std::ldexp(1.0, 127) + std::ldexp(1.0, 80) * 3, unsigned_result));
	EXPECT_EQ(UN(unsigned_result), (static_cast<uint128>(1) << 127) + (static_cast<uint128>(3) << 80));

	EXPECT_FALSE(Uhugeint::TryConvert(-0.5L, unsigned_result));
	EXPECT_FALSE(Uhugeint::TryConvert(std::ldexp(1.0L, 128), unsigned_result));
	EXPECT_FALSE(Uhugeint::TryConvert(std::numeric_limits<long double>::infinity(), unsigned_result));
	EXPECT_TRUE(Uhugeint::TryConvert(std::ldexp(1.0L, 64), unsigned_result));
	EXPECT_EQ(unsigned_result.upper, 1u);
	EXPECT_EQ(unsigned_result.lower, 0u);
}

TEST(Hugeint, PrintsDecimalText) {
	EXPECT_EQ(Hugeint::ToString(H(0)), "0");
	EXPECT_EQ(Hugeint::ToString(H(-1)), "-1");
	EXPECT_EQ(H(MIN128).ToString(), "-170141183460469231731687303715884105728");
	EXPECT_EQ(H(MAX128).ToString(), "170141183460469231731687303715884105727");
	EXPECT_EQ(H(static_cast<int128>(TWO_POW_64)).ToString(), "18446744073709551616");
	EXPECT_EQ(Uhugeint::ToString(uhugeint_t(0)), "0");
	EXPECT_EQ(U(~static_cast<uint128>(0)).ToString(), "340282366920938463463374607431768211455");
	std::mt19937_64 rng(3);
	for (int i = 0; i < 2000; i++) {
		const int128 value = RandomValue(rng);
		ASSERT_EQ(H(value).ToString(), Text(value));
	}
}

TEST(Hugeint, PowersOfTenAreExact) {
	uint128 power = 1;
	for (int exponent = 0; exponent < 39; exponent++) {
		SCOPED_TRACE(exponent);
		EXPECT_EQ(N(Hugeint::POWERS_OF_TEN[exponent]), static_cast<int128>(power));
		EXPECT_EQ(UN(Uhugeint::POWERS_OF_TEN[exponent]), power);
		power *= 10;
	}
	EXPECT_EQ(Hugeint::POWERS_OF_TEN[38].ToString(), "1" + std::string(38, '0'));
}

TEST(Hugeint, UnsignedTryAddAndSubtractStoreTheWrappedValue) {
	uhugeint_t value = U(~static_cast<uint128>(0));
	EXPECT_FALSE(Uhugeint::TryAddInPlace(value, uhugeint_t(2)));
	EXPECT_EQ(value, uhugeint_t(1));
	value = U(static_cast<uint128>(5) << 64);
	EXPECT_TRUE(Uhugeint::TryAddInPlace(value, U(~uint64_t(0))));
	EXPECT_EQ(UN(value), (static_cast<uint128>(5) << 64) + ~uint64_t(0));
	value = uhugeint_t(5);
	EXPECT_FALSE(Uhugeint::TrySubtractInPlace(value, U(~static_cast<uint128>(0))));
	EXPECT_EQ(value, uhugeint_t(6));
	value = uhugeint_t(5);
	EXPECT_TRUE(Uhugeint::TrySubtractInPlace(value, uhugeint_t(5)));
	EXPECT_EQ(value, uhugeint_t(0));
	uhugeint_t negated;
	EXPECT_TRUE(Uhugeint::TryNegate(uhugeint_t(1), negated));
	EXPECT_EQ(negated, U(~static_cast<uint128>(0)));
}

} // namespace vellum
