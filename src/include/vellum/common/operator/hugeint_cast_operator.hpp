#pragma once

// The text-to-HUGEINT and text-to-UHUGEINT parse: the integer grammar of
// integer_cast_operator.hpp driven by a state that gathers digits in a 64-bit register
// and folds them into the 128-bit value only when the register is full, so that most
// digits cost one 64-bit multiply-add. One pass handles plain integers, fractions
// (rounded half away from zero on their first digit) and exponents.
//
// Heavy templates: include this header only where an instance is made.

#include "vellum/common/operator/integer_cast_operator.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace vellum {

//! Accumulator of the 128-bit parse. RESULT is hugeint_t or uhugeint_t, ARITHMETIC its
//! class (Hugeint or Uhugeint) and INTERMEDIATE the 64-bit register type of the same
//! signedness. Negative numbers accumulate downward in every field but the fraction.
template <class RESULT, class ARITHMETIC, class INTERMEDIATE>
struct HugeIntCastData {
	using ResultType = RESULT;
	using IntermediateType = INTERMEDIATE;
	using Arithmetic = ARITHMETIC;

	//! The integer digits folded so far.
	RESULT value;
	//! Integer digits read since the last fold.
	INTERMEDIATE intermediate;
	//! How many digits `intermediate` stands for, leading zeros included. Wide enough
	//! never to wrap: a run of zeros after a fold is counted here without limit, and a
	//! wrapped count would scale the value by the wrong power.
	idx_t intermediate_digits;
	//! The fraction digits folded so far, as one non-negative integer.
	RESULT fraction;
	//! How many digits `fraction` stands for, leading zeros included.
	uint16_t fraction_digits;
	//! Fraction digits read since the last fold, kept below the signed 64-bit maximum.
	RESULT fraction_intermediate;
	uint16_t fraction_intermediate_digits;

	//! Folds the pending integer digits into `value`; false on overflow (the state is
	//! then partly updated and the parse is abandoned).
	bool Flush() {
		if (intermediate_digits == 0 && intermediate == 0) {
			return true;
		}
		if (value != RESULT(0)) {
			if (intermediate_digits > 38) {
				return false;
			}
			if (!ARITHMETIC::TryMultiply(value, ARITHMETIC::POWERS_OF_TEN[intermediate_digits], value)) {
				return false;
			}
		}
		if (!ARITHMETIC::TryAddInPlace(value, RESULT(intermediate))) {
			return false;
		}
		intermediate = 0;
		intermediate_digits = 0;
		return true;
	}

	//! Folds the pending fraction digits into `fraction`. A zero fraction is never
	//! multiplied, so its leading zeros only count.
	bool FlushDecimal() {
		if (fraction_intermediate_digits == 0 && fraction_intermediate == RESULT(0)) {
			return true;
		}
		if (fraction != RESULT(0)) {
			if (fraction_intermediate_digits > 38) {
				return false;
			}
			if (!ARITHMETIC::TryMultiply(fraction, ARITHMETIC::POWERS_OF_TEN[fraction_intermediate_digits], fraction)) {
				return false;
			}
		}
		if (!ARITHMETIC::TryAddInPlace(fraction, fraction_intermediate)) {
			return false;
		}
		fraction_digits = static_cast<uint16_t>(fraction_digits + fraction_intermediate_digits);
		fraction_intermediate = RESULT(0);
		fraction_intermediate_digits = 0;
		return true;
	}
};

using HugeintCastData = HugeIntCastData<hugeint_t, Hugeint, int64_t>;
using UhugeintCastData = HugeIntCastData<uhugeint_t, Uhugeint, uint64_t>;

//! The hooks of the 128-bit parse. Hexadecimal and binary text is no 128-bit number.
struct HugeIntegerCastOperation {
	template <class STATE, bool NEGATIVE>
	static bool AddDigit(STATE &state, uint8_t digit) {
		using I = typename STATE::IntermediateType;
		if constexpr (NEGATIVE) {
			if (state.intermediate < (std::numeric_limits<I>::min() + digit) / 10) {
				if (!state.Flush()) {
					return false;
				}
			}
			state.intermediate = static_cast<I>(state.intermediate * 10 - digit);
		} else {
			if (state.intermediate > (std::numeric_limits<I>::max() - digit) / 10) {
				if (!state.Flush()) {
					return false;
				}
			}
			state.intermediate = static_cast<I>(state.intermediate * 10 + digit);
		}
		state.intermediate_digits++;
		return true;
	}

	template <class STATE, bool NEGATIVE>
	static bool AddHexDigit(STATE &state, uint8_t digit) {
		return false;
	}

	template <class STATE, bool NEGATIVE>
	static bool AddBinaryDigit(STATE &state, uint8_t digit) {
		return false;
	}

	template <class STATE, bool NEGATIVE>
	static bool AddFractionDigit(STATE &state, uint8_t digit) {
		using R = typename STATE::ResultType;
		// The integer part is complete.
		if (!state.Flush()) {
			return false;
		}
		// The same signed 64-bit bound serves both result types.
		const R bound((std::numeric_limits<int64_t>::max() - digit) / 10);
		if (state.fraction_intermediate > bound) {
			if (!state.FlushDecimal()) {
				return false;
			}
		}
		state.fraction_intermediate = state.fraction_intermediate * R(10) + R(digit);
		state.fraction_intermediate_digits++;
		return true;
	}

	template <class STATE, bool NEGATIVE>
	static bool Finalize(STATE &state) {
		using R = typename STATE::ResultType;
		using A = typename STATE::Arithmetic;
		if (!state.Flush() || !state.FlushDecimal()) {
			return false;
		}
		if (state.fraction == R(0) || state.fraction_digits == 0) {
			return true;
		}
		// Round half away from zero on the first fraction digit.
		R first_digit = state.fraction;
		idx_t digits = state.fraction_digits;
		while (digits > 38) {
			first_digit = first_digit / A::POWERS_OF_TEN[38];
			digits -= 38;
		}
		first_digit = first_digit / A::POWERS_OF_TEN[digits - 1];
		if (first_digit >= R(5)) {
			if constexpr (NEGATIVE) {
				return A::TrySubtractInPlace(state.value, R(1));
			} else {
				return A::TryAddInPlace(state.value, R(1));
			}
		}
		return true;
	}

	template <class STATE, bool NEGATIVE>
	static bool HandleExponent(STATE &state, int32_t exponent) {
		using R = typename STATE::ResultType;
		using A = typename STATE::Arithmetic;
		if (!state.Flush()) {
			return false;
		}
		if (exponent < -38) {
			// No 128-bit value has a digit that far behind the separator.
			state.value = R(0);
			return true;
		}
		if (exponent < 0) {
			// The remainder becomes the fraction; digits read after the separator before
			// the exponent are discarded.
			R remainder;
			state.value = A::DivMod(state.value, A::POWERS_OF_TEN[-exponent], remainder);
			if constexpr (std::is_same<R, hugeint_t>::value) {
				if (remainder < R(0) && !Hugeint::TryNegate(remainder, remainder)) {
					return false;
				}
			}
			state.fraction = remainder;
			state.fraction_digits = static_cast<uint16_t>(-exponent);
			state.fraction_intermediate = R(0);
			state.fraction_intermediate_digits = 0;
			return Finalize<STATE, NEGATIVE>(state);
		}
		if (state.value != R(0)) {
			if (exponent > 38) {
				return false;
			}
			if (!A::TryMultiply(state.value, A::POWERS_OF_TEN[exponent], state.value)) {
				return false;
			}
		}
		if (!state.FlushDecimal()) {
			return false;
		}
		if (state.fraction != R(0)) {
			// Move the first `exponent` fraction digits into the integer part.
			int32_t shift = exponent - static_cast<int32_t>(state.fraction_digits);
			R remainder(0);
			if (shift < 0) {
				if (shift < -38) {
					return false;
				}
				state.fraction = A::DivMod(state.fraction, A::POWERS_OF_TEN[-shift], remainder);
				state.fraction_digits = static_cast<uint16_t>(state.fraction_digits - exponent);
			} else {
				if (shift > 38) {
					return false;
				}
				if (!A::TryMultiply(state.fraction, A::POWERS_OF_TEN[shift], state.fraction)) {
					return false;
				}
			}
			if constexpr (NEGATIVE) {
				if (!A::TrySubtractInPlace(state.value, state.fraction)) {
					return false;
				}
			} else {
				if (!A::TryAddInPlace(state.value, state.fraction)) {
					return false;
				}
			}
			state.fraction = remainder;
		}
		return Finalize<STATE, NEGATIVE>(state);
	}
};

} // namespace vellum
