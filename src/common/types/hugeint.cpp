#include "vellum/common/types/hugeint.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/numeric_helper.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <cmath>
#include <limits>

namespace vellum {

namespace {

using int128 = __int128;
using uint128 = unsigned __int128;

constexpr hugeint_t HUGEINT_MIN(std::numeric_limits<int64_t>::min(), 0);

constexpr uint128 ToNative(hugeint_t value) {
	return (static_cast<uint128>(static_cast<uint64_t>(value.upper)) << 64) | value.lower;
}

constexpr hugeint_t FromNative(uint128 value) {
	return hugeint_t(static_cast<int64_t>(static_cast<uint64_t>(value >> 64)), static_cast<uint64_t>(value));
}

constexpr hugeint_t PowerOfTen(int exponent) {
	uint128 result = 1;
	for (int i = 0; i < exponent; i++) {
		result *= 10;
	}
	return FromNative(result);
}

[[noreturn]] void ThrowNegationOutOfRange() {
	throw OutOfRangeException("Negation of HUGEINT is out of range!");
}

} // namespace

const hugeint_t Hugeint::POWERS_OF_TEN[] = {
    PowerOfTen(0),  PowerOfTen(1),  PowerOfTen(2),  PowerOfTen(3),  PowerOfTen(4),  PowerOfTen(5),  PowerOfTen(6),
    PowerOfTen(7),  PowerOfTen(8),  PowerOfTen(9),  PowerOfTen(10), PowerOfTen(11), PowerOfTen(12), PowerOfTen(13),
    PowerOfTen(14), PowerOfTen(15), PowerOfTen(16), PowerOfTen(17), PowerOfTen(18), PowerOfTen(19), PowerOfTen(20),
    PowerOfTen(21), PowerOfTen(22), PowerOfTen(23), PowerOfTen(24), PowerOfTen(25), PowerOfTen(26), PowerOfTen(27),
    PowerOfTen(28), PowerOfTen(29), PowerOfTen(30), PowerOfTen(31), PowerOfTen(32), PowerOfTen(33), PowerOfTen(34),
    PowerOfTen(35), PowerOfTen(36), PowerOfTen(37), PowerOfTen(38)};

//===--------------------------------------------------------------------===//
// Free functions and member operators
//===--------------------------------------------------------------------===//
int Sign(hugeint_t value) {
	if (value.upper < 0) {
		return -1;
	}
	return (value.upper == 0 && value.lower == 0) ? 0 : 1;
}

hugeint_t Abs(hugeint_t value) {
	return value * hugeint_t(Sign(value));
}

std::string hugeint_t::ToString() const {
	return Hugeint::ToString(*this);
}

hugeint_t hugeint_t::operator*(const hugeint_t &rhs) const {
	return Hugeint::Multiply<false>(*this, rhs);
}

hugeint_t hugeint_t::operator/(const hugeint_t &rhs) const {
	return Hugeint::Divide<false>(*this, rhs);
}

hugeint_t hugeint_t::operator%(const hugeint_t &rhs) const {
	return Hugeint::Modulo<false>(*this, rhs);
}

hugeint_t hugeint_t::operator>>(const hugeint_t &rhs) const {
	if (rhs.upper != 0 || rhs.lower > 127) {
		return hugeint_t(0);
	}
	const uint64_t shift = rhs.lower;
	if (shift == 0) {
		return *this;
	}
	const int64_t sign_fill = upper >> 63;
	if (shift == 64) {
		return hugeint_t(sign_fill, static_cast<uint64_t>(upper));
	}
	if (shift < 64) {
		return hugeint_t(upper >> shift, (static_cast<uint64_t>(upper) << (64 - shift)) | (lower >> shift));
	}
	return hugeint_t(sign_fill, static_cast<uint64_t>(upper >> (shift - 64)));
}

hugeint_t hugeint_t::operator<<(const hugeint_t &rhs) const {
	if (upper < 0 || rhs.upper != 0 || rhs.lower > 127) {
		return hugeint_t(0);
	}
	const uint64_t shift = rhs.lower;
	if (shift == 0) {
		return *this;
	}
	constexpr uint64_t clear_sign = 0x7FFFFFFFFFFFFFFFULL;
	if (shift == 64) {
		// Bit 63 of the old lower half lands in the sign bit unmasked.
		return hugeint_t(static_cast<int64_t>(lower), 0);
	}
	if (shift < 64) {
		uint64_t new_upper = ((static_cast<uint64_t>(upper) << shift) + (lower >> (64 - shift))) & clear_sign;
		return hugeint_t(static_cast<int64_t>(new_upper), lower << shift);
	}
	return hugeint_t(static_cast<int64_t>((lower << (shift - 64)) & clear_sign), 0);
}

hugeint_t::operator uhugeint_t() const {
	return uhugeint_t(static_cast<uint64_t>(upper), lower);
}

//===--------------------------------------------------------------------===//
// Negation
//===--------------------------------------------------------------------===//
template <bool CHECK_OVERFLOW>
void Hugeint::NegateInPlace(hugeint_t &input) {
	if (CHECK_OVERFLOW && input == HUGEINT_MIN) {
		ThrowNegationOutOfRange();
	}
	input = -input;
}

template void Hugeint::NegateInPlace<false>(hugeint_t &input);
template void Hugeint::NegateInPlace<true>(hugeint_t &input);

bool Hugeint::TryNegate(hugeint_t input, hugeint_t &result) {
	if (input == HUGEINT_MIN) {
		return false;
	}
	result = -input;
	return true;
}

hugeint_t Hugeint::Abs(hugeint_t input) {
	if (input.upper >= 0) {
		return input;
	}
	NegateInPlace<true>(input);
	return input;
}

//===--------------------------------------------------------------------===//
// Addition and subtraction
//===--------------------------------------------------------------------===//
bool Hugeint::TryAddInPlace(hugeint_t &lhs, hugeint_t rhs) {
	const uint64_t new_lower = lhs.lower + rhs.lower;
	const int64_t carry = new_lower < lhs.lower ? 1 : 0;
	if (rhs.upper >= 0) {
		if (lhs.upper > std::numeric_limits<int64_t>::max() - rhs.upper - carry) {
			return false;
		}
	} else {
		// -rhs.upper - carry cannot overflow: rhs.upper is negative and carry at most 1.
		if (lhs.upper < std::numeric_limits<int64_t>::min() - rhs.upper - carry) {
			return false;
		}
	}
	// The sum fits now, but a step of it may not: add in unsigned arithmetic.
	lhs.upper = static_cast<int64_t>(static_cast<uint64_t>(lhs.upper) + static_cast<uint64_t>(carry) +
	                                 static_cast<uint64_t>(rhs.upper));
	lhs.lower = new_lower;
	return true;
}

bool Hugeint::TrySubtractInPlace(hugeint_t &lhs, hugeint_t rhs) {
	const int64_t borrow = lhs.lower < rhs.lower ? 1 : 0;
	if (rhs.upper >= 0) {
		if (std::numeric_limits<int64_t>::min() + rhs.upper + borrow > lhs.upper) {
			return false;
		}
	} else {
		if (std::numeric_limits<int64_t>::max() + rhs.upper + borrow < lhs.upper) {
			return false;
		}
	}
	lhs.upper = static_cast<int64_t>(static_cast<uint64_t>(lhs.upper) - static_cast<uint64_t>(rhs.upper) -
	                                 static_cast<uint64_t>(borrow));
	lhs.lower = lhs.lower - rhs.lower;
	return true;
}

template <bool CHECK_OVERFLOW>
hugeint_t Hugeint::Add(hugeint_t lhs, hugeint_t rhs) {
	if (!CHECK_OVERFLOW) {
		return lhs + rhs;
	}
	hugeint_t result = lhs;
	if (!TryAddInPlace(result, rhs)) {
		throw OutOfRangeException("Overflow in HUGEINT addition: %s + %s", lhs.ToString(), rhs.ToString());
	}
	return result;
}

template <bool CHECK_OVERFLOW>
hugeint_t Hugeint::Subtract(hugeint_t lhs, hugeint_t rhs) {
	if (!CHECK_OVERFLOW) {
		return lhs - rhs;
	}
	hugeint_t result = lhs;
	if (!TrySubtractInPlace(result, rhs)) {
		throw OutOfRangeException("Overflow in HUGEINT subtraction: %s - %s", lhs.ToString(), rhs.ToString());
	}
	return result;
}

//===--------------------------------------------------------------------===//
// Multiplication
//===--------------------------------------------------------------------===//
namespace {

//! The low 128 bits of the product, by sign and magnitude.
hugeint_t MultiplyWrapping(hugeint_t lhs, hugeint_t rhs) {
	// Sign and magnitude: the dropped upper * upper term only affects bits above 127.
	const bool lhs_negative = lhs.upper < 0;
	const bool rhs_negative = rhs.upper < 0;
	if (lhs_negative) {
		Hugeint::NegateInPlace<false>(lhs);
	}
	if (rhs_negative) {
		Hugeint::NegateInPlace<false>(rhs);
	}
	const uint128 low_product = static_cast<uint128>(lhs.lower) * rhs.lower;
	const uint64_t upper = static_cast<uint64_t>(lhs.upper) * rhs.lower + lhs.lower * static_cast<uint64_t>(rhs.upper) +
	                       static_cast<uint64_t>(low_product >> 64);
	hugeint_t result(static_cast<int64_t>(upper), static_cast<uint64_t>(low_product));
	if (lhs_negative != rhs_negative) {
		Hugeint::NegateInPlace<false>(result);
	}
	return result;
}

} // namespace

bool Hugeint::TryMultiply(hugeint_t lhs, hugeint_t rhs, hugeint_t &result) {
	// The minimum has no magnitude of its own, so settle it first.
	if (lhs == HUGEINT_MIN || rhs == HUGEINT_MIN) {
		if (lhs == hugeint_t(0) || rhs == hugeint_t(0)) {
			result = hugeint_t(0);
			return true;
		}
		if (lhs == hugeint_t(1) || rhs == hugeint_t(1)) {
			result = HUGEINT_MIN;
			return true;
		}
		return false;
	}
	const bool lhs_negative = lhs.upper < 0;
	const bool rhs_negative = rhs.upper < 0;
	if (lhs_negative) {
		NegateInPlace<false>(lhs);
	}
	if (rhs_negative) {
		NegateInPlace<false>(rhs);
	}
	uint128 magnitude;
	if (__builtin_mul_overflow(ToNative(lhs), ToNative(rhs), &magnitude)) {
		return false;
	}
	// A magnitude of 2^127 or more is refused even when the product would be -2^127.
	if (magnitude >> 127) {
		return false;
	}
	hugeint_t product = FromNative(magnitude);
	if (lhs_negative != rhs_negative) {
		NegateInPlace<false>(product);
	}
	result = product;
	return true;
}

template <bool CHECK_OVERFLOW>
hugeint_t Hugeint::Multiply(hugeint_t lhs, hugeint_t rhs) {
	if (!CHECK_OVERFLOW) {
		return MultiplyWrapping(lhs, rhs);
	}
	hugeint_t result;
	if (!TryMultiply(lhs, rhs, result)) {
		throw OutOfRangeException("Overflow in HUGEINT multiplication: %s * %s", lhs.ToString(), rhs.ToString());
	}
	return result;
}

//===--------------------------------------------------------------------===//
// Division
//===--------------------------------------------------------------------===//
hugeint_t Hugeint::DivMod(hugeint_t lhs, hugeint_t rhs, hugeint_t &remainder) {
	if (rhs == hugeint_t(0)) {
		remainder = lhs;
		return hugeint_t(0);
	}
	if (lhs == HUGEINT_MIN && rhs == hugeint_t(-1)) {
		// The one quotient that does not fit wraps to the minimum itself.
		remainder = hugeint_t(0);
		return HUGEINT_MIN;
	}
	// Native division truncates toward zero and gives the remainder the sign of the
	// dividend, which is the contract; the two cases it cannot do are handled above.
	const int128 left = static_cast<int128>(ToNative(lhs));
	const int128 right = static_cast<int128>(ToNative(rhs));
	remainder = FromNative(static_cast<uint128>(left % right));
	return FromNative(static_cast<uint128>(left / right));
}

bool Hugeint::TryDivMod(hugeint_t lhs, hugeint_t rhs, hugeint_t &result, hugeint_t &remainder) {
	if (rhs == hugeint_t(0) || (lhs == HUGEINT_MIN && rhs == hugeint_t(-1))) {
		return false;
	}
	result = DivMod(lhs, rhs, remainder);
	return true;
}

hugeint_t Hugeint::DivModPositive(hugeint_t lhs, uint64_t rhs, uint64_t &remainder) {
	const uint128 left = ToNative(lhs);
	remainder = static_cast<uint64_t>(left % rhs);
	return FromNative(left / rhs);
}

template <bool CHECK_OVERFLOW>
hugeint_t Hugeint::Divide(hugeint_t lhs, hugeint_t rhs) {
	hugeint_t result, remainder;
	if (!CHECK_OVERFLOW) {
		return DivMod(lhs, rhs, remainder);
	}
	if (rhs == hugeint_t(0)) {
		throw InternalException("Hugeint division by zero!");
	}
	if (!TryDivMod(lhs, rhs, result, remainder)) {
		throw OutOfRangeException("Overflow in HUGEINT division: %s / %s", lhs.ToString(), rhs.ToString());
	}
	return result;
}

template <bool CHECK_OVERFLOW>
hugeint_t Hugeint::Modulo(hugeint_t lhs, hugeint_t rhs) {
	if (CHECK_OVERFLOW && rhs == hugeint_t(0)) {
		throw InternalException("Hugeint division by zero!");
	}
	// The minimum modulo -1 is 0, which fits: only the zero divisor fails.
	hugeint_t remainder;
	DivMod(lhs, rhs, remainder);
	return remainder;
}

template hugeint_t Hugeint::Add<false>(hugeint_t lhs, hugeint_t rhs);
template hugeint_t Hugeint::Add<true>(hugeint_t lhs, hugeint_t rhs);
template hugeint_t Hugeint::Subtract<false>(hugeint_t lhs, hugeint_t rhs);
template hugeint_t Hugeint::Subtract<true>(hugeint_t lhs, hugeint_t rhs);
template hugeint_t Hugeint::Multiply<false>(hugeint_t lhs, hugeint_t rhs);
template hugeint_t Hugeint::Multiply<true>(hugeint_t lhs, hugeint_t rhs);
template hugeint_t Hugeint::Divide<false>(hugeint_t lhs, hugeint_t rhs);
template hugeint_t Hugeint::Divide<true>(hugeint_t lhs, hugeint_t rhs);
template hugeint_t Hugeint::Modulo<false>(hugeint_t lhs, hugeint_t rhs);
template hugeint_t Hugeint::Modulo<true>(hugeint_t lhs, hugeint_t rhs);

//===--------------------------------------------------------------------===//
// Text
//===--------------------------------------------------------------------===//
std::string Hugeint::ToString(hugeint_t input) {
	if (input == HUGEINT_MIN) {
		return HUGEINT_MINIMUM_STRING;
	}
	const bool negative = input.upper < 0;
	if (negative) {
		NegateInPlace<true>(input);
	}
	// 39 digits at most and the sign, written from the back.
	char buffer[40];
	char *end = buffer + sizeof(buffer);
	char *position = NumericHelper::FormatUnsigned<hugeint_t>(input, end);
	if (negative) {
		*--position = '-';
	}
	return std::string(position, end);
}

} // namespace vellum
