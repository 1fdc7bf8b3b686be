#pragma once

#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <cstdint>
#include <string>
#include <type_traits>

namespace vellum {

//! Decimal digits of integers without allocation: digit counting by comparison and
//! right-to-left writing two digits per division. Callers size their output with
//! UnsignedLength and then write exactly that many characters with FormatUnsigned.
class NumericHelper {
public:
	static constexpr uint8_t CACHED_POWERS_OF_TEN = 19;
	//! 10^0 to 10^18.
	static const int64_t POWERS_OF_TEN[CACHED_POWERS_OF_TEN];
	//! "00" to "99", so digit pair n starts at 2 * n.
	static const char DIGIT_PAIRS[201];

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

template <>
std::string NumericHelper::ToString(hugeint_t value);
template <>
std::string NumericHelper::ToString(uhugeint_t value);

} // namespace vellum
