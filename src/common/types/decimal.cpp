#include "vellum/common/types/decimal.hpp"

#include "vellum/common/types/numeric_helper.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/common/types/vector.hpp"

#include <cstring>

namespace vellum {

namespace {

//! Room for the longest decimal text: a sign, 38 digits and a point.
constexpr idx_t DECIMAL_BUFFER_SIZE = 48;

//! Writes the text of the magnitude so that it ends just before `end` and returns its
//! first character. `power` is 10^scale in the magnitude's type.
template <class UNSIGNED>
char *FormatDecimal(UNSIGNED magnitude, bool negative, uint8_t width, uint8_t scale, UNSIGNED power, char *end) {
	char *position = end;
	if (scale == 0) {
		position = NumericHelper::FormatUnsigned<UNSIGNED>(magnitude, position);
	} else {
		UNSIGNED integer_part = magnitude / power;
		UNSIGNED fraction = magnitude - integer_part * power;
		// The fraction always has exactly `scale` digits, leading zeros included.
		position = NumericHelper::FormatUnsignedPadded<UNSIGNED>(fraction, scale, position);
		*--position = '.';
		// A type whose scale equals its width has no integer digits at all.
		if (width > scale) {
			position = NumericHelper::FormatUnsigned<UNSIGNED>(integer_part, position);
		}
	}
	if (negative) {
		*--position = '-';
	}
	return position;
}

template <class SIGNED>
char *FormatSmallDecimal(SIGNED value, uint8_t width, uint8_t scale, char *end) {
	bool negative = value < 0;
	// Negated in 64 bits, so that the minimum of the storage type has a magnitude.
	uint64_t magnitude =
	    negative ? uint64_t(0) - static_cast<uint64_t>(static_cast<int64_t>(value)) : static_cast<uint64_t>(value);
	auto power = static_cast<uint64_t>(NumericHelper::POWERS_OF_TEN[scale]);
	return FormatDecimal<uint64_t>(magnitude, negative, width, scale, power, end);
}

char *FormatHugeDecimal(hugeint_t value, uint8_t width, uint8_t scale, char *end) {
	bool negative = value < hugeint_t(0);
	// |value| < 10^38 for every valid decimal, so the negation cannot overflow.
	hugeint_t magnitude = negative ? -value : value;
	return FormatDecimal<hugeint_t>(magnitude, negative, width, scale, Hugeint::POWERS_OF_TEN[scale], end);
}

template <class T>
char *FormatAny(T value, uint8_t width, uint8_t scale, char *end) {
	if constexpr (std::is_same<T, hugeint_t>::value) {
		return FormatHugeDecimal(value, width, scale, end);
	} else {
		return FormatSmallDecimal<T>(value, width, scale, end);
	}
}

template <class T>
std::string TemplatedToString(T value, uint8_t width, uint8_t scale) {
	char buffer[DECIMAL_BUFFER_SIZE];
	char *end = buffer + DECIMAL_BUFFER_SIZE;
	char *start = FormatAny<T>(value, width, scale, end);
	return std::string(start, static_cast<size_t>(end - start));
}

template <class T>
string_t TemplatedFormat(T value, uint8_t width, uint8_t scale, Vector &result) {
	char buffer[DECIMAL_BUFFER_SIZE];
	char *end = buffer + DECIMAL_BUFFER_SIZE;
	char *start = FormatAny<T>(value, width, scale, end);
	auto length = static_cast<idx_t>(end - start);
	auto text = StringVector::EmptyString(result, length);
	std::memcpy(text.GetDataWriteable(), start, length);
	text.Finalize();
	return text;
}

} // namespace

std::string Decimal::ToString(int16_t value, uint8_t width, uint8_t scale) {
	return TemplatedToString<int16_t>(value, width, scale);
}

std::string Decimal::ToString(int32_t value, uint8_t width, uint8_t scale) {
	return TemplatedToString<int32_t>(value, width, scale);
}

std::string Decimal::ToString(int64_t value, uint8_t width, uint8_t scale) {
	return TemplatedToString<int64_t>(value, width, scale);
}

std::string Decimal::ToString(hugeint_t value, uint8_t width, uint8_t scale) {
	return TemplatedToString<hugeint_t>(value, width, scale);
}

template <>
string_t DecimalToString::Format(int16_t value, uint8_t width, uint8_t scale, Vector &result) {
	return TemplatedFormat<int16_t>(value, width, scale, result);
}

template <>
string_t DecimalToString::Format(int32_t value, uint8_t width, uint8_t scale, Vector &result) {
	return TemplatedFormat<int32_t>(value, width, scale, result);
}

template <>
string_t DecimalToString::Format(int64_t value, uint8_t width, uint8_t scale, Vector &result) {
	return TemplatedFormat<int64_t>(value, width, scale, result);
}

template <>
string_t DecimalToString::Format(hugeint_t value, uint8_t width, uint8_t scale, Vector &result) {
	return TemplatedFormat<hugeint_t>(value, width, scale, result);
}

} // namespace vellum
