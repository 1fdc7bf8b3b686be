#include "vellum/common/operator/string_cast.hpp"

#include "vellum/common/types.hpp"
#include "vellum/common/types/numeric_helper.hpp"
#include "vellum/common/types/vector.hpp"

#include <fmt/format.h>

#include <cmath>

namespace vellum {

namespace {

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
	return NumericHelper::FormatSigned<int8_t>(input, result);
}

template <>
string_t StringCast::Operation(int16_t input, Vector &result) {
	return NumericHelper::FormatSigned<int16_t>(input, result);
}

template <>
string_t StringCast::Operation(int32_t input, Vector &result) {
	return NumericHelper::FormatSigned<int32_t>(input, result);
}

template <>
string_t StringCast::Operation(int64_t input, Vector &result) {
	return NumericHelper::FormatSigned<int64_t>(input, result);
}

template <>
string_t StringCast::Operation(uint8_t input, Vector &result) {
	return NumericHelper::FormatSigned<uint8_t>(input, result);
}

template <>
string_t StringCast::Operation(uint16_t input, Vector &result) {
	return NumericHelper::FormatSigned<uint16_t>(input, result);
}

template <>
string_t StringCast::Operation(uint32_t input, Vector &result) {
	return NumericHelper::FormatSigned<uint32_t>(input, result);
}

template <>
string_t StringCast::Operation(uint64_t input, Vector &result) {
	return NumericHelper::FormatSigned<uint64_t>(input, result);
}

template <>
string_t StringCast::Operation(hugeint_t input, Vector &result) {
	return NumericHelper::FormatSigned<hugeint_t>(input, result);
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
