#include "vellum/common/operator/decimal_cast_operators.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/numeric_helper.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/function/cast/handle_cast_error.hpp"

#include <limits>
#include <string>
#include <type_traits>

// Decimal text into the scaled integer of a DECIMAL(width, scale): one left-to-right pass
// without floating point. Digits beyond the scale round half away from zero; an exponent
// moves the point before the rounding.

namespace vellum {

namespace {

enum class ExponentType : uint8_t { NONE = 0, POSITIVE = 1, NEGATIVE = 2 };

template <class T>
struct DecimalStorage;

template <>
struct DecimalStorage<int16_t> {
	static constexpr uint8_t DIGIT_CAPACITY = 4;
};
template <>
struct DecimalStorage<int32_t> {
	static constexpr uint8_t DIGIT_CAPACITY = 9;
};
template <>
struct DecimalStorage<int64_t> {
	static constexpr uint8_t DIGIT_CAPACITY = 18;
};
template <>
struct DecimalStorage<hugeint_t> {
	static constexpr uint8_t DIGIT_CAPACITY = 38;
};

//! The state of one parse. Text with a leading minus sign is built negative, so that the
//! most negative digits never pass through a positive value that does not fit.
template <class T>
struct DecimalCastData {
	T value;
	uint8_t width;
	uint8_t scale;
	//! Significant integer digits read, plus the zeros a positive exponent appended.
	uint8_t integer_digits;
	//! Fraction digits folded into `value`.
	uint8_t fraction_digits;
	//! The first fraction digit beyond the scale has been seen, and whether it was >= 5.
	bool round_decided;
	bool round_up;
	//! Trailing digits of `value` that the finish removes.
	uint8_t excess_fraction_digits;
	ExponentType exponent_type;
	//! 10^width: a finished value lies strictly between -limit and limit.
	T limit;
};

template <class T>
T MaxValue() {
	if constexpr (std::is_same<T, hugeint_t>::value) {
		return hugeint_t(std::numeric_limits<int64_t>::max(), std::numeric_limits<uint64_t>::max());
	} else {
		return std::numeric_limits<T>::max();
	}
}

//! The type's minimum divided by 10, truncated toward zero. For 128 bits this equals
//! minus (maximum / 10), computed so that the minimum itself is never divided.
template <class T>
T NegativeGrowthGuard() {
	if constexpr (std::is_same<T, hugeint_t>::value) {
		return -(MaxValue<T>() / T(10));
	} else {
		return T(std::numeric_limits<T>::min() / 10);
	}
}

//! Whether one more digit could leave the storage type.
template <class T, bool NEGATIVE>
bool BeyondGrowthGuard(const T &value) {
	if constexpr (NEGATIVE) {
		return value < NegativeGrowthGuard<T>();
	} else {
		return value > T(MaxValue<T>() / T(10));
	}
}

template <class T, bool NEGATIVE>
T AppendDigit(const T &value, uint8_t digit) {
	if constexpr (NEGATIVE) {
		return T(value * T(10) - T(digit));
	} else {
		return T(value * T(10) + T(digit));
	}
}

template <class T, bool NEGATIVE>
T AwayFromZero(const T &value) {
	return NEGATIVE ? T(value - T(1)) : T(value + T(1));
}

template <class T>
bool MagnitudeAtLeastFive(const T &digit) {
	return digit >= T(5) || digit <= T(-5);
}

template <class T, bool NEGATIVE>
bool WithinLimit(const DecimalCastData<T> &state) {
	if constexpr (NEGATIVE) {
		return state.value > T(T(0) - state.limit);
	} else {
		return state.value < state.limit;
	}
}

template <class T, bool NEGATIVE>
bool HandleIntegerDigit(DecimalCastData<T> &state, uint8_t digit) {
	if (state.value == T(0) && digit == 0) {
		// Leading zeros do not count.
		return true;
	}
	if (state.integer_digits == state.width - state.scale) {
		return false;
	}
	state.integer_digits++;
	if (BeyondGrowthGuard<T, NEGATIVE>(state.value)) {
		return false;
	}
	state.value = AppendDigit<T, NEGATIVE>(state.value, digit);
	return true;
}

template <class T, bool NEGATIVE>
bool HandleFractionDigit(DecimalCastData<T> &state, uint8_t digit) {
	if (state.fraction_digits == state.scale && !state.round_decided) {
		state.round_decided = true;
		state.round_up = digit >= 5;
	}
	// Digits beyond the scale are kept while the storage has room, so that an exponent can
	// still move them into place.
	if (state.integer_digits + state.fraction_digits >= DecimalStorage<T>::DIGIT_CAPACITY) {
		return true;
	}
	state.fraction_digits++;
	state.value = AppendDigit<T, NEGATIVE>(state.value, digit);
	return true;
}

template <class T, bool NEGATIVE>
bool Finalize(DecimalCastData<T> &state) {
	if (state.exponent_type != ExponentType::POSITIVE && state.fraction_digits > state.scale) {
		state.excess_fraction_digits = static_cast<uint8_t>(state.fraction_digits - state.scale);
	}
	if (state.excess_fraction_digits > 0) {
		T removed(0);
		for (idx_t i = 0; i < state.excess_fraction_digits; i++) {
			removed = T(state.value % T(10));
			state.value = T(state.value / T(10));
		}
		if (state.exponent_type == ExponentType::POSITIVE && MagnitudeAtLeastFive<T>(removed)) {
			state.value = AwayFromZero<T, NEGATIVE>(state.value);
		}
		state.fraction_digits = state.scale;
	}
	if (state.exponent_type == ExponentType::NONE && state.round_decided && state.round_up) {
		state.value = AwayFromZero<T, NEGATIVE>(state.value);
	}
	for (idx_t digits = state.fraction_digits; digits < state.scale; digits++) {
		state.value = T(state.value * T(10));
	}
	return WithinLimit<T, NEGATIVE>(state);
}

template <class T, bool NEGATIVE>
bool HandleExponent(DecimalCastData<T> &state, int32_t exponent) {
	int32_t excess = state.fraction_digits > state.scale ? state.fraction_digits - state.scale : 0;
	if (exponent > 0) {
		state.exponent_type = ExponentType::POSITIVE;
		// The fraction digits the exponent moves left stay in `value` and need no zeros.
		if (excess > exponent) {
			state.excess_fraction_digits = static_cast<uint8_t>(excess - exponent);
			exponent = 0;
		} else {
			exponent -= excess;
		}
	} else if (exponent < 0) {
		state.exponent_type = ExponentType::NEGATIVE;
	}
	if (!Finalize<T, NEGATIVE>(state)) {
		return false;
	}
	if (exponent < 0) {
		int32_t places = -exponent;
		T removed(0);
		for (int32_t i = 0; i < places; i++) {
			removed = T(state.value % T(10));
			state.value = T(state.value / T(10));
			if (state.value == T(0) && i + 1 < places) {
				// Nothing is left to round.
				return true;
			}
		}
		if (MagnitudeAtLeastFive<T>(removed)) {
			state.value = AwayFromZero<T, NEGATIVE>(state.value);
		}
		return true;
	}
	if (exponent > 0) {
		if (state.value == T(0)) {
			return true;
		}
		for (int32_t i = 0; i < exponent; i++) {
			if (state.integer_digits == state.width - state.scale) {
				return false;
			}
			state.integer_digits++;
			if (BeyondGrowthGuard<T, NEGATIVE>(state.value)) {
				return false;
			}
			state.value = T(state.value * T(10));
		}
		return WithinLimit<T, NEGATIVE>(state);
	}
	return true;
}

//! The exponent text: an optional sign, digits with single underscores between them, an
//! optional separator that no digit follows, and trailing whitespace; -32768 to 32767.
template <char SEPARATOR>
bool ParseExponent(const char *buffer, idx_t length, int32_t &exponent) {
	idx_t pos = 0;
	bool negative = false;
	if (buffer[pos] == '-') {
		negative = true;
		pos++;
	} else if (buffer[pos] == '+') {
		pos++;
	}
	int32_t value = 0;
	bool any_digit = false;
	while (pos < length && StringUtil::CharacterIsDigit(buffer[pos])) {
		value = value * 10 + (buffer[pos] - '0');
		if (value > 32768) {
			return false;
		}
		any_digit = true;
		pos++;
		if (pos < length && buffer[pos] == '_') {
			if (pos + 1 >= length || !StringUtil::CharacterIsDigit(buffer[pos + 1])) {
				return false;
			}
			pos++;
		}
	}
	if (!any_digit) {
		return false;
	}
	if (pos < length && buffer[pos] == SEPARATOR) {
		pos++;
		if (pos < length && StringUtil::CharacterIsDigit(buffer[pos])) {
			return false;
		}
	}
	for (; pos < length; pos++) {
		if (!StringUtil::CharacterIsSpace(buffer[pos])) {
			return false;
		}
	}
	if (negative) {
		value = -value;
	} else if (value > 32767) {
		return false;
	}
	exponent = value;
	return true;
}

//! Reads digits (single underscores allowed between them) from `pos`; false on a bad
//! underscore or a refused digit.
template <class T, bool NEGATIVE, bool FRACTION>
bool ReadDigits(const char *buffer, idx_t length, idx_t &pos, DecimalCastData<T> &state, bool &any_digit) {
	while (pos < length && StringUtil::CharacterIsDigit(buffer[pos])) {
		auto digit = static_cast<uint8_t>(buffer[pos] - '0');
		bool accepted =
		    FRACTION ? HandleFractionDigit<T, NEGATIVE>(state, digit) : HandleIntegerDigit<T, NEGATIVE>(state, digit);
		if (!accepted) {
			return false;
		}
		any_digit = true;
		pos++;
		if (pos < length && buffer[pos] == '_') {
			if (pos + 1 >= length || !StringUtil::CharacterIsDigit(buffer[pos + 1])) {
				return false;
			}
			pos++;
		}
	}
	return true;
}

//! The number after the sign.
template <class T, char SEPARATOR, bool NEGATIVE>
bool ScanNumber(const char *buffer, idx_t length, DecimalCastData<T> &state) {
	idx_t pos = 0;
	bool digit_before = false;
	if (!ReadDigits<T, NEGATIVE, false>(buffer, length, pos, state, digit_before)) {
		return false;
	}
	if (pos == length) {
		return Finalize<T, NEGATIVE>(state);
	}
	if (buffer[pos] == SEPARATOR) {
		pos++;
		bool digit_after = false;
		if (!ReadDigits<T, NEGATIVE, true>(buffer, length, pos, state, digit_after)) {
			return false;
		}
		if (!digit_before && !digit_after) {
			return false;
		}
		if (pos == length) {
			return Finalize<T, NEGATIVE>(state);
		}
	}
	char next = buffer[pos];
	if (StringUtil::CharacterIsSpace(next)) {
		for (; pos < length; pos++) {
			if (!StringUtil::CharacterIsSpace(buffer[pos])) {
				return false;
			}
		}
		return Finalize<T, NEGATIVE>(state);
	}
	if (next == 'e' || next == 'E') {
		if (pos == 0 || pos + 1 >= length) {
			return false;
		}
		int32_t exponent;
		if (!ParseExponent<SEPARATOR>(buffer + pos + 1, length - pos - 1, exponent)) {
			return false;
		}
		return HandleExponent<T, NEGATIVE>(state, exponent);
	}
	return false;
}

template <class T, char SEPARATOR>
bool ParseDecimal(const char *buffer, idx_t length, DecimalCastData<T> &state) {
	idx_t pos = 0;
	while (pos < length && StringUtil::CharacterIsSpace(buffer[pos])) {
		pos++;
	}
	if (pos == length) {
		return false;
	}
	if (buffer[pos] == '-') {
		pos++;
		if (pos == length) {
			return false;
		}
		return ScanNumber<T, SEPARATOR, true>(buffer + pos, length - pos, state);
	}
	// Hexadecimal and binary notation are never decimals.
	if (length - pos >= 2 && buffer[pos] == '0') {
		char marker = buffer[pos + 1];
		if (marker == 'x' || marker == 'X' || marker == 'b' || marker == 'B') {
			return false;
		}
	}
	if (buffer[pos] == '+') {
		pos++;
		if (pos == length) {
			return false;
		}
	}
	return ScanNumber<T, SEPARATOR, false>(buffer + pos, length - pos, state);
}

} // namespace

template <class T, char SEPARATOR>
bool TryDecimalStringCast(const char *string_ptr, idx_t string_size, T &result, CastParameters &parameters,
                          uint8_t width, uint8_t scale) {
	DecimalCastData<T> state;
	state.value = T(0);
	state.width = width;
	state.scale = scale;
	state.integer_digits = 0;
	state.fraction_digits = 0;
	state.round_decided = false;
	state.round_up = false;
	state.excess_fraction_digits = 0;
	state.exponent_type = ExponentType::NONE;
	state.limit = NumericHelper::PowerOfTen<T>(width);
	if (!ParseDecimal<T, SEPARATOR>(string_ptr, string_size, state)) {
		HandleCastError::AssignError(StringUtil::Format("Could not convert string \"%s\" to DECIMAL(%d,%d)",
		                                                std::string(string_ptr, string_size), int32_t(width),
		                                                int32_t(scale)),
		                             parameters);
		return false;
	}
	result = state.value;
	return true;
}

template bool TryDecimalStringCast<int16_t, '.'>(const char *, idx_t, int16_t &, CastParameters &, uint8_t, uint8_t);
template bool TryDecimalStringCast<int32_t, '.'>(const char *, idx_t, int32_t &, CastParameters &, uint8_t, uint8_t);
template bool TryDecimalStringCast<int64_t, '.'>(const char *, idx_t, int64_t &, CastParameters &, uint8_t, uint8_t);
template bool TryDecimalStringCast<hugeint_t, '.'>(const char *, idx_t, hugeint_t &, CastParameters &, uint8_t,
                                                   uint8_t);
template bool TryDecimalStringCast<int16_t, ','>(const char *, idx_t, int16_t &, CastParameters &, uint8_t, uint8_t);
template bool TryDecimalStringCast<int32_t, ','>(const char *, idx_t, int32_t &, CastParameters &, uint8_t, uint8_t);
template bool TryDecimalStringCast<int64_t, ','>(const char *, idx_t, int64_t &, CastParameters &, uint8_t, uint8_t);
template bool TryDecimalStringCast<hugeint_t, ','>(const char *, idx_t, hugeint_t &, CastParameters &, uint8_t,
                                                   uint8_t);

} // namespace vellum
