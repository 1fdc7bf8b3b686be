#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <cmath>
#include <limits>
#include <string>

namespace vellum {

namespace {

constexpr double TWO_POW_64 = 18446744073709551616.0;
constexpr double TWO_POW_128 = 340282366920938463463374607431768211456.0;

template <class T>
bool TryCastToInteger(uhugeint_t input, T &result) {
	if (input.upper == 0 && input.lower <= static_cast<uint64_t>(std::numeric_limits<T>::max())) {
		result = static_cast<T>(input.lower);
		return true;
	}
	return false;
}

template <class T>
bool TryConvertSigned(T value, uhugeint_t &result) {
	if (value < 0) {
		return false;
	}
	result = uhugeint_t(static_cast<uint64_t>(value));
	return true;
}

template <class T>
std::string ValueText(T value) {
	return std::to_string(value);
}

//! The physical type name of a conversion source, for messages.
template <class T>
struct SourceTypeName;
template <>
struct SourceTypeName<int8_t> {
	static constexpr const char *NAME = "INT8";
};
template <>
struct SourceTypeName<int16_t> {
	static constexpr const char *NAME = "INT16";
};
template <>
struct SourceTypeName<int32_t> {
	static constexpr const char *NAME = "INT32";
};
template <>
struct SourceTypeName<int64_t> {
	static constexpr const char *NAME = "INT64";
};
template <>
struct SourceTypeName<uint8_t> {
	static constexpr const char *NAME = "UINT8";
};
template <>
struct SourceTypeName<uint16_t> {
	static constexpr const char *NAME = "UINT16";
};
template <>
struct SourceTypeName<uint32_t> {
	static constexpr const char *NAME = "UINT32";
};
template <>
struct SourceTypeName<uint64_t> {
	static constexpr const char *NAME = "UINT64";
};
template <>
struct SourceTypeName<float> {
	static constexpr const char *NAME = "FLOAT";
};
template <>
struct SourceTypeName<double> {
	static constexpr const char *NAME = "DOUBLE";
};
template <>
struct SourceTypeName<long double> {
	static constexpr const char *NAME = "DOUBLE";
};

} // namespace

//===--------------------------------------------------------------------===//
// uhugeint_t to other types
//===--------------------------------------------------------------------===//
template <>
bool Uhugeint::TryCast(uhugeint_t input, int8_t &result) {
	return TryCastToInteger(input, result);
}
template <>
bool Uhugeint::TryCast(uhugeint_t input, int16_t &result) {
	return TryCastToInteger(input, result);
}
template <>
bool Uhugeint::TryCast(uhugeint_t input, int32_t &result) {
	return TryCastToInteger(input, result);
}
template <>
bool Uhugeint::TryCast(uhugeint_t input, int64_t &result) {
	return TryCastToInteger(input, result);
}
template <>
bool Uhugeint::TryCast(uhugeint_t input, uint8_t &result) {
	return TryCastToInteger(input, result);
}
template <>
bool Uhugeint::TryCast(uhugeint_t input, uint16_t &result) {
	return TryCastToInteger(input, result);
}
template <>
bool Uhugeint::TryCast(uhugeint_t input, uint32_t &result) {
	return TryCastToInteger(input, result);
}
template <>
bool Uhugeint::TryCast(uhugeint_t input, uint64_t &result) {
	return TryCastToInteger(input, result);
}
template <>
bool Uhugeint::TryCast(uhugeint_t input, uhugeint_t &result) {
	result = input;
	return true;
}
template <>
bool Uhugeint::TryCast(uhugeint_t input, hugeint_t &result) {
	if (input.upper > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
		return false;
	}
	result = hugeint_t(static_cast<int64_t>(input.upper), input.lower);
	return true;
}
template <>
bool Uhugeint::TryCast(uhugeint_t input, double &result) {
	result = static_cast<double>(input.upper) * TWO_POW_64 + static_cast<double>(input.lower);
	return true;
}
template <>
bool Uhugeint::TryCast(uhugeint_t input, float &result) {
	double value;
	TryCast(input, value);
	result = static_cast<float>(value);
	return true;
}

//===--------------------------------------------------------------------===//
// Other types to uhugeint_t
//===--------------------------------------------------------------------===//
template <>
bool Uhugeint::TryConvert(int8_t value, uhugeint_t &result) {
	return TryConvertSigned(value, result);
}
template <>
bool Uhugeint::TryConvert(int16_t value, uhugeint_t &result) {
	return TryConvertSigned(value, result);
}
template <>
bool Uhugeint::TryConvert(int32_t value, uhugeint_t &result) {
	return TryConvertSigned(value, result);
}
template <>
bool Uhugeint::TryConvert(int64_t value, uhugeint_t &result) {
	return TryConvertSigned(value, result);
}
template <>
bool Uhugeint::TryConvert(uint8_t value, uhugeint_t &result) {
	result = uhugeint_t(value);
	return true;
}
template <>
bool Uhugeint::TryConvert(uint16_t value, uhugeint_t &result) {
	result = uhugeint_t(value);
	return true;
}
template <>
bool Uhugeint::TryConvert(uint32_t value, uhugeint_t &result) {
	result = uhugeint_t(value);
	return true;
}
template <>
bool Uhugeint::TryConvert(uint64_t value, uhugeint_t &result) {
	result = uhugeint_t(value);
	return true;
}
template <>
bool Uhugeint::TryConvert(uhugeint_t value, uhugeint_t &result) {
	result = value;
	return true;
}

template <>
bool Uhugeint::TryConvert(double value, uhugeint_t &result) {
	// -0.0 compares equal to 0 and passes; any negative fraction fails.
	if (!std::isfinite(value) || value < 0 || value >= TWO_POW_128) {
		return false;
	}
	result.lower = static_cast<uint64_t>(std::fmod(value, TWO_POW_64));
	result.upper = static_cast<uint64_t>(value / TWO_POW_64);
	return true;
}
template <>
bool Uhugeint::TryConvert(float value, uhugeint_t &result) {
	return TryConvert(static_cast<double>(value), result);
}
template <>
bool Uhugeint::TryConvert(long double value, uhugeint_t &result) {
	if (!std::isfinite(value) || value < 0 || value >= static_cast<long double>(TWO_POW_128)) {
		return false;
	}
	// The low half carries only double precision; the high half is exact in extended precision.
	result.lower = static_cast<uint64_t>(std::fmod(static_cast<double>(value), TWO_POW_64));
	result.upper = static_cast<uint64_t>(value / static_cast<long double>(TWO_POW_64));
	return true;
}

template <class T>
uhugeint_t Uhugeint::Convert(T value) {
	uhugeint_t result;
	if (!TryConvert(value, result)) {
		throw OutOfRangeException("Type %s with value %s can't be cast because the value is out of range for the "
		                          "destination type UINT128",
		                          SourceTypeName<T>::NAME, ValueText(value));
	}
	return result;
}

template <>
uhugeint_t Uhugeint::Convert(uhugeint_t value) {
	return value;
}

template uhugeint_t Uhugeint::Convert(int8_t value);
template uhugeint_t Uhugeint::Convert(int16_t value);
template uhugeint_t Uhugeint::Convert(int32_t value);
template uhugeint_t Uhugeint::Convert(int64_t value);
template uhugeint_t Uhugeint::Convert(uint8_t value);
template uhugeint_t Uhugeint::Convert(uint16_t value);
template uhugeint_t Uhugeint::Convert(uint32_t value);
template uhugeint_t Uhugeint::Convert(uint64_t value);
template uhugeint_t Uhugeint::Convert(float value);
template uhugeint_t Uhugeint::Convert(double value);
template uhugeint_t Uhugeint::Convert(long double value);

} // namespace vellum
