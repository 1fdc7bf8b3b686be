#include "vellum/common/exception.hpp"
#include "vellum/common/operator/cast_operators.hpp"
#include "vellum/common/operator/decimal_cast_operators.hpp"
#include "vellum/common/operator/numeric_cast.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/decimal.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/numeric_helper.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/function/cast/handle_cast_error.hpp"

#include <cmath>
#include <type_traits>

// Numbers into DECIMAL and DECIMAL into numbers and text. The text parse lives in
// decimal_string_cast.cpp.

namespace vellum {

namespace {

std::string DecimalTypeText(uint8_t width, uint8_t scale) {
	return StringUtil::Format("DECIMAL(%d,%d)", int32_t(width), int32_t(scale));
}

bool ReportValueOutOfRange(const std::string &value_text, CastParameters &parameters, uint8_t width, uint8_t scale) {
	HandleCastError::AssignError("Could not cast value " + value_text + " to " + DecimalTypeText(width, scale),
	                             parameters);
	return false;
}

//===--------------------------------------------------------------------===//
// Into DECIMAL
//===--------------------------------------------------------------------===//
template <class SRC, class DST>
bool SignedToDecimal(SRC input, DST &result, CastParameters &parameters, uint8_t width, uint8_t scale) {
	// The bound 10^(width - scale) fits every storage: width - scale <= 4, 9 or 18.
	auto limit = NumericHelper::POWERS_OF_TEN[width - scale];
	auto value = static_cast<int64_t>(input);
	if (value >= limit || value <= -limit) {
		return ReportValueOutOfRange(std::to_string(value), parameters, width, scale);
	}
	// |value| * 10^scale < 10^width, so the product fits the storage.
	result = static_cast<DST>(value * NumericHelper::POWERS_OF_TEN[scale]);
	return true;
}

template <class SRC, class DST>
bool UnsignedToDecimal(SRC input, DST &result, CastParameters &parameters, uint8_t width, uint8_t scale) {
	auto limit = static_cast<uint64_t>(NumericHelper::POWERS_OF_TEN[width - scale]);
	auto value = static_cast<uint64_t>(input);
	if (value >= limit) {
		return ReportValueOutOfRange(std::to_string(value), parameters, width, scale);
	}
	result = static_cast<DST>(static_cast<int64_t>(value) * NumericHelper::POWERS_OF_TEN[scale]);
	return true;
}

template <class DST>
bool BooleanToDecimal(bool input, DST &result, CastParameters &parameters, uint8_t width, uint8_t scale) {
	if (!input) {
		result = DST(0);
		return true;
	}
	// A type without integer digits cannot hold 1.
	if (scale >= width) {
		return ReportValueOutOfRange("1", parameters, width, scale);
	}
	result = NumericHelper::PowerOfTen<DST>(scale);
	return true;
}

template <class DST>
bool UhugeintToDecimal(uhugeint_t input, DST &result, CastParameters &parameters, uint8_t width, uint8_t scale) {
	if (input >= Uhugeint::POWERS_OF_TEN[width - scale]) {
		return ReportValueOutOfRange(Uhugeint::ToString(input), parameters, width, scale);
	}
	uhugeint_t product = input * Uhugeint::POWERS_OF_TEN[scale];
	// Below 10^width, so it fits the storage.
	Uhugeint::TryCast<DST>(product, result);
	return true;
}

template <class SRC, class DST>
bool FloatingToDecimal(SRC input, DST &result, CastParameters &parameters, uint8_t width, uint8_t scale) {
	double value = std::round(static_cast<double>(input) * NumericHelper::DOUBLE_POWERS_OF_TEN[scale]);
	double limit = NumericHelper::DOUBLE_POWERS_OF_TEN[width];
	if (!(value > -limit && value < limit)) {
		// The negated test also catches NaN; the infinities lie beyond the bound.
		HandleCastError::AssignError(StringUtil::Format("Could not cast value %f to DECIMAL(%d,%d)",
		                                                static_cast<double>(input), int32_t(width), int32_t(scale)),
		                             parameters);
		return false;
	}
	// A FLOAT source goes back through FLOAT, as the cast of a FLOAT to an integer would.
	return NumericTryCast::Operation<SRC, DST>(static_cast<SRC>(value), result);
}

//===--------------------------------------------------------------------===//
// Out of DECIMAL
//===--------------------------------------------------------------------===//
template <class SRC, class DST>
bool SmallDecimalToInteger(SRC input, DST &result, CastParameters &parameters, uint8_t scale) {
	// |input| < 10^18 and the rounding term is at most 5 * 10^17: no overflow in 64 bits.
	auto power = NumericHelper::POWERS_OF_TEN[scale];
	auto value = static_cast<int64_t>(input);
	auto term = power / 2;
	int64_t rounded = (value < 0 ? value - term : value + term) / power;
	if (NumericTryCast::Operation<int64_t, DST>(rounded, result)) {
		return true;
	}
	HandleCastError::AssignError(
	    Exception::ConstructMessage("Failed to cast decimal value %d to type %s", rounded, GetTypeId<DST>()),
	    parameters);
	return false;
}

template <class SRC, class DST>
bool DecimalToFloating(SRC input, DST &result, uint8_t scale) {
	// Below the bound the stored integer converts exactly and one division suffices; above
	// it the integer and fraction parts are converted apart to keep the fraction's digits.
	constexpr int64_t EXACT_BOUND = std::is_same<DST, float>::value ? (int64_t(1) << 24) : (int64_t(1) << 53);
	auto divisor = static_cast<DST>(NumericHelper::DOUBLE_POWERS_OF_TEN[scale]);
	if constexpr (std::is_same<SRC, hugeint_t>::value) {
		if (scale == 0 || (input >= hugeint_t(-EXACT_BOUND) && input <= hugeint_t(EXACT_BOUND))) {
			DST converted;
			Hugeint::TryCast<DST>(input, converted);
			result = converted / divisor;
			return true;
		}
		hugeint_t remainder;
		hugeint_t quotient = Hugeint::DivMod(input, Hugeint::POWERS_OF_TEN[scale], remainder);
		DST converted_remainder;
		DST converted_quotient;
		Hugeint::TryCast<DST>(remainder, converted_remainder);
		Hugeint::TryCast<DST>(quotient, converted_quotient);
		result = converted_remainder / divisor + converted_quotient;
		return true;
	} else {
		auto value = static_cast<int64_t>(input);
		if (scale == 0 || (value >= -EXACT_BOUND && value <= EXACT_BOUND)) {
			result = static_cast<DST>(value) / divisor;
			return true;
		}
		auto power = NumericHelper::POWERS_OF_TEN[scale];
		int64_t quotient = value / power;
		int64_t remainder = value - quotient * power;
		result = static_cast<DST>(remainder) / divisor + static_cast<DST>(quotient);
		return true;
	}
}

} // namespace

//===--------------------------------------------------------------------===//
// 128-bit helpers
//===--------------------------------------------------------------------===//
template <class T>
bool TryCastHugeDecimalToNumeric(hugeint_t input, T &result, CastParameters &parameters, uint8_t scale) {
	auto power = Hugeint::POWERS_OF_TEN[scale];
	auto term = power / hugeint_t(2);
	hugeint_t rounded = (input < hugeint_t(0) ? input - term : input + term) / power;
	if (Hugeint::TryCast<T>(rounded, result)) {
		return true;
	}
	HandleCastError::AssignError(StringUtil::Format("Failed to cast decimal value %s to type %s",
	                                                ConvertToString::Operation<hugeint_t>(rounded), GetTypeId<T>()),
	                             parameters);
	return false;
}

template <class T>
bool HugeintToDecimalCast(hugeint_t input, T &result, CastParameters &parameters, uint8_t width, uint8_t scale) {
	auto bound = Hugeint::POWERS_OF_TEN[width - scale];
	if (input >= bound || input <= -bound) {
		return ReportValueOutOfRange(input.ToString(), parameters, width, scale);
	}
	hugeint_t product = input * Hugeint::POWERS_OF_TEN[scale];
	Hugeint::TryCast<T>(product, result);
	return true;
}

template <class SRC>
bool NumericToHugeDecimalCast(SRC input, hugeint_t &result, CastParameters &parameters, uint8_t width, uint8_t scale) {
	hugeint_t widened;
	Hugeint::TryConvert<SRC>(input, widened);
	auto bound = Hugeint::POWERS_OF_TEN[width - scale];
	if (widened >= bound || widened <= -bound) {
		return ReportValueOutOfRange(widened.ToString(), parameters, width, scale);
	}
	result = widened * Hugeint::POWERS_OF_TEN[scale];
	return true;
}

#define VELLUM_HUGE_DECIMAL_TO_NUMERIC(T)                                                                              \
	template bool TryCastHugeDecimalToNumeric<T>(hugeint_t, T &, CastParameters &, uint8_t);
VELLUM_HUGE_DECIMAL_TO_NUMERIC(int8_t)
VELLUM_HUGE_DECIMAL_TO_NUMERIC(int16_t)
VELLUM_HUGE_DECIMAL_TO_NUMERIC(int32_t)
VELLUM_HUGE_DECIMAL_TO_NUMERIC(int64_t)
VELLUM_HUGE_DECIMAL_TO_NUMERIC(uint8_t)
VELLUM_HUGE_DECIMAL_TO_NUMERIC(uint16_t)
VELLUM_HUGE_DECIMAL_TO_NUMERIC(uint32_t)
VELLUM_HUGE_DECIMAL_TO_NUMERIC(uint64_t)
VELLUM_HUGE_DECIMAL_TO_NUMERIC(hugeint_t)
VELLUM_HUGE_DECIMAL_TO_NUMERIC(uhugeint_t)
#undef VELLUM_HUGE_DECIMAL_TO_NUMERIC

template bool HugeintToDecimalCast<int16_t>(hugeint_t, int16_t &, CastParameters &, uint8_t, uint8_t);
template bool HugeintToDecimalCast<int32_t>(hugeint_t, int32_t &, CastParameters &, uint8_t, uint8_t);
template bool HugeintToDecimalCast<int64_t>(hugeint_t, int64_t &, CastParameters &, uint8_t, uint8_t);
template bool HugeintToDecimalCast<hugeint_t>(hugeint_t, hugeint_t &, CastParameters &, uint8_t, uint8_t);

#define VELLUM_NUMERIC_TO_HUGE_DECIMAL(T)                                                                              \
	template bool NumericToHugeDecimalCast<T>(T, hugeint_t &, CastParameters &, uint8_t, uint8_t);
VELLUM_NUMERIC_TO_HUGE_DECIMAL(int8_t)
VELLUM_NUMERIC_TO_HUGE_DECIMAL(int16_t)
VELLUM_NUMERIC_TO_HUGE_DECIMAL(int32_t)
VELLUM_NUMERIC_TO_HUGE_DECIMAL(int64_t)
VELLUM_NUMERIC_TO_HUGE_DECIMAL(uint8_t)
VELLUM_NUMERIC_TO_HUGE_DECIMAL(uint16_t)
VELLUM_NUMERIC_TO_HUGE_DECIMAL(uint32_t)
VELLUM_NUMERIC_TO_HUGE_DECIMAL(uint64_t)
#undef VELLUM_NUMERIC_TO_HUGE_DECIMAL

//===--------------------------------------------------------------------===//
// TryCastToDecimal
//===--------------------------------------------------------------------===//
template <class SRC, class DST>
bool TryCastToDecimal::Operation(SRC input, DST &result, CastParameters &parameters, uint8_t width, uint8_t scale) {
	if constexpr (std::is_same<SRC, bool>::value) {
		return BooleanToDecimal<DST>(input, result, parameters, width, scale);
	} else if constexpr (std::is_same<SRC, hugeint_t>::value) {
		return HugeintToDecimalCast<DST>(input, result, parameters, width, scale);
	} else if constexpr (std::is_same<SRC, uhugeint_t>::value) {
		return UhugeintToDecimal<DST>(input, result, parameters, width, scale);
	} else if constexpr (std::is_floating_point<SRC>::value) {
		return FloatingToDecimal<SRC, DST>(input, result, parameters, width, scale);
	} else if constexpr (std::is_same<SRC, string_t>::value) {
		return TryDecimalStringCast<DST, '.'>(input.GetData(), input.GetSize(), result, parameters, width, scale);
	} else if constexpr (std::is_same<DST, hugeint_t>::value) {
		return NumericToHugeDecimalCast<SRC>(input, result, parameters, width, scale);
	} else if constexpr (std::is_signed<SRC>::value) {
		return SignedToDecimal<SRC, DST>(input, result, parameters, width, scale);
	} else {
		return UnsignedToDecimal<SRC, DST>(input, result, parameters, width, scale);
	}
}

template <class SRC, class DST>
bool TryCastToDecimalCommaSeparated::Operation(SRC input, DST &result, CastParameters &parameters, uint8_t width,
                                               uint8_t scale) {
	static_assert(std::is_same<SRC, string_t>::value, "only text has a decimal separator");
	return TryDecimalStringCast<DST, ','>(input.GetData(), input.GetSize(), result, parameters, width, scale);
}

#define VELLUM_TO_DECIMAL_SOURCE(SRC)                                                                                  \
	template bool TryCastToDecimal::Operation<SRC, int16_t>(SRC, int16_t &, CastParameters &, uint8_t, uint8_t);       \
	template bool TryCastToDecimal::Operation<SRC, int32_t>(SRC, int32_t &, CastParameters &, uint8_t, uint8_t);       \
	template bool TryCastToDecimal::Operation<SRC, int64_t>(SRC, int64_t &, CastParameters &, uint8_t, uint8_t);       \
	template bool TryCastToDecimal::Operation<SRC, hugeint_t>(SRC, hugeint_t &, CastParameters &, uint8_t, uint8_t);
VELLUM_TO_DECIMAL_SOURCE(bool)
VELLUM_TO_DECIMAL_SOURCE(int8_t)
VELLUM_TO_DECIMAL_SOURCE(int16_t)
VELLUM_TO_DECIMAL_SOURCE(int32_t)
VELLUM_TO_DECIMAL_SOURCE(int64_t)
VELLUM_TO_DECIMAL_SOURCE(uint8_t)
VELLUM_TO_DECIMAL_SOURCE(uint16_t)
VELLUM_TO_DECIMAL_SOURCE(uint32_t)
VELLUM_TO_DECIMAL_SOURCE(uint64_t)
VELLUM_TO_DECIMAL_SOURCE(hugeint_t)
VELLUM_TO_DECIMAL_SOURCE(uhugeint_t)
VELLUM_TO_DECIMAL_SOURCE(float)
VELLUM_TO_DECIMAL_SOURCE(double)
VELLUM_TO_DECIMAL_SOURCE(string_t)
#undef VELLUM_TO_DECIMAL_SOURCE

template bool TryCastToDecimalCommaSeparated::Operation<string_t, int16_t>(string_t, int16_t &, CastParameters &,
                                                                           uint8_t, uint8_t);
template bool TryCastToDecimalCommaSeparated::Operation<string_t, int32_t>(string_t, int32_t &, CastParameters &,
                                                                           uint8_t, uint8_t);
template bool TryCastToDecimalCommaSeparated::Operation<string_t, int64_t>(string_t, int64_t &, CastParameters &,
                                                                           uint8_t, uint8_t);
template bool TryCastToDecimalCommaSeparated::Operation<string_t, hugeint_t>(string_t, hugeint_t &, CastParameters &,
                                                                             uint8_t, uint8_t);

//===--------------------------------------------------------------------===//
// TryCastFromDecimal
//===--------------------------------------------------------------------===//
template <class SRC, class DST>
bool TryCastFromDecimal::Operation(SRC input, DST &result, CastParameters &parameters, uint8_t width, uint8_t scale) {
	if constexpr (std::is_same<DST, bool>::value) {
		// Nonzero is true whatever the scale: 0.01 is true.
		result = !(input == SRC(0));
		return true;
	} else if constexpr (std::is_floating_point<DST>::value) {
		return DecimalToFloating<SRC, DST>(input, result, scale);
	} else if constexpr (std::is_same<SRC, hugeint_t>::value) {
		return TryCastHugeDecimalToNumeric<DST>(input, result, parameters, scale);
	} else {
		return SmallDecimalToInteger<SRC, DST>(input, result, parameters, scale);
	}
}

#define VELLUM_FROM_DECIMAL_TARGET(SRC, DST)                                                                           \
	template bool TryCastFromDecimal::Operation<SRC, DST>(SRC, DST &, CastParameters &, uint8_t, uint8_t);
#define VELLUM_FROM_DECIMAL_SOURCE(SRC)                                                                                \
	VELLUM_FROM_DECIMAL_TARGET(SRC, bool)                                                                              \
	VELLUM_FROM_DECIMAL_TARGET(SRC, int8_t)                                                                            \
	VELLUM_FROM_DECIMAL_TARGET(SRC, int16_t)                                                                           \
	VELLUM_FROM_DECIMAL_TARGET(SRC, int32_t)                                                                           \
	VELLUM_FROM_DECIMAL_TARGET(SRC, int64_t)                                                                           \
	VELLUM_FROM_DECIMAL_TARGET(SRC, uint8_t)                                                                           \
	VELLUM_FROM_DECIMAL_TARGET(SRC, uint16_t)                                                                          \
	VELLUM_FROM_DECIMAL_TARGET(SRC, uint32_t)                                                                          \
	VELLUM_FROM_DECIMAL_TARGET(SRC, uint64_t)                                                                          \
	VELLUM_FROM_DECIMAL_TARGET(SRC, hugeint_t)                                                                         \
	VELLUM_FROM_DECIMAL_TARGET(SRC, uhugeint_t)                                                                        \
	VELLUM_FROM_DECIMAL_TARGET(SRC, float)                                                                             \
	VELLUM_FROM_DECIMAL_TARGET(SRC, double)
VELLUM_FROM_DECIMAL_SOURCE(int16_t)
VELLUM_FROM_DECIMAL_SOURCE(int32_t)
VELLUM_FROM_DECIMAL_SOURCE(int64_t)
VELLUM_FROM_DECIMAL_SOURCE(hugeint_t)
#undef VELLUM_FROM_DECIMAL_SOURCE
#undef VELLUM_FROM_DECIMAL_TARGET

//===--------------------------------------------------------------------===//
// StringCastFromDecimal
//===--------------------------------------------------------------------===//
template <class SRC>
string_t StringCastFromDecimal::Operation(SRC input, uint8_t width, uint8_t scale, Vector &result) {
	return DecimalToString::Format<SRC>(input, width, scale, result);
}

template string_t StringCastFromDecimal::Operation<int16_t>(int16_t, uint8_t, uint8_t, Vector &);
template string_t StringCastFromDecimal::Operation<int32_t>(int32_t, uint8_t, uint8_t, Vector &);
template string_t StringCastFromDecimal::Operation<int64_t>(int64_t, uint8_t, uint8_t, Vector &);
template string_t StringCastFromDecimal::Operation<hugeint_t>(hugeint_t, uint8_t, uint8_t, Vector &);

} // namespace vellum
