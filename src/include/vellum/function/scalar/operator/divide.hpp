#pragma once

#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"

#include <cmath>
#include <cstdint>
#include <type_traits>

namespace vellum {

struct interval_t;

// The operator structs of "/", "//" and "%". The integer members test nothing: the division
// kernels filter zero divisors and the smallest value divided by -1 before they call them.

//! The quotient: truncated toward zero for integers (8- and 16-bit operands are divided as
//! 32-bit values and cut back to their width), the IEEE 754 quotient for FLOAT and DOUBLE.
//! The HUGEINT member throws InternalException "Hugeint division by zero!" on a zero divisor.
struct DivideOperator {
	template <class TA, class TB, class TR>
	static inline TR Operation(TA left, TB right) {
		static_assert(std::is_same<TA, TB>::value && std::is_same<TA, TR>::value,
		              "numeric division takes one type in all three places");
		return static_cast<TR>(left / right);
	}
};

//! The remainder: with the sign of the dividend for signed integers, `fmodf` and `fmod` for
//! FLOAT and DOUBLE. The HUGEINT member throws like DivideOperator's.
struct ModuloOperator {
	template <class TA, class TB, class TR>
	static inline TR Operation(TA left, TB right) {
		static_assert(std::is_same<TA, TB>::value && std::is_same<TA, TR>::value,
		              "numeric modulo takes one type in all three places");
		if constexpr (std::is_same<TA, float>::value) {
			return std::fmod(left, right);
		} else if constexpr (std::is_same<TA, double>::value) {
			return std::fmod(left, right);
		} else {
			return static_cast<TR>(left % right);
		}
	}
};

template <>
hugeint_t DivideOperator::Operation<hugeint_t, hugeint_t, hugeint_t>(hugeint_t left, hugeint_t right);
template <>
hugeint_t ModuloOperator::Operation<hugeint_t, hugeint_t, hugeint_t>(hugeint_t left, hugeint_t right);
//! The interval scaled by 1 / right; OutOfRangeException "Overflow in INTERVAL division" when
//! a field leaves its range (a zero divisor included).
template <>
interval_t DivideOperator::Operation<interval_t, double, interval_t>(interval_t left, double right);

} // namespace vellum
