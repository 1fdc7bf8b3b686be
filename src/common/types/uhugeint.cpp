#include "vellum/common/types/uhugeint.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"

#include <cmath>
#include <limits>

namespace vellum {

namespace {

using uint128 = unsigned __int128;

constexpr uint128 ToNative(uhugeint_t value) {
	return (static_cast<uint128>(value.upper) << 64) | value.lower;
}

constexpr uhugeint_t FromNative(uint128 value) {
	return uhugeint_t(static_cast<uint64_t>(value >> 64), static_cast<uint64_t>(value));
}

constexpr uhugeint_t PowerOfTen(int exponent) {
	uint128 result = 1;
	for (int i = 0; i < exponent; i++) {
		result *= 10;
	}
	return FromNative(result);
}

} // namespace

const uhugeint_t Uhugeint::POWERS_OF_TEN[] = {
    PowerOfTen(0),  PowerOfTen(1),  PowerOfTen(2),  PowerOfTen(3),  PowerOfTen(4),  PowerOfTen(5),  PowerOfTen(6),
    PowerOfTen(7),  PowerOfTen(8),  PowerOfTen(9),  PowerOfTen(10), PowerOfTen(11), PowerOfTen(12), PowerOfTen(13),
    PowerOfTen(14), PowerOfTen(15), PowerOfTen(16), PowerOfTen(17), PowerOfTen(18), PowerOfTen(19), PowerOfTen(20),
    PowerOfTen(21), PowerOfTen(22), PowerOfTen(23), PowerOfTen(24), PowerOfTen(25), PowerOfTen(26), PowerOfTen(27),
    PowerOfTen(28), PowerOfTen(29), PowerOfTen(30), PowerOfTen(31), PowerOfTen(32), PowerOfTen(33), PowerOfTen(34),
    PowerOfTen(35), PowerOfTen(36), PowerOfTen(37), PowerOfTen(38)};

//===--------------------------------------------------------------------===//
// Free functions and member operators
//===--------------------------------------------------------------------===//
int Sign(uhugeint_t value) {
	return (value.upper == 0 && value.lower == 0) ? 0 : 1;
}

uhugeint_t Abs(uhugeint_t value) {
	return value;
}

std::string uhugeint_t::ToString() const {
	return Uhugeint::ToString(*this);
}

uhugeint_t uhugeint_t::operator*(const uhugeint_t &rhs) const {
	return Uhugeint::Multiply<false>(*this, rhs);
}

uhugeint_t uhugeint_t::operator/(const uhugeint_t &rhs) const {
	return Uhugeint::Divide<false>(*this, rhs);
}

uhugeint_t uhugeint_t::operator%(const uhugeint_t &rhs) const {
	return Uhugeint::Modulo<false>(*this, rhs);
}

uhugeint_t uhugeint_t::operator>>(const uhugeint_t &rhs) const {
	if (rhs.upper != 0 || rhs.lower > 127) {
		return uhugeint_t(0);
	}
	return FromNative(ToNative(*this) >> rhs.lower);
}

uhugeint_t uhugeint_t::operator<<(const uhugeint_t &rhs) const {
	if (rhs.upper != 0 || rhs.lower > 127) {
		return uhugeint_t(0);
	}
	return FromNative(ToNative(*this) << rhs.lower);
}

uhugeint_t::operator hugeint_t() const {
	return hugeint_t(static_cast<int64_t>(upper), lower);
}

//===--------------------------------------------------------------------===//
// Arithmetic
//===--------------------------------------------------------------------===//
bool Uhugeint::TryAddInPlace(uhugeint_t &lhs, uhugeint_t rhs) {
	uint128 sum;
	const bool overflow = __builtin_add_overflow(ToNative(lhs), ToNative(rhs), &sum);
	// The wrapped sum is stored even on overflow; callers only read it after true.
	lhs = FromNative(sum);
	return !overflow;
}

bool Uhugeint::TrySubtractInPlace(uhugeint_t &lhs, uhugeint_t rhs) {
	const bool below_zero = rhs > lhs;
	lhs = lhs - rhs;
	return !below_zero;
}

bool Uhugeint::TryMultiply(uhugeint_t lhs, uhugeint_t rhs, uhugeint_t &result) {
	uint128 product;
	if (__builtin_mul_overflow(ToNative(lhs), ToNative(rhs), &product)) {
		return false;
	}
	result = FromNative(product);
	return true;
}

uhugeint_t Uhugeint::DivMod(uhugeint_t lhs, uhugeint_t rhs, uhugeint_t &remainder) {
	if (!rhs) {
		remainder = lhs;
		return uhugeint_t(0);
	}
	const uint128 left = ToNative(lhs);
	const uint128 right = ToNative(rhs);
	remainder = FromNative(left % right);
	return FromNative(left / right);
}

bool Uhugeint::TryDivMod(uhugeint_t lhs, uhugeint_t rhs, uhugeint_t &result, uhugeint_t &remainder) {
	if (!rhs) {
		return false;
	}
	result = DivMod(lhs, rhs, remainder);
	return true;
}

template <bool CHECK_OVERFLOW>
uhugeint_t Uhugeint::Add(uhugeint_t lhs, uhugeint_t rhs) {
	uhugeint_t result = lhs;
	if (!TryAddInPlace(result, rhs) && CHECK_OVERFLOW) {
		throw OutOfRangeException("Overflow in UHUGEINT addition: %s + %s", lhs.ToString(), rhs.ToString());
	}
	return result;
}

template <bool CHECK_OVERFLOW>
uhugeint_t Uhugeint::Subtract(uhugeint_t lhs, uhugeint_t rhs) {
	uhugeint_t result = lhs;
	if (!TrySubtractInPlace(result, rhs) && CHECK_OVERFLOW) {
		throw OutOfRangeException("Overflow in UHUGEINT subtraction: %s - %s", lhs.ToString(), rhs.ToString());
	}
	return result;
}

template <bool CHECK_OVERFLOW>
uhugeint_t Uhugeint::Multiply(uhugeint_t lhs, uhugeint_t rhs) {
	if (!CHECK_OVERFLOW) {
		return FromNative(ToNative(lhs) * ToNative(rhs));
	}
	uhugeint_t result;
	if (!TryMultiply(lhs, rhs, result)) {
		throw OutOfRangeException("Overflow in UHUGEINT multiplication: %s * %s", lhs.ToString(), rhs.ToString());
	}
	return result;
}

// An unsigned quotient or remainder cannot overflow, so both instances are the same; a
// zero divisor gives quotient 0 and the dividend as remainder, as the SQL operators expect.
template <bool CHECK_OVERFLOW>
uhugeint_t Uhugeint::Divide(uhugeint_t lhs, uhugeint_t rhs) {
	uhugeint_t remainder;
	return DivMod(lhs, rhs, remainder);
}

template <bool CHECK_OVERFLOW>
uhugeint_t Uhugeint::Modulo(uhugeint_t lhs, uhugeint_t rhs) {
	uhugeint_t remainder;
	DivMod(lhs, rhs, remainder);
	return remainder;
}

template uhugeint_t Uhugeint::Add<false>(uhugeint_t lhs, uhugeint_t rhs);
template uhugeint_t Uhugeint::Add<true>(uhugeint_t lhs, uhugeint_t rhs);
template uhugeint_t Uhugeint::Subtract<false>(uhugeint_t lhs, uhugeint_t rhs);
template uhugeint_t Uhugeint::Subtract<true>(uhugeint_t lhs, uhugeint_t rhs);
template uhugeint_t Uhugeint::Multiply<false>(uhugeint_t lhs, uhugeint_t rhs);
template uhugeint_t Uhugeint::Multiply<true>(uhugeint_t lhs, uhugeint_t rhs);
template uhugeint_t Uhugeint::Divide<false>(uhugeint_t lhs, uhugeint_t rhs);
template uhugeint_t Uhugeint::Divide<true>(uhugeint_t lhs, uhugeint_t rhs);
template uhugeint_t Uhugeint::Modulo<false>(uhugeint_t lhs, uhugeint_t rhs);
template uhugeint_t Uhugeint::Modulo<true>(uhugeint_t lhs, uhugeint_t rhs);

//===--------------------------------------------------------------------===//
// Text
//===--------------------------------------------------------------------===//
std::string Uhugeint::ToString(uhugeint_t input) {
	// 39 digits at most, written from the back.
	char buffer[39];
	char *end = buffer + sizeof(buffer);
	char *position = end;
	uint128 value = ToNative(input);
	do {
		*--position = static_cast<char>('0' + static_cast<int>(value % 10));
		value /= 10;
	} while (value != 0);
	return std::string(position, end);
}

} // namespace vellum
