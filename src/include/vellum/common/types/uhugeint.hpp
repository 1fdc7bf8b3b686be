#pragma once

#include <cstdint>
#include <string>

namespace vellum {

struct hugeint_t;

//! An unsigned 128-bit integer (UHUGEINT): the value is upper * 2^64 + lower. Stored
//! and hashed by its halves, so the layout is fixed. Operators wrap modulo 2^128; the
//! overflow-detecting forms are the Try functions of `Uhugeint`.
struct uhugeint_t {
	uint64_t lower;
	uint64_t upper;

	//! Trivial so that the type can live in unions and raw vector buffers.
	uhugeint_t() = default;
	//! Zero-extends a 64-bit value.
	constexpr uhugeint_t(uint64_t value) : lower(value), upper(0) { // NOLINT
	}
	constexpr uhugeint_t(uint64_t upper_p, uint64_t lower_p) : lower(lower_p), upper(upper_p) {}

	std::string ToString() const;

	// Non-short-circuit forms: selection and sort loops compare values whose upper halves
	// differ unpredictably, and flag arithmetic costs less than a mispredicted branch.
	bool operator==(const uhugeint_t &rhs) const { return (lower == rhs.lower) & (upper == rhs.upper); }
	bool operator!=(const uhugeint_t &rhs) const { return !(*this == rhs); }
	bool operator<(const uhugeint_t &rhs) const {
		return (upper < rhs.upper) | ((upper == rhs.upper) & (lower < rhs.lower));
	}
	bool operator<=(const uhugeint_t &rhs) const {
		return (upper < rhs.upper) | ((upper == rhs.upper) & (lower <= rhs.lower));
	}
	bool operator>(const uhugeint_t &rhs) const { return rhs < *this; }
	bool operator>=(const uhugeint_t &rhs) const { return rhs <= *this; }

	uhugeint_t operator+(const uhugeint_t &rhs) const {
		uint64_t new_lower = lower + rhs.lower;
		return uhugeint_t(upper + rhs.upper + (new_lower < lower ? 1 : 0), new_lower);
	}
	uhugeint_t operator-(const uhugeint_t &rhs) const {
		return uhugeint_t(upper - rhs.upper - (lower < rhs.lower ? 1 : 0), lower - rhs.lower);
	}
	uhugeint_t operator*(const uhugeint_t &rhs) const;
	//! A zero divisor gives 0.
	uhugeint_t operator/(const uhugeint_t &rhs) const;
	//! A zero divisor gives the dividend.
	uhugeint_t operator%(const uhugeint_t &rhs) const;
	//! 0 - x modulo 2^128.
	uhugeint_t operator-() const { return uhugeint_t(~upper + (lower == 0 ? 1 : 0), ~lower + 1); }
	//! Logical shifts; amounts outside 0 to 127 give 0.
	uhugeint_t operator>>(const uhugeint_t &rhs) const;
	uhugeint_t operator<<(const uhugeint_t &rhs) const;
	uhugeint_t operator&(const uhugeint_t &rhs) const { return uhugeint_t(upper & rhs.upper, lower & rhs.lower); }
	uhugeint_t operator|(const uhugeint_t &rhs) const { return uhugeint_t(upper | rhs.upper, lower | rhs.lower); }
	uhugeint_t operator^(const uhugeint_t &rhs) const { return uhugeint_t(upper ^ rhs.upper, lower ^ rhs.lower); }
	uhugeint_t operator~() const { return uhugeint_t(~upper, ~lower); }

	uhugeint_t &operator+=(const uhugeint_t &rhs) { return *this = *this + rhs; }
	uhugeint_t &operator-=(const uhugeint_t &rhs) { return *this = *this - rhs; }
	uhugeint_t &operator*=(const uhugeint_t &rhs) { return *this = *this * rhs; }
	uhugeint_t &operator/=(const uhugeint_t &rhs) { return *this = *this / rhs; }
	uhugeint_t &operator%=(const uhugeint_t &rhs) { return *this = *this % rhs; }
	uhugeint_t &operator>>=(const uhugeint_t &rhs) { return *this = *this >> rhs; }
	uhugeint_t &operator<<=(const uhugeint_t &rhs) { return *this = *this << rhs; }
	uhugeint_t &operator&=(const uhugeint_t &rhs) { return *this = *this & rhs; }
	uhugeint_t &operator|=(const uhugeint_t &rhs) { return *this = *this | rhs; }
	uhugeint_t &operator^=(const uhugeint_t &rhs) { return *this = *this ^ rhs; }

	bool operator!() const { return lower == 0 && upper == 0; }
	explicit operator bool() const { return lower != 0 || upper != 0; }

	//! The low bits of `lower`, unchecked.
	explicit operator int8_t() const { return static_cast<int8_t>(lower); }
	explicit operator int16_t() const { return static_cast<int16_t>(lower); }
	explicit operator int32_t() const { return static_cast<int32_t>(lower); }
	explicit operator int64_t() const { return static_cast<int64_t>(lower); }
	explicit operator uint8_t() const { return static_cast<uint8_t>(lower); }
	explicit operator uint16_t() const { return static_cast<uint16_t>(lower); }
	explicit operator uint32_t() const { return static_cast<uint32_t>(lower); }
	explicit operator uint64_t() const { return lower; }
	//! The same 128 bits read as two's complement.
	explicit operator hugeint_t() const;
};

static_assert(sizeof(uhugeint_t) == 16, "uhugeint_t is stored as exactly 128 bits");

//! 1 for a non-zero value, 0 for zero.
int Sign(uhugeint_t value);
//! The value itself.
uhugeint_t Abs(uhugeint_t value);

//! Arithmetic, division and conversions of `uhugeint_t`; conventions as `Hugeint`.
class Uhugeint {
public:
	static constexpr uint8_t CACHED_POWERS_OF_TEN = 39;
	//! 10^0 to 10^38, filled before any other code runs.
	static const uhugeint_t POWERS_OF_TEN[CACHED_POWERS_OF_TEN];

	//! Decimal digits, "0" for zero.
	static std::string ToString(uhugeint_t input);

	//! T: int8_t to int64_t, uint8_t to uint64_t, uhugeint_t, hugeint_t, float, double.
	template <class T>
	static bool TryCast(uhugeint_t input, T &result);
	//! T: the integers, uhugeint_t, float, double, long double and NUL-terminated text.
	template <class T>
	static bool TryConvert(T value, uhugeint_t &result);
	//! TryConvert that throws `OutOfRangeException` when the value is not representable.
	template <class T>
	static uhugeint_t Convert(T value);

	//! 0 - x modulo 2^128 (an unsigned negation cannot fail).
	template <bool CHECK_OVERFLOW = true>
	static void NegateInPlace(uhugeint_t &input) {
		input = -input;
	}
	static bool TryNegate(uhugeint_t input, uhugeint_t &result) {
		result = -input;
		return true;
	}

	//! Store the wrapped sum or difference, and return false when it wrapped.
	static bool TryAddInPlace(uhugeint_t &lhs, uhugeint_t rhs);
	static bool TrySubtractInPlace(uhugeint_t &lhs, uhugeint_t rhs);
	static bool TryMultiply(uhugeint_t lhs, uhugeint_t rhs, uhugeint_t &result);
	//! False for a zero divisor.
	static bool TryDivMod(uhugeint_t lhs, uhugeint_t rhs, uhugeint_t &result, uhugeint_t &remainder);

	template <bool CHECK_OVERFLOW = true>
	static uhugeint_t Add(uhugeint_t lhs, uhugeint_t rhs);
	template <bool CHECK_OVERFLOW = true>
	static uhugeint_t Subtract(uhugeint_t lhs, uhugeint_t rhs);
	template <bool CHECK_OVERFLOW = true>
	static uhugeint_t Multiply(uhugeint_t lhs, uhugeint_t rhs);
	template <bool CHECK_OVERFLOW = true>
	static uhugeint_t Divide(uhugeint_t lhs, uhugeint_t rhs);
	template <bool CHECK_OVERFLOW = true>
	static uhugeint_t Modulo(uhugeint_t lhs, uhugeint_t rhs);

	//! Never fails: a zero divisor gives quotient 0 and remainder lhs.
	static uhugeint_t DivMod(uhugeint_t lhs, uhugeint_t rhs, uhugeint_t &remainder);
};

template <>
bool Uhugeint::TryCast(uhugeint_t input, int8_t &result);
template <>
bool Uhugeint::TryCast(uhugeint_t input, int16_t &result);
template <>
bool Uhugeint::TryCast(uhugeint_t input, int32_t &result);
template <>
bool Uhugeint::TryCast(uhugeint_t input, int64_t &result);
template <>
bool Uhugeint::TryCast(uhugeint_t input, uint8_t &result);
template <>
bool Uhugeint::TryCast(uhugeint_t input, uint16_t &result);
template <>
bool Uhugeint::TryCast(uhugeint_t input, uint32_t &result);
template <>
bool Uhugeint::TryCast(uhugeint_t input, uint64_t &result);
template <>
bool Uhugeint::TryCast(uhugeint_t input, uhugeint_t &result);
template <>
bool Uhugeint::TryCast(uhugeint_t input, hugeint_t &result);
template <>
bool Uhugeint::TryCast(uhugeint_t input, float &result);
template <>
bool Uhugeint::TryCast(uhugeint_t input, double &result);

template <>
bool Uhugeint::TryConvert(int8_t value, uhugeint_t &result);
template <>
bool Uhugeint::TryConvert(int16_t value, uhugeint_t &result);
template <>
bool Uhugeint::TryConvert(int32_t value, uhugeint_t &result);
template <>
bool Uhugeint::TryConvert(int64_t value, uhugeint_t &result);
template <>
bool Uhugeint::TryConvert(uint8_t value, uhugeint_t &result);
template <>
bool Uhugeint::TryConvert(uint16_t value, uhugeint_t &result);
template <>
bool Uhugeint::TryConvert(uint32_t value, uhugeint_t &result);
template <>
bool Uhugeint::TryConvert(uint64_t value, uhugeint_t &result);
template <>
bool Uhugeint::TryConvert(uhugeint_t value, uhugeint_t &result);
template <>
bool Uhugeint::TryConvert(float value, uhugeint_t &result);
template <>
bool Uhugeint::TryConvert(double value, uhugeint_t &result);
template <>
bool Uhugeint::TryConvert(long double value, uhugeint_t &result);
template <>
bool Uhugeint::TryConvert(const char *value, uhugeint_t &result);
template <>
uhugeint_t Uhugeint::Convert(uhugeint_t value);

} // namespace vellum
