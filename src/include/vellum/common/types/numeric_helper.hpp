#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <cstdint>
#include <string>
#include <type_traits>

namespace vellum {

class Vector;

//! Decimal digits of integers without allocation: digit counting by comparison and
//! right-to-left writing two digits per division. Callers size their output with
//! UnsignedLength and then write exactly that many characters with FormatUnsigned.
class NumericHelper {
public:
	static constexpr uint8_t CACHED_POWERS_OF_TEN = 19;
	//! 10^0 to 10^18.
	static const int64_t POWERS_OF_TEN[CACHED_POWERS_OF_TEN];
	//! 10^0 to 10^39 as doubles: the scale factors and bounds of the floating-point
	//! DECIMAL casts.
	static const double DOUBLE_POWERS_OF_TEN[40];
	//! "00" to "99", so digit pair n starts at 2 * n.
	static const char DIGIT_PAIRS[201];

	//! 10^exponent in T, a DECIMAL storage type of 16 to 128 bits, read from the table of
	//! its width. Requires: the power fits T.
	template <class T>
	static T PowerOfTen(idx_t exponent) {
		if constexpr (std::is_same<T, hugeint_t>::value) {
			return Hugeint::POWERS_OF_TEN[exponent];
		} else {
			return static_cast<T>(POWERS_OF_TEN[exponent]);
		}
	}

	//! The number of decimal digits of a non-negative value; 1 for 0.
	template <class T>
	static int UnsignedLength(T value);

	//! Writes the digits of a non-negative value so that the last one sits just before
	//! `end`, and returns the position of the first. No terminator; 0 writes "0".
	template <class T>
	static char *FormatUnsigned(T value, char *end) {
		static_assert(std::is_unsigned<T>::value, "the generic form takes unsigned machine integers");
		uint64_t remaining = value;
		while (remaining >= 100) {
			const uint64_t pair = (remaining % 100) * 2;
			remaining /= 100;
			*--end = DIGIT_PAIRS[pair + 1];
			*--end = DIGIT_PAIRS[pair];
		}
		if (remaining < 10) {
			*--end = static_cast<char>('0' + remaining);
		} else {
			*--end = DIGIT_PAIRS[remaining * 2 + 1];
			*--end = DIGIT_PAIRS[remaining * 2];
		}
		return end;
	}

	//! As FormatUnsigned, with '0' written in front until there are at least `width`
	//! digits.
	template <class T>
	static char *FormatUnsignedPadded(T value, int width, char *end) {
		char *start = FormatUnsigned<T>(value, end);
		while (end - start < width) {
			*--start = '0';
		}
		return start;
	}

	//! The decimal text of an integer of 8 to 64 bits or of a HUGEINT, "-" in front of a
	//! negative one, in a new string of the vector allocated at its exact length. The
	//! magnitude is taken in the unsigned type of the same width, so that the minimum of a
	//! signed type needs no wider arithmetic.
	template <class T>
	static string_t FormatSigned(T value, Vector &vector);

	//! Decimal text: "-" for negative values, "0" for zero.
	template <class T>
	static std::string ToString(T value) {
		return std::to_string(value);
	}
};

template <>
int NumericHelper::UnsignedLength(uint8_t value);
template <>
int NumericHelper::UnsignedLength(uint16_t value);
template <>
int NumericHelper::UnsignedLength(uint32_t value);
template <>
int NumericHelper::UnsignedLength(uint64_t value);
//! Requires: value >= 0.
template <>
int NumericHelper::UnsignedLength(hugeint_t value);

//! Requires: value >= 0. Divides by 10^17 while the upper half is set, so any value
//! takes at most two 128-bit divisions.
template <>
char *NumericHelper::FormatUnsigned(hugeint_t value, char *end);

//! The minimum cannot be negated to print its magnitude and is copied as text.
template <>
string_t NumericHelper::FormatSigned(hugeint_t value, Vector &vector);

template <>
std::string NumericHelper::ToString(hugeint_t value);
template <>
std::string NumericHelper::ToString(uhugeint_t value);

} // namespace vellum
