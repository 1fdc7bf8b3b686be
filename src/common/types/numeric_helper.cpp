#include "vellum/common/types/numeric_helper.hpp"

#include "vellum/common/types/vector.hpp"

#include <limits>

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

const double NumericHelper::DOUBLE_POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                                      1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
                                                      1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29,
                                                      1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38, 1e39};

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
		// Every chunk but the leading one keeps its leading zeros.
		end = FormatUnsignedPadded<uint64_t>(remainder, chunk_digits, end);
	}
	return FormatUnsigned<uint64_t>(value.lower, end);
}

template <class T>
string_t NumericHelper::FormatSigned(T value, Vector &vector) {
	using UNSIGNED = typename std::make_unsigned<T>::type;
	bool negative = value < 0;
	auto magnitude =
	    negative ? static_cast<UNSIGNED>(UNSIGNED(0) - static_cast<UNSIGNED>(value)) : static_cast<UNSIGNED>(value);
	idx_t length = static_cast<idx_t>(UnsignedLength<UNSIGNED>(magnitude)) + (negative ? 1 : 0);
	auto result = StringVector::EmptyString(vector, length);
	auto data = result.GetDataWriteable();
	auto start = FormatUnsigned<UNSIGNED>(magnitude, data + length);
	if (negative) {
		*--start = '-';
	}
	result.Finalize();
	return result;
}

template string_t NumericHelper::FormatSigned<int8_t>(int8_t value, Vector &vector);
template string_t NumericHelper::FormatSigned<int16_t>(int16_t value, Vector &vector);
template string_t NumericHelper::FormatSigned<int32_t>(int32_t value, Vector &vector);
template string_t NumericHelper::FormatSigned<int64_t>(int64_t value, Vector &vector);
template string_t NumericHelper::FormatSigned<uint8_t>(uint8_t value, Vector &vector);
template string_t NumericHelper::FormatSigned<uint16_t>(uint16_t value, Vector &vector);
template string_t NumericHelper::FormatSigned<uint32_t>(uint32_t value, Vector &vector);
template string_t NumericHelper::FormatSigned<uint64_t>(uint64_t value, Vector &vector);

template <>
string_t NumericHelper::FormatSigned(hugeint_t value, Vector &vector) {
	if (value == hugeint_t(std::numeric_limits<int64_t>::min(), 0)) {
		return StringVector::AddString(vector, Hugeint::HUGEINT_MINIMUM_STRING);
	}
	bool negative = value < hugeint_t(0);
	if (negative) {
		value = -value;
	}
	idx_t length = static_cast<idx_t>(UnsignedLength<hugeint_t>(value)) + (negative ? 1 : 0);
	auto result = StringVector::EmptyString(vector, length);
	auto data = result.GetDataWriteable();
	char *start;
	if (value.upper == 0) {
		start = FormatUnsigned<uint64_t>(value.lower, data + length);
	} else {
		start = FormatUnsigned<hugeint_t>(value, data + length);
	}
	if (negative) {
		*--start = '-';
	}
	result.Finalize();
	return result;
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
