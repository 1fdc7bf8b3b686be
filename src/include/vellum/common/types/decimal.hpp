#pragma once

#include "vellum/common/types/hugeint.hpp"

#include <cstdint>
#include <string>

namespace vellum {

class Vector;
struct string_t;

//! The text of DECIMAL values, given their stored integer (the value times 10^scale).
struct Decimal {
	//! A minus sign when negative; with scale 0 the plain integer; otherwise the integer
	//! digits (only when the width exceeds the scale: 0.50 for width 4, .50 for width 2), a
	//! point and exactly `scale` fraction digits.
	static std::string ToString(int16_t value, uint8_t width, uint8_t scale);
	static std::string ToString(int32_t value, uint8_t width, uint8_t scale);
	static std::string ToString(int64_t value, uint8_t width, uint8_t scale);
	static std::string ToString(hugeint_t value, uint8_t width, uint8_t scale);
};

//! The same text written into a VARCHAR result vector.
struct DecimalToString {
	//! Allocated once at its exact length in `result`'s string heap.
	template <class T>
	static string_t Format(T value, uint8_t width, uint8_t scale, Vector &result);
};

template <>
string_t DecimalToString::Format(int16_t value, uint8_t width, uint8_t scale, Vector &result);
template <>
string_t DecimalToString::Format(int32_t value, uint8_t width, uint8_t scale, Vector &result);
template <>
string_t DecimalToString::Format(int64_t value, uint8_t width, uint8_t scale, Vector &result);
template <>
string_t DecimalToString::Format(hugeint_t value, uint8_t width, uint8_t scale, Vector &result);

} // namespace vellum
