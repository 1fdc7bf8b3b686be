#include "vellum/common/operator/string_cast.hpp"

#include "vellum/common/types.hpp"
#include "vellum/common/types/numeric_helper.hpp"
#include "vellum/common/types/vector.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <type_traits>

namespace vellum {

namespace {

//! The magnitude is taken in the unsigned type of the same width, so that the minimum
//! of a signed type (-128, -9223372036854775808) needs no wider arithmetic.
template <class T>
string_t FormatInteger(T value, Vector &vector) {
	using UNSIGNED = typename std::make_unsigned<T>::type;
	bool negative = value < 0;
	auto magnitude =
	    negative ? static_cast<UNSIGNED>(UNSIGNED(0) - static_cast<UNSIGNED>(value)) : static_cast<UNSIGNED>(value);
	idx_t length = static_cast<idx_t>(NumericHelper::UnsignedLength<UNSIGNED>(magnitude)) + (negative ? 1 : 0);
	auto result = StringVector::EmptyString(vector, length);
	auto data = result.GetDataWriteable();
	auto start = NumericHelper::FormatUnsigned<UNSIGNED>(magnitude, data + length);
	if (negative) {
		*--start = '-';
	}
	result.Finalize();
	return result;
}

//! The digits of a HUGEINT, sized first and written in place. The minimum cannot be
//! negated to print its magnitude and is copied as text.
string_t FormatHugeint(hugeint_t value, Vector &vector) {
	if (value == hugeint_t(std::numeric_limits<int64_t>::min(), 0)) {
		return StringVector::AddString(vector, Hugeint::HUGEINT_MINIMUM_STRING);
	}
	bool negative = value < hugeint_t(0);
	if (negative) {
		value = -value;
	}
	idx_t length = static_cast<idx_t>(NumericHelper::UnsignedLength<hugeint_t>(value)) + (negative ? 1 : 0);
	auto result = StringVector::EmptyString(vector, length);
	auto data = result.GetDataWriteable();
	char *start;
	if (value.upper == 0) {
		start = NumericHelper::FormatUnsigned<uint64_t>(value.lower, data + length);
	} else {
		start = NumericHelper::FormatUnsigned<hugeint_t>(value, data + length);
	}
	if (negative) {
		*--start = '-';
	}
	result.Finalize();
	return result;
}

//! fmt's default "{}" form: the shortest text that reads back as the same value, in
//! exponent form for decimal exponents below -4 or from 16 on. The engine's text also
//! marks a finite value without a fraction or exponent as floating point with ".0"
//! (42.0, -0.0), which current fmt versions no longer append themselves.
template <class T>
std::string FloatingPointToString(T value) {
	auto text = fmt::format("{}", value);
	if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) {
		text += ".0";
	}
	return text;
}

} // namespace

template <>
string_t StringCast::Operation(bool input, Vector &result) {
	return input ? StringVector::AddString(result, "true", 4) : StringVector::AddString(result, "false", 5);
}

template <>
string_t StringCast::Operation(int8_t input, Vector &result) {
	return FormatInteger<int8_t>(input, result);
}

template <>
string_t StringCast::Operation(int16_t input, Vector &result) {
	return FormatInteger<int16_t>(input, result);
}

template <>
string_t StringCast::Operation(int32_t input, Vector &result) {
	return FormatInteger<int32_t>(input, result);
}

template <>
string_t StringCast::Operation(int64_t input, Vector &result) {
	return FormatInteger<int64_t>(input, result);
}

template <>
string_t StringCast::Operation(uint8_t input, Vector &result) {
	return FormatInteger<uint8_t>(input, result);
}

template <>
string_t StringCast::Operation(uint16_t input, Vector &result) {
	return FormatInteger<uint16_t>(input, result);
}

template <>
string_t StringCast::Operation(uint32_t input, Vector &result) {
	return FormatInteger<uint32_t>(input, result);
}

template <>
string_t StringCast::Operation(uint64_t input, Vector &result) {
	return FormatInteger<uint64_t>(input, result);
}

template <>
string_t StringCast::Operation(hugeint_t input, Vector &result) {
	return FormatHugeint(input, result);
}

template <>
string_t StringCast::Operation(uhugeint_t input, Vector &result) {
	return StringVector::AddString(result, input.ToString());
}

template <>
string_t StringCast::Operation(float input, Vector &result) {
	return StringVector::AddString(result, FloatingPointToString<float>(input));
}

template <>
string_t StringCast::Operation(double input, Vector &result) {
	return StringVector::AddString(result, FloatingPointToString<double>(input));
}

template <>
string_t StringCast::Operation(interval_t input, Vector &result) {
	// The longest interval text has 69 characters.
	char buffer[70] = {};
	auto length = IntervalToStringCast::Format(input, buffer);
	return StringVector::AddString(result, buffer, length);
}

template <>
string_t StringCast::Operation(string_t input, Vector &result) {
	return StringVector::AddStringOrBlob(result, input);
}

template <>
string_t CastFromPointer::Operation(uint64_t input, Vector &result) {
	return StringVector::AddString(result, fmt::format("0x{:x}", input));
}

//===--------------------------------------------------------------------===//
// ConvertToString
//===--------------------------------------------------------------------===//
namespace {

//! The text of a value as its VARCHAR cast writes it, through a scratch vector.
template <class T>
std::string ConvertThroughVector(T input) {
	Vector result_vector(LogicalType::VARCHAR, DEFAULT_VECTOR_CAPACITY);
	return StringCast::Operation<T>(input, result_vector).GetString();
}

} // namespace

template <>
std::string ConvertToString::Operation(bool input) {
	return ConvertThroughVector<bool>(input);
}
template <>
std::string ConvertToString::Operation(int8_t input) {
	return ConvertThroughVector<int8_t>(input);
}
template <>
std::string ConvertToString::Operation(int16_t input) {
	return ConvertThroughVector<int16_t>(input);
}
template <>
std::string ConvertToString::Operation(int32_t input) {
	return ConvertThroughVector<int32_t>(input);
}
template <>
std::string ConvertToString::Operation(int64_t input) {
	return ConvertThroughVector<int64_t>(input);
}
template <>
std::string ConvertToString::Operation(uint8_t input) {
	return ConvertThroughVector<uint8_t>(input);
}
template <>
std::string ConvertToString::Operation(uint16_t input) {
	return ConvertThroughVector<uint16_t>(input);
}
template <>
std::string ConvertToString::Operation(uint32_t input) {
	return ConvertThroughVector<uint32_t>(input);
}
template <>
std::string ConvertToString::Operation(uint64_t input) {
	return ConvertThroughVector<uint64_t>(input);
}
template <>
std::string ConvertToString::Operation(hugeint_t input) {
	return ConvertThroughVector<hugeint_t>(input);
}
template <>
std::string ConvertToString::Operation(uhugeint_t input) {
	return ConvertThroughVector<uhugeint_t>(input);
}
template <>
std::string ConvertToString::Operation(float input) {
	return ConvertThroughVector<float>(input);
}
template <>
std::string ConvertToString::Operation(double input) {
	return ConvertThroughVector<double>(input);
}
template <>
std::string ConvertToString::Operation(date_t input) {
	return ConvertThroughVector<date_t>(input);
}
template <>
std::string ConvertToString::Operation(dtime_t input) {
	return ConvertThroughVector<dtime_t>(input);
}

template <>
std::string ConvertToString::Operation(dtime_ns_t input) {
	return ConvertThroughVector<dtime_ns_t>(input);
}

template <>
std::string ConvertToString::Operation(dtime_tz_t input) {
	return ConvertThroughVector<dtime_tz_t>(input);
}
template <>
std::string ConvertToString::Operation(timestamp_t input) {
	return ConvertThroughVector<timestamp_t>(input);
}
template <>
std::string ConvertToString::Operation(interval_t input) {
	return ConvertThroughVector<interval_t>(input);
}
template <>
std::string ConvertToString::Operation(string_t input) {
	return input.GetString();
}

} // namespace vellum
