#pragma once

#include <cstdint>
#include <string>

namespace vellum {

struct uhugeint_t;

//! A signed 128-bit integer (HUGEINT, and DECIMAL of width 19 to 38) in two's complement:
//! the value is upper * 2^64 + lower. This layout is what storage, serialization and
//! hashing read directly, so the field order and widths must never change.
//! The operators wrap modulo 2^128 like machine integers and never report overflow; the
//! overflow-detecting forms are the Try functions of `Hugeint`.
struct hugeint_t {
	uint64_t lower;
	int64_t upper;

	//! Trivial so that the type can live in unions and raw vector buffers.
	hugeint_t() = default;
	//! Sign-extends a 64-bit value.
	constexpr hugeint_t(int64_t value) : lower(static_cast<uint64_t>(value)), upper(value < 0 ? -1 : 0) { // NOLINT
	}
	constexpr hugeint_t(int64_t upper_p, uint64_t lower_p) : lower(lower_p), upper(upper_p) {}

	std::string ToString() const;

	// Non-short-circuit forms: selection and sort loops compare values whose upper halves
	// differ unpredictably, and flag arithmetic costs less than a mispredicted branch.
	bool operator==(const hugeint_t &rhs) const { return (lower == rhs.lower) & (upper == rhs.upper); }
	bool operator!=(const hugeint_t &rhs) const { return !(*this == rhs); }
	bool operator<(const hugeint_t &rhs) const {
		return (upper < rhs.upper) | ((upper == rhs.upper) & (lower < rhs.lower));
	}
	bool operator<=(const hugeint_t &rhs) const {
		return (upper < rhs.upper) | ((upper == rhs.upper) & (lower <= rhs.lower));
	}
	bool operator>(const hugeint_t &rhs) const { return rhs < *this; }
	bool operator>=(const hugeint_t &rhs) const { return rhs <= *this; }

	hugeint_t operator+(const hugeint_t &rhs) const {
		uint64_t new_lower = lower + rhs.lower;
		uint64_t carry = new_lower < lower ? 1 : 0;
		return hugeint_t(static_cast<int64_t>(static_cast<uint64_t>(upper) + static_cast<uint64_t>(rhs.upper) + carry),
		                 new_lower);
	}
	hugeint_t operator-(const hugeint_t &rhs) const {
		uint64_t new_lower = lower - rhs.lower;
		uint64_t borrow = lower < rhs.lower ? 1 : 0;
		return hugeint_t(static_cast<int64_t>(static_cast<uint64_t>(upper) - static_cast<uint64_t>(rhs.upper) - borrow),
		                 new_lower);
	}
	hugeint_t operator*(const hugeint_t &rhs) const;
	//! Quotient truncated toward zero; a zero divisor gives 0.
	hugeint_t operator/(const hugeint_t &rhs) const;
	//! Remainder with the sign of the dividend; a zero divisor gives the dividend.
	hugeint_t operator%(const hugeint_t &rhs) const;
	hugeint_t operator-() const {
		// -x = ~x + 1, done half by half so that the minimum stays the minimum.
		return hugeint_t(static_cast<int64_t>(~static_cast<uint64_t>(upper) + (lower == 0 ? 1 : 0)), ~lower + 1);
	}
	//! Shifts by a 128-bit amount; amounts outside 0 to 127 give 0.
	hugeint_t operator>>(const hugeint_t &rhs) const;
	//! Shifts a non-negative value; a negative value or an amount outside 0 to 127 gives 0.
	hugeint_t operator<<(const hugeint_t &rhs) const;
	hugeint_t operator&(const hugeint_t &rhs) const { return hugeint_t(upper & rhs.upper, lower & rhs.lower); }
	hugeint_t operator|(const hugeint_t &rhs) const { return hugeint_t(upper | rhs.upper, lower | rhs.lower); }
	hugeint_t operator^(const hugeint_t &rhs) const { return hugeint_t(upper ^ rhs.upper, lower ^ rhs.lower); }
	hugeint_t operator~() const { return hugeint_t(~upper, ~lower); }

	hugeint_t &operator+=(const hugeint_t &rhs) { return *this = *this + rhs; }
	hugeint_t &operator-=(const hugeint_t &rhs) { return *this = *this - rhs; }
	hugeint_t &operator*=(const hugeint_t &rhs) { return *this = *this * rhs; }
	hugeint_t &operator/=(const hugeint_t &rhs) { return *this = *this / rhs; }
	hugeint_t &operator%=(const hugeint_t &rhs) { return *this = *this % rhs; }
	hugeint_t &operator>>=(const hugeint_t &rhs) { return *this = *this >> rhs; }
	hugeint_t &operator<<=(const hugeint_t &rhs) { return *this = *this << rhs; }
	hugeint_t &operator&=(const hugeint_t &rhs) { return *this = *this & rhs; }
	hugeint_t &operator|=(const hugeint_t &rhs) { return *this = *this | rhs; }
	hugeint_t &operator^=(const hugeint_t &rhs) { return *this = *this ^ rhs; }

	bool operator!() const { return lower == 0 && upper == 0; }
	explicit operator bool() const { return lower != 0 || upper != 0; }

	//! The low bits of `lower`, unchecked. Explicit so that mixed expressions such as
	//! `value + 1` stay 128-bit instead of becoming ambiguous.
	explicit operator int8_t() const { return static_cast<int8_t>(lower); }
	explicit operator int16_t() const { return static_cast<int16_t>(lower); }
	explicit operator int32_t() const { return static_cast<int32_t>(lower); }
	explicit operator int64_t() const { return static_cast<int64_t>(lower); }
	explicit operator uint8_t() const { return static_cast<uint8_t>(lower); }
	explicit operator uint16_t() const { return static_cast<uint16_t>(lower); }
	explicit operator uint32_t() const { return static_cast<uint32_t>(lower); }
	explicit operator uint64_t() const { return lower; }
	//! The same 128 bits read as unsigned.
	explicit operator uhugeint_t() const;
};

static_assert(sizeof(hugeint_t) == 16, "hugeint_t is stored as exactly 128 bits");

//! -1, 0 or 1.
int Sign(hugeint_t value);
//! value * Sign(value) with the wrapping multiplication: the minimum stays the minimum.
hugeint_t Abs(hugeint_t value);

//! Arithmetic, division and conversions of `hugeint_t`. The Try functions report
//! overflow by returning false and leave their outputs untouched; the forms with a
//! CHECK_OVERFLOW flag of true throw `OutOfRangeException` instead; with false they wrap.
class Hugeint {
public:
	//! The text of the minimum, which cannot be negated to print its magnitude.
	static constexpr const char *HUGEINT_MINIMUM_STRING = "-170141183460469231731687303715884105728";
	static constexpr uint8_t CACHED_POWERS_OF_TEN = 39;
	//! 10^0 to 10^38, filled before any other code runs.
	static const hugeint_t POWERS_OF_TEN[CACHED_POWERS_OF_TEN];

	//! Decimal text with a leading '-' for negative values.
	static std::string ToString(hugeint_t input);

	//! Narrows or widens the value to T: true and `result` written when it fits.
	//! T: int8_t to int64_t, uint8_t to uint64_t, hugeint_t, uhugeint_t, float, double,
	//! long double.
	template <class T>
	static bool TryCast(hugeint_t input, T &result);
	//! Converts a T (integers, hugeint_t, float, double, long double, and NUL-terminated
	//! text) into a hugeint_t: true and `result` written when it is representable.
	template <class T>
	static bool TryConvert(T value, hugeint_t &result);
	//! TryConvert that throws `OutOfRangeException` when the value is not representable.
	template <class T>
	static hugeint_t Convert(T value);

	//! In-place negation; the minimum throws "Negation of HUGEINT is out of range!" when
	//! checked and stays the minimum when not.
	template <bool CHECK_OVERFLOW = true>
	static void NegateInPlace(hugeint_t &input);
	template <bool CHECK_OVERFLOW = true>
	static hugeint_t Negate(hugeint_t input) {
		NegateInPlace<CHECK_OVERFLOW>(input);
		return input;
	}
	static bool TryNegate(hugeint_t input, hugeint_t &result);
	//! |x|; throws `OutOfRangeException` for the minimum.
	static hugeint_t Abs(hugeint_t input);

	static bool TryAddInPlace(hugeint_t &lhs, hugeint_t rhs);
	static bool TrySubtractInPlace(hugeint_t &lhs, hugeint_t rhs);
	static bool TryMultiply(hugeint_t lhs, hugeint_t rhs, hugeint_t &result);
	//! False for a zero divisor and for the minimum divided by -1.
	static bool TryDivMod(hugeint_t lhs, hugeint_t rhs, hugeint_t &result, hugeint_t &remainder);

	template <bool CHECK_OVERFLOW = true>
	static hugeint_t Add(hugeint_t lhs, hugeint_t rhs);
	template <bool CHECK_OVERFLOW = true>
	static hugeint_t Subtract(hugeint_t lhs, hugeint_t rhs);
	template <bool CHECK_OVERFLOW = true>
	static hugeint_t Multiply(hugeint_t lhs, hugeint_t rhs);
	template <bool CHECK_OVERFLOW = true>
	static hugeint_t Divide(hugeint_t lhs, hugeint_t rhs);
	template <bool CHECK_OVERFLOW = true>
	static hugeint_t Modulo(hugeint_t lhs, hugeint_t rhs);

	//! Quotient truncated toward zero, remainder with the sign of the dividend. Never
	//! fails: a zero divisor gives quotient 0 and remainder lhs, and the minimum divided
	//! by -1 gives the minimum.
	static hugeint_t DivMod(hugeint_t lhs, hugeint_t rhs, hugeint_t &remainder);
	//! Requires: lhs >= 0 and 0 < rhs < 2^63.
	static hugeint_t DivModPositive(hugeint_t lhs, uint64_t rhs, uint64_t &remainder);
};

//! Instances provided by hugeint.cpp.
template <>
bool Hugeint::TryCast(hugeint_t input, int8_t &result);
template <>
bool Hugeint::TryCast(hugeint_t input, int16_t &result);
template <>
bool Hugeint::TryCast(hugeint_t input, int32_t &result);
template <>
bool Hugeint::TryCast(hugeint_t input, int64_t &result);
template <>
bool Hugeint::TryCast(hugeint_t input, uint8_t &result);
template <>
bool Hugeint::TryCast(hugeint_t input, uint16_t &result);
template <>
bool Hugeint::TryCast(hugeint_t input, uint32_t &result);
template <>
bool Hugeint::TryCast(hugeint_t input, uint64_t &result);
template <>
bool Hugeint::TryCast(hugeint_t input, hugeint_t &result);
template <>
bool Hugeint::TryCast(hugeint_t input, uhugeint_t &result);
template <>
bool Hugeint::TryCast(hugeint_t input, float &result);
template <>
bool Hugeint::TryCast(hugeint_t input, double &result);
template <>
bool Hugeint::TryCast(hugeint_t input, long double &result);

template <>
bool Hugeint::TryConvert(int8_t value, hugeint_t &result);
template <>
bool Hugeint::TryConvert(int16_t value, hugeint_t &result);
template <>
bool Hugeint::TryConvert(int32_t value, hugeint_t &result);
template <>
bool Hugeint::TryConvert(int64_t value, hugeint_t &result);
template <>
bool Hugeint::TryConvert(uint8_t value, hugeint_t &result);
template <>
bool Hugeint::TryConvert(uint16_t value, hugeint_t &result);
template <>
bool Hugeint::TryConvert(uint32_t value, hugeint_t &result);
template <>
bool Hugeint::TryConvert(uint64_t value, hugeint_t &result);
template <>
bool Hugeint::TryConvert(hugeint_t value, hugeint_t &result);
template <>
bool Hugeint::TryConvert(float value, hugeint_t &result);
template <>
bool Hugeint::TryConvert(double value, hugeint_t &result);
template <>
bool Hugeint::TryConvert(long double value, hugeint_t &result);
template <>
bool Hugeint::TryConvert(const char *value, hugeint_t &result);
template <>
hugeint_t Hugeint::Convert(hugeint_t value);

} // namespace vellum
