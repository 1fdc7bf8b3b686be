#pragma once

// The text-to-integer state machine. One digit loop serves every integer parse of the
// engine: the fixed-width integer casts, the exponents of all numbers written with an
// exponent (also those of the 128-bit and decimal casts) and, through its own
// operation, the 128-bit parse. The loops call only the hooks of an operation struct
// (AddDigit, AddHexDigit, AddBinaryDigit, AddFractionDigit, HandleExponent, Finalize),
// so a new kind of number is a new state and operation, not a new loop.
//
// Whitespace is the bytes 9 to 13 and 32; text is handled as bytes. Every function here
// is pure, never throws, and writes its result only on success.
//
// Heavy templates: include this header only where an instance is made.

#include "vellum/common/operator/numeric_cast.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/blob.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace vellum {

//! State of the integer-only pass: the value is accumulated directly in the target type.
template <class T>
struct IntegerCastData {
	using ResultType = T;
	ResultType result;
};

//! State of the pass that also accepts a fraction and an exponent. The value is kept in
//! a 64-bit store type (unsigned only for UBIGINT) and range-tested against the target
//! when the parse finishes.
template <class T>
struct IntegerDecimalCastData {
	using ResultType = T;
	using StoreType = typename std::conditional<std::is_same<T, uint64_t>::value, uint64_t, int64_t>::type;
	//! The integer part parsed so far; negative numbers accumulate downward.
	StoreType result;
	//! The fraction digits read as one non-negative integer.
	StoreType fraction;
	//! How many digits `fraction` holds, leading zeros included.
	uint16_t fraction_digits;
};

//! Hooks of the integer-only pass. A fraction or an exponent fails it, which sends the
//! text to the second pass.
struct IntegerCastOperation {
	template <class STATE, bool NEGATIVE>
	static bool AddDigit(STATE &state, uint8_t digit) {
		using T = typename STATE::ResultType;
		if constexpr (NEGATIVE) {
			if constexpr (std::is_signed<T>::value) {
				// Division truncates toward zero, so MIN itself still passes.
				if (state.result < (std::numeric_limits<T>::min() + digit) / 10) {
					return false;
				}
				state.result = static_cast<T>(state.result * 10 - digit);
			} else {
				// Below zero there is nothing for an unsigned type but zeros.
				if (digit != 0) {
					return false;
				}
			}
		} else {
			if (state.result > (std::numeric_limits<T>::max() - digit) / 10) {
				return false;
			}
			state.result = static_cast<T>(state.result * 10 + digit);
		}
		return true;
	}

	template <class STATE, bool NEGATIVE>
	static bool AddHexDigit(STATE &state, uint8_t digit) {
		using T = typename STATE::ResultType;
		if (state.result > (std::numeric_limits<T>::max() - digit) / 16) {
			return false;
		}
		state.result = static_cast<T>(state.result * 16 + digit);
		return true;
	}

	template <class STATE, bool NEGATIVE>
	static bool AddBinaryDigit(STATE &state, uint8_t digit) {
		using T = typename STATE::ResultType;
		if (state.result > (std::numeric_limits<T>::max() - digit) / 2) {
			return false;
		}
		state.result = static_cast<T>(state.result * 2 + digit);
		return true;
	}

	template <class STATE, bool NEGATIVE>
	static bool AddFractionDigit(STATE &state, uint8_t digit) {
		return false;
	}

	template <class STATE, bool NEGATIVE>
	static bool HandleExponent(STATE &state, int16_t exponent) {
		return false;
	}

	template <class STATE, bool NEGATIVE>
	static bool Finalize(STATE &state) {
		return true;
	}
};

//! Hooks of the second pass: a fraction rounds the integer half away from zero on its
//! first digit, and an exponent moves digits between the integer part and the fraction.
struct IntegerDecimalCastOperation {
	template <class STATE, bool NEGATIVE>
	static bool AddDigit(STATE &state, uint8_t digit) {
		using S = typename STATE::StoreType;
		if constexpr (NEGATIVE) {
			if constexpr (std::is_signed<S>::value) {
				if (state.result < (std::numeric_limits<S>::min() + digit) / 10) {
					return false;
				}
				state.result = state.result * 10 - digit;
			} else {
				if (digit != 0) {
					return false;
				}
			}
		} else {
			if (state.result > (std::numeric_limits<S>::max() - digit) / 10) {
				return false;
			}
			state.result = state.result * 10 + digit;
		}
		return true;
	}

	template <class STATE, bool NEGATIVE>
	static bool AddHexDigit(STATE &state, uint8_t digit) {
		using S = typename STATE::StoreType;
		if (state.result > (std::numeric_limits<S>::max() - digit) / 16) {
			return false;
		}
		state.result = state.result * 16 + digit;
		return true;
	}

	template <class STATE, bool NEGATIVE>
	static bool AddBinaryDigit(STATE &state, uint8_t digit) {
		using S = typename STATE::StoreType;
		if (state.result > (std::numeric_limits<S>::max() - digit) / 2) {
			return false;
		}
		state.result = state.result * 2 + digit;
		return true;
	}

	template <class STATE, bool NEGATIVE>
	static bool AddFractionDigit(STATE &state, uint8_t digit) {
		using S = typename STATE::StoreType;
		if (state.fraction > (std::numeric_limits<S>::max() - digit) / 10) {
			// Only the first fraction digit decides the rounding: digits the store
			// cannot hold are dropped, neither added nor counted.
			return true;
		}
		state.fraction = state.fraction * 10 + digit;
		state.fraction_digits++;
		return true;
	}

	template <class STATE, bool NEGATIVE>
	static bool Finalize(STATE &state) {
		using T = typename STATE::ResultType;
		using S = typename STATE::StoreType;
		T value;
		if (!NumericTryCast::Operation<S, T>(state.result, value)) {
			return false;
		}
		// Reduce the fraction to its leading digit; leading zeros keep the digit count
		// above one, so they never round.
		while (state.fraction > 10) {
			state.fraction /= 10;
			state.fraction_digits--;
		}
		if (state.fraction_digits == 1 && state.fraction >= 5) {
			if constexpr (NEGATIVE) {
				if (!TrySubtractOperator::Operation<T, T, T>(value, T(1), value)) {
					return false;
				}
			} else {
				if (!TryAddOperator::Operation<T, T, T>(value, T(1), value)) {
					return false;
				}
			}
		}
		state.result = static_cast<S>(value);
		return true;
	}

	template <class STATE, bool NEGATIVE>
	static bool HandleExponent(STATE &state, int16_t exponent) {
		using S = typename STATE::StoreType;
		if (exponent < 0) {
			return HandleNegativeExponent<STATE, NEGATIVE>(state, -static_cast<int32_t>(exponent));
		}
		// A zero integer part is never multiplied, so '0e30000' is 0.
		for (int32_t i = 0; i < exponent && state.result != 0; i++) {
			if (!TryMultiplyOperator::Operation<S, S, S>(state.result, S(10), state.result)) {
				return false;
			}
		}
		if (state.fraction == 0) {
			return Finalize<STATE, NEGATIVE>(state);
		}
		// Move the first `exponent` fraction digits into the integer part.
		constexpr int32_t STORE_DIGITS = std::is_signed<S>::value ? 19 : 20;
		int32_t shift = static_cast<int32_t>(exponent) - static_cast<int32_t>(state.fraction_digits);
		S moved = 0;
		S remainder = 0;
		if (shift >= 0) {
			moved = state.fraction;
			for (int32_t i = 0; i < shift; i++) {
				if (!TryMultiplyOperator::Operation<S, S, S>(moved, S(10), moved)) {
					return false;
				}
			}
		} else if (-shift <= STORE_DIGITS) {
			S power;
			if (TryPowerOfTen<S>(-shift, power)) {
				moved = state.fraction / power;
				remainder = state.fraction % power;
			} else {
				// The power exceeds the store, so no digit moves.
				remainder = state.fraction;
			}
		}
		state.fraction_digits = static_cast<uint16_t>(state.fraction_digits - exponent);
		if constexpr (NEGATIVE) {
			if (!TrySubtractOperator::Operation<S, S, S>(state.result, moved, state.result)) {
				return false;
			}
		} else {
			if (!TryAddOperator::Operation<S, S, S>(state.result, moved, state.result)) {
				return false;
			}
		}
		state.fraction = remainder;
		return Finalize<STATE, NEGATIVE>(state);
	}

private:
	//! Divides the integer part by 10^places; the digit that then stands first after
	//! the separator replaces the fraction read before the exponent.
	template <class STATE, bool NEGATIVE>
	static bool HandleNegativeExponent(STATE &state, int32_t places) {
		using S = typename STATE::StoreType;
		S first_fraction_digit = 0;
		for (int32_t i = 0; i < places; i++) {
			if (state.result == 0) {
				// Only zeros are left to shift out.
				first_fraction_digit = 0;
				break;
			}
			first_fraction_digit = state.result % 10;
			state.result /= 10;
		}
		if (first_fraction_digit < 0) {
			first_fraction_digit = -first_fraction_digit;
		}
		state.fraction = first_fraction_digit;
		state.fraction_digits = 1;
		return Finalize<STATE, NEGATIVE>(state);
	}

	template <class S>
	static bool TryPowerOfTen(int32_t exponent, S &result) {
		result = 1;
		for (int32_t i = 0; i < exponent; i++) {
			if (!TryMultiplyOperator::Operation<S, S, S>(result, S(10), result)) {
				return false;
			}
		}
		return true;
	}
};

namespace integer_cast {

inline bool IsHexDigit(char c) {
	return Blob::HEX_MAP[static_cast<uint8_t>(c)] >= 0;
}

//! Requires: IsHexDigit(c).
inline uint8_t HexDigitValue(char c) {
	return static_cast<uint8_t>(Blob::HEX_MAP[static_cast<uint8_t>(c)]);
}

inline bool IsBinaryDigit(char c) {
	return c == '0' || c == '1';
}

} // namespace integer_cast

//! The decimal digit loop: digits, an optional separator with a fraction, trailing
//! whitespace and, when ALLOW_EXPONENT, an exponent. With NEGATIVE the bytes start at
//! the '-'. Succeeds only when at least one digit was read.
template <class STATE, bool NEGATIVE, bool ALLOW_EXPONENT, class OP = IntegerCastOperation,
          char DECIMAL_SEPARATOR = '.'>
bool IntegerCastLoop(const char *buf, idx_t len, STATE &state, bool strict) {
	idx_t start_pos;
	if constexpr (NEGATIVE) {
		start_pos = 1;
	} else {
		start_pos = 0;
		if (len > 0 && buf[0] == '+') {
			if (strict) {
				return false;
			}
			start_pos = 1;
		}
	}
	bool has_digits = false;
	idx_t pos = start_pos;
	while (pos < len) {
		if (!StringUtil::CharacterIsDigit(buf[pos])) {
			if (buf[pos] == DECIMAL_SEPARATOR) {
				if (strict) {
					return false;
				}
				pos++;
				idx_t fraction_start = pos;
				while (pos < len && StringUtil::CharacterIsDigit(buf[pos])) {
					if (!OP::template AddFractionDigit<STATE, NEGATIVE>(state, static_cast<uint8_t>(buf[pos] - '0'))) {
						return false;
					}
					pos++;
					if (pos < len && buf[pos] == '_') {
						pos++;
						if (pos == len || !StringUtil::CharacterIsDigit(buf[pos])) {
							return false;
						}
					}
				}
				// '5.' and '.5' are numbers, '.' is not.
				has_digits = has_digits || pos > fraction_start;
				if (!has_digits) {
					return false;
				}
				if (pos >= len) {
					break;
				}
			}
			if (StringUtil::CharacterIsSpace(buf[pos])) {
				while (++pos < len) {
					if (!StringUtil::CharacterIsSpace(buf[pos])) {
						return false;
					}
				}
				break;
			}
			if constexpr (ALLOW_EXPONENT) {
				if (buf[pos] == 'e' || buf[pos] == 'E') {
					if (strict || pos == start_pos) {
						return false;
					}
					pos++;
					if (pos >= len) {
						return false;
					}
					// The exponent loop checks everything that follows the exponent itself.
					using ExponentData = IntegerCastData<int16_t>;
					ExponentData exponent{0};
					bool exponent_ok;
					if (buf[pos] == '-') {
						exponent_ok =
						    IntegerCastLoop<ExponentData, true, false, IntegerCastOperation, DECIMAL_SEPARATOR>(
						        buf + pos, len - pos, exponent, false);
					} else {
						exponent_ok =
						    IntegerCastLoop<ExponentData, false, false, IntegerCastOperation, DECIMAL_SEPARATOR>(
						        buf + pos, len - pos, exponent, false);
					}
					if (!exponent_ok) {
						return false;
					}
					return OP::template HandleExponent<STATE, NEGATIVE>(state, exponent.result);
				}
			}
			return false;
		}
		auto digit = static_cast<uint8_t>(buf[pos++] - '0');
		has_digits = true;
		if (!OP::template AddDigit<STATE, NEGATIVE>(state, digit)) {
			return false;
		}
		if (pos < len && buf[pos] == '_' && !strict) {
			pos++;
			if (pos == len || !StringUtil::CharacterIsDigit(buf[pos])) {
				return false;
			}
		}
	}
	if (!OP::template Finalize<STATE, NEGATIVE>(state)) {
		return false;
	}
	// A sign followed by nothing but whitespace is no number.
	return has_digits;
}

//! The digits after a '0x' prefix; the bytes start at the 'x'. No sign, separator or
//! whitespace; an underscore between two digits is allowed even in strict mode.
template <class STATE, class OP>
bool HexIntegerCastLoop(const char *buf, idx_t len, STATE &state, bool strict) {
	idx_t start_pos = 1;
	idx_t pos = start_pos;
	while (pos < len) {
		char c = buf[pos];
		if (!integer_cast::IsHexDigit(c)) {
			return false;
		}
		pos++;
		if (pos < len && buf[pos] == '_') {
			pos++;
			if (pos == len || !integer_cast::IsHexDigit(buf[pos])) {
				return false;
			}
		}
		if (!OP::template AddHexDigit<STATE, false>(state, integer_cast::HexDigitValue(c))) {
			return false;
		}
	}
	if (!OP::template Finalize<STATE, false>(state)) {
		return false;
	}
	return pos > start_pos;
}

//! The digits after a '0b' prefix; the bytes start at the 'b'. Same rules as the
//! hexadecimal loop with the digits '0' and '1'.
template <class STATE, class OP>
bool BinaryIntegerCastLoop(const char *buf, idx_t len, STATE &state, bool strict) {
	idx_t start_pos = 1;
	idx_t pos = start_pos;
	while (pos < len) {
		char c = buf[pos];
		if (!integer_cast::IsBinaryDigit(c)) {
			return false;
		}
		pos++;
		if (pos < len && buf[pos] == '_') {
			pos++;
			if (pos == len || !integer_cast::IsBinaryDigit(buf[pos])) {
				return false;
			}
		}
		if (!OP::template AddBinaryDigit<STATE, false>(state, static_cast<uint8_t>(c - '0'))) {
			return false;
		}
	}
	if (!OP::template Finalize<STATE, false>(state)) {
		return false;
	}
	return pos > start_pos;
}

//! One pass over a number text: leading whitespace, the sign and the '0x' and '0b'
//! prefixes, then the matching digit loop. Without IS_SIGNED a '-' is accepted only
//! before zeros ('-0', '-000').
template <class STATE, bool IS_SIGNED, bool ALLOW_EXPONENT, class OP = IntegerCastOperation,
          char DECIMAL_SEPARATOR = '.'>
bool TryIntegerStringCast(const char *buf, idx_t len, STATE &state, bool strict) {
	while (len > 0 && StringUtil::CharacterIsSpace(*buf)) {
		buf++;
		len--;
	}
	if (len == 0) {
		return false;
	}
	state = STATE{};
	if (*buf == '-') {
		if constexpr (!IS_SIGNED) {
			for (idx_t pos = 1; pos < len; pos++) {
				if (buf[pos] != '0') {
					return false;
				}
			}
		}
		return IntegerCastLoop<STATE, true, ALLOW_EXPONENT, OP, DECIMAL_SEPARATOR>(buf, len, state, strict);
	}
	if (len > 1 && *buf == '0') {
		if (buf[1] == 'x' || buf[1] == 'X') {
			return HexIntegerCastLoop<STATE, OP>(buf + 1, len - 1, state, strict);
		}
		if (buf[1] == 'b' || buf[1] == 'B') {
			return BinaryIntegerCastLoop<STATE, OP>(buf + 1, len - 1, state, strict);
		}
		if (strict && StringUtil::CharacterIsDigit(buf[1])) {
			// No leading zeros in strict mode.
			return false;
		}
	}
	return IntegerCastLoop<STATE, false, ALLOW_EXPONENT, OP, DECIMAL_SEPARATOR>(buf, len, state, strict);
}

//! The common case of integer text, decided in one tight loop: an optional '-' and 1 to 18
//! decimal digits, nothing else (no whitespace, sign '+', prefix, separator or exponent).
//! Returns false when the text is not of that form, and leaves it to the general parser;
//! otherwise `accepted` tells whether the value fits T (and `result` holds it). Text that a
//! strict parse refuses for its leading zero, and '-' before an unsigned target, are also
//! left to the general parser, so both give the same answer for every text.
template <class T, bool IS_SIGNED>
inline bool TryPlainDigitsCast(const char *buf, idx_t len, T &result, bool strict, bool &accepted) {
	constexpr idx_t MAX_DIGITS = 18; // below 10^18, the value cannot overflow 63 bits
	if (len == 0 || len > MAX_DIGITS + 1) {
		return false;
	}
	const bool negative = buf[0] == '-';
	const idx_t start = negative ? 1 : 0;
	const idx_t digits = len - start;
	if (digits == 0 || digits > MAX_DIGITS || (negative && (!IS_SIGNED || !std::is_signed<T>::value))) {
		return false;
	}
	if (strict && !negative && digits > 1 && buf[0] == '0') {
		return false;
	}
	uint64_t value = 0;
	for (idx_t pos = start; pos < len; pos++) {
		auto digit = static_cast<uint8_t>(buf[pos] - '0');
		if (digit > 9) {
			return false;
		}
		value = value * 10 + digit;
	}
	if constexpr (std::is_signed<T>::value) {
		if (negative) {
			// The magnitude of the minimum, computed without overflowing.
			constexpr uint64_t LIMIT =
			    static_cast<uint64_t>(-(static_cast<int64_t>(std::numeric_limits<T>::min()) + 1)) + 1;
			accepted = value <= LIMIT;
			if (accepted) {
				result = static_cast<T>(-static_cast<int64_t>(value));
			}
			return true;
		}
	}
	accepted = value <= static_cast<uint64_t>(std::numeric_limits<T>::max());
	if (accepted) {
		result = static_cast<T>(value);
	}
	return true;
}

//! Text to a fixed-width integer in two passes. The first accumulates directly in T
//! and handles plain integers, the common case, cheaply; only text it rejects (a
//! fraction, an exponent, an overflow or garbage) is parsed again from the start by the
//! second pass, which rounds fractions and applies exponents.
template <class T, bool IS_SIGNED = true>
bool TrySimpleIntegerCast(const char *buf, idx_t len, T &result, bool strict) {
	bool plain_result;
	if (TryPlainDigitsCast<T, IS_SIGNED>(buf, len, result, strict, plain_result)) {
		return plain_result;
	}
	IntegerCastData<T> simple_data;
	if (TryIntegerStringCast<IntegerCastData<T>, IS_SIGNED, false, IntegerCastOperation>(buf, len, simple_data,
	                                                                                     strict)) {
		result = simple_data.result;
		return true;
	}
	IntegerDecimalCastData<T> decimal_data;
	if (TryIntegerStringCast<IntegerDecimalCastData<T>, IS_SIGNED, true, IntegerDecimalCastOperation>(
	        buf, len, decimal_data, strict)) {
		// Finalize has range-tested the value against T.
		result = static_cast<T>(decimal_data.result);
		return true;
	}
	return false;
}

} // namespace vellum
