#include "vellum/common/types/numeric_helper.hpp"

#include <cstring>

namespace vellum {

const int64_t NumericHelper::POWERS_OF_TEN[] = {1,
                                                10,
                                                100,
                                                1000,
                                                10000,
                                                100000,
                                                1000000,
                                                10000000,
                                                100000000,
                                                1000000000,
                                                10000000000,
                                                100000000000,
                                                1000000000000,
                                                10000000000000,
                                                100000000000000,
                                                1000000000000000,
                                                10000000000000000,
                                                100000000000000000,
                                                1000000000000000000};

const char NumericHelper::DIGIT_PAIRS[] = "00010203040506070809"
                                          "10111213141516171819"
                                          "20212223242526272829"
                                          "30313233343536373839"
                                          "40414243444546474849"
                                          "50515253545556575859"
                                          "60616263646566676869"
                                          "70717273747576777879"
                                          "80818283848586878889"
                                          "90919293949596979899";

namespace {

//! Counts up from `length` digits while the value reaches the next power of ten.
int CountDigits(uint64_t value, int length, uint64_t threshold, int max_length) {
	while (length < max_length && value >= threshold) {
		length++;
		threshold *= 10;
	}
	return length;
}

} // namespace

template <>
int NumericHelper::UnsignedLength(uint8_t value) {
	return CountDigits(value, 1, 10, 3);
}

template <>
int NumericHelper::UnsignedLength(uint16_t value) {
	return CountDigits(value, 1, 10, 5);
}

template <>
int NumericHelper::UnsignedLength(uint32_t value) {
	if (value >= 10000) {
		return CountDigits(value, 5, 100000, 10);
	}
	return CountDigits(value, 1, 10, 4);
}

template <>
int NumericHelper::UnsignedLength(uint64_t value) {
	// A comparison tree split at 10^10, then 10^15 or 10^5: no division.
	if (value >= 10000000000ULL) {
		if (value >= 1000000000000000ULL) {
			return CountDigits(value, 16, 10000000000000000ULL, 20);
		}
		return CountDigits(value, 11, 100000000000ULL, 15);
	}
	if (value >= 100000ULL) {
		return CountDigits(value, 6, 1000000ULL, 10);
	}
	return CountDigits(value, 1, 10, 5);
}

template <>
int NumericHelper::UnsignedLength(hugeint_t value) {
	if (value.upper == 0) {
		return UnsignedLength<uint64_t>(value.lower);
	}
	// At least 2^64, so at least 20 digits; at most 39.
	int length = 20;
	while (length < 39 && value >= Hugeint::POWERS_OF_TEN[length]) {
		length++;
	}
	return length;
}

template <>
char *NumericHelper::FormatUnsigned(hugeint_t value, char *end) {
	constexpr uint64_t chunk_divisor = 100000000000000000ULL; // 10^17
	constexpr int chunk_digits = 17;
	while (value.upper > 0) {
		uint64_t remainder;
		value = Hugeint::DivModPositive(value, chunk_divisor, remainder);
		char *chunk_end = end;
		end = FormatUnsigned<uint64_t>(remainder, end);
		// Every chunk but the leading one keeps its leading zeros.
		const int written = static_cast<int>(chunk_end - end);
		memset(end - (chunk_digits - written), '0', static_cast<size_t>(chunk_digits - written));
		end -= chunk_digits - written;
	}
	return FormatUnsigned<uint64_t>(value.lower, end);
}

template <>
std::string NumericHelper::ToString(hugeint_t value) {
	return Hugeint::ToString(value);
}

template <>
std::string NumericHelper::ToString(uhugeint_t value) {
	return Uhugeint::ToString(value);
}

} // namespace vellum
