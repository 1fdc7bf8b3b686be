#pragma once

#include "vellum/function/scalar/operator/integer_arithmetic.hpp"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace vellum {

struct interval_t;

//! Unary minus of one value. Signed integers throw OutOfRangeException "Overflow in negation
//! of integer!" for the smallest value of their width; unsigned integers wrap (1 becomes the
//! maximum); FLOAT and DOUBLE flip the sign bit (0 becomes -0, NaN stays NaN).
struct NegateOperator {
	template <class TA, class TR>
	static inline TR Operation(TA input) {
		static_assert(std::is_same<TA, TR>::value, "negation keeps the type");
		if constexpr (std::is_integral<TA>::value && std::is_signed<TA>::value) {
			if (input == std::numeric_limits<TA>::min()) {
				ThrowNegationOverflow();
			}
			return static_cast<TR>(-input);
		} else if constexpr (std::is_integral<TA>::value) {
			return WrappingArithmetic<TA>::Negate(input);
		} else if constexpr (std::is_same<TA, hugeint_t>::value) {
			if (input.upper == std::numeric_limits<int64_t>::min() && input.lower == 0) {
				ThrowNegationOverflow();
			}
			return -input;
		} else {
			// FLOAT, DOUBLE, and the wrapping negation of UHUGEINT
			return -input;
		}
	}
};

//! Negates months, days and micros one by one; a field at the minimum of its width throws
//! "Overflow in negation of integer!" (tested in the order months, days, micros).
template <>
interval_t NegateOperator::Operation<interval_t, interval_t>(interval_t input);

} // namespace vellum
