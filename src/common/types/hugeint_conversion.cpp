#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace vellum {

namespace {

constexpr double TWO_POW_64 = 18446744073709551616.0;
constexpr double TWO_POW_127 = 170141183460469231731687303715884105728.0;

//! Signed targets: the value fits when it is a sign extension of a T.
template <class T>
bool TryCastToSigned(hugeint_t input, T &result) {
	const uint64_t maximum = static_cast<uint64_t>(std::numeric_limits<T>::max());
	// 2^64 + minimum, the smallest lower half that still reads as a T when upper is -1.
	const uint64_t negative_floor = static_cast<uint64_t>(static_cast<int64_t>(std::numeric_limits<T>::min()));
	if ((input.upper == 0 && input.lower <= maximum) || (input.upper == -1 && input.lower >= negative_floor)) {
		result = static_cast<T>(input.lower);
		return true;
	}
	return false;
}

template <class T>
bool TryCastToUnsigned(hugeint_t input, T &result) {
	if (input.upper == 0 && input.lower <= static_cast<uint64_t>(std::numeric_limits<T>::max())) {
		result = static_cast<T>(input.lower);
		return true;
	}
	return false;
}

//! Truncates a finite value of magnitude below 2^127 toward zero.
template <class REAL>
hugeint_t TruncateMagnitude(REAL magnitude, bool negative) {
	hugeint_t result;
	result.lower = static_cast<uint64_t>(std::fmod(magnitude, static_cast<REAL>(TWO_POW_64)));
	result.upper = static_cast<int64_t>(magnitude / static_cast<REAL>(TWO_POW_64));
	if (negative) {
		Hugeint::NegateInPlace<true>(result);
	}
	return result;
}

template <class T>
const char *FloatTypeName() {
	return std::is_same<T, float>::value ? "FLOAT" : "DOUBLE";
}

//! Only floating-point sources can fail; the message reads like the other range errors of casts.
template <class T>
[[noreturn]] void ThrowConvertOutOfRange(T value) {
	throw OutOfRangeException("Type %s with value %s can't be cast because the value is out of range for the "
	                          "destination type INT128",
	                          FloatTypeName<T>(), std::to_string(value));
}

} // namespace

//===--------------------------------------------------------------------===//
// hugeint_t to other types
//===--------------------------------------------------------------------===//
template <>
bool Hugeint::TryCast(hugeint_t input, int8_t &result) {
	return TryCastToSigned(input, result);
}
template <>
bool Hugeint::TryCast(hugeint_t input, int16_t &result) {
	return TryCastToSigned(input, result);
}
template <>
bool Hugeint::TryCast(hugeint_t input, int32_t &result) {
	return TryCastToSigned(input, result);
}
template <>
bool Hugeint::TryCast(hugeint_t input, int64_t &result) {
	return TryCastToSigned(input, result);
}
template <>
bool Hugeint::TryCast(hugeint_t input, uint8_t &result) {
	return TryCastToUnsigned(input, result);
}
template <>
bool Hugeint::TryCast(hugeint_t input, uint16_t &result) {
	return TryCastToUnsigned(input, result);
}
template <>
bool Hugeint::TryCast(hugeint_t input, uint32_t &result) {
	return TryCastToUnsigned(input, result);
}
template <>
bool Hugeint::TryCast(hugeint_t input, uint64_t &result) {
	return TryCastToUnsigned(input, result);
}
template <>
bool Hugeint::TryCast(hugeint_t input, hugeint_t &result) {
	result = input;
	return true;
}
template <>
bool Hugeint::TryCast(hugeint_t input, uhugeint_t &result) {
	if (input.upper < 0) {
		return false;
	}
	result = uhugeint_t(static_cast<uint64_t>(input.upper), input.lower);
	return true;
}

template <>
bool Hugeint::TryCast(hugeint_t input, double &result) {
	if (input.upper == -1) {
		// -2^64 to -1: one rounding of the magnitude instead of a sum of two.
		result = -1.0 - static_cast<double>(~input.lower);
	} else {
		result = static_cast<double>(input.upper) * TWO_POW_64 + static_cast<double>(input.lower);
	}
	return true;
}
template <>
bool Hugeint::TryCast(hugeint_t input, float &result) {
	double value;
	TryCast(input, value);
	result = static_cast<float>(value);
	return true;
}
template <>
bool Hugeint::TryCast(hugeint_t input, long double &result) {
	if (input.upper == -1) {
		result = -1.0L - static_cast<long double>(~input.lower);
	} else {
		result = static_cast<long double>(input.upper) * static_cast<long double>(TWO_POW_64) +
		         static_cast<long double>(input.lower);
	}
	return true;
}

//===--------------------------------------------------------------------===//
// Other types to hugeint_t
//===--------------------------------------------------------------------===//
template <>
bool Hugeint::TryConvert(int8_t value, hugeint_t &result) {
	result = hugeint_t(static_cast<int64_t>(value));
	return true;
}
template <>
bool Hugeint::TryConvert(int16_t value, hugeint_t &result) {
	result = hugeint_t(static_cast<int64_t>(value));
	return true;
}
template <>
bool Hugeint::TryConvert(int32_t value, hugeint_t &result) {
	result = hugeint_t(static_cast<int64_t>(value));
	return true;
}
template <>
bool Hugeint::TryConvert(int64_t value, hugeint_t &result) {
	result = hugeint_t(value);
	return true;
}
template <>
bool Hugeint::TryConvert(uint8_t value, hugeint_t &result) {
	result = hugeint_t(0, value);
	return true;
}
template <>
bool Hugeint::TryConvert(uint16_t value, hugeint_t &result) {
	result = hugeint_t(0, value);
	return true;
}
template <>
bool Hugeint::TryConvert(uint32_t value, hugeint_t &result) {
	result = hugeint_t(0, value);
	return true;
}
template <>
bool Hugeint::TryConvert(uint64_t value, hugeint_t &result) {
	result = hugeint_t(0, value);
	return true;
}
template <>
bool Hugeint::TryConvert(hugeint_t value, hugeint_t &result) {
	result = value;
	return true;
}

template <>
bool Hugeint::TryConvert(double value, hugeint_t &result) {
	// -2^127 itself is refused: its magnitude has no positive counterpart to negate.
	if (!std::isfinite(value) || value <= -TWO_POW_127 || value >= TWO_POW_127) {
		return false;
	}
	result = TruncateMagnitude<double>(std::fabs(value), value < 0);
	return true;
}
template <>
bool Hugeint::TryConvert(float value, hugeint_t &result) {
	return TryConvert(static_cast<double>(value), result);
}
template <>
bool Hugeint::TryConvert(long double value, hugeint_t &result) {
	if (!std::isfinite(value) || value <= -static_cast<long double>(TWO_POW_127) ||
	    value >= static_cast<long double>(TWO_POW_127)) {
		return false;
	}
	const bool negative = value < 0;
	const long double magnitude = negative ? -value : value;
	// The low half carries only double precision. The high half divides by 2^64 - 1, not
	// 2^64; the difference stays within the precision the low half already lacks.
	result.lower = static_cast<uint64_t>(std::fmod(static_cast<double>(magnitude), TWO_POW_64));
	result.upper = static_cast<int64_t>(magnitude / 18446744073709551615.0L);
	if (negative) {
		NegateInPlace<true>(result);
	}
	return true;
}

template <class T>
hugeint_t Hugeint::Convert(T value) {
	hugeint_t result;
	if (!TryConvert(value, result)) {
		ThrowConvertOutOfRange(value);
	}
	return result;
}

template <>
hugeint_t Hugeint::Convert(hugeint_t value) {
	return value;
}

template hugeint_t Hugeint::Convert(int8_t value);
template hugeint_t Hugeint::Convert(int16_t value);
template hugeint_t Hugeint::Convert(int32_t value);
template hugeint_t Hugeint::Convert(int64_t value);
template hugeint_t Hugeint::Convert(uint8_t value);
template hugeint_t Hugeint::Convert(uint16_t value);
template hugeint_t Hugeint::Convert(uint32_t value);
template hugeint_t Hugeint::Convert(uint64_t value);
template hugeint_t Hugeint::Convert(float value);
template hugeint_t Hugeint::Convert(double value);
template hugeint_t Hugeint::Convert(long double value);

} // namespace vellum
