#pragma once

#include "vellum/function/scalar/operator/integer_arithmetic.hpp"

#include <cstdint>
#include <type_traits>

namespace vellum {

struct interval_t;

// The operator structs of "*", in the three kinds of add.hpp, with their DECIMAL and interval
// members.

//! Multiplication in the operand width without a check: integers keep the low bits of the
//! product, FLOAT and DOUBLE follow IEEE 754.
struct MultiplyOperator {
	template <class TA, class TB, class TR>
	static inline TR Operation(TA left, TB right) {
		static_assert(std::is_same<TA, TB>::value && std::is_same<TA, TR>::value,
		              "numeric multiplication takes one type in all three places");
		if constexpr (std::is_integral<TA>::value) {
			return WrappingArithmetic<TA>::Multiply(left, right);
		} else {
			return left * right;
		}
	}
};

//! Checked multiplication: true exactly when the mathematical product fits the type. The
//! HUGEINT member refuses products whose magnitude reaches 2^127 unless an operand is the
//! minimum itself (times 0 or 1). Never throws.
struct TryMultiplyOperator {
	template <class TA, class TB, class TR>
	static inline bool Operation(TA left, TB right, TR &result) {
		static_assert(std::is_same<TA, TB>::value && std::is_same<TA, TR>::value,
		              "checked multiplication takes one type in all three places");
		if constexpr (std::is_integral<TA>::value) {
			return !__builtin_mul_overflow(left, right, &result);
		} else if constexpr (std::is_same<TA, hugeint_t>::value) {
			return Hugeint::TryMultiply(left, right, result);
		} else {
			static_assert(std::is_same<TA, uhugeint_t>::value, "checked multiplication is defined for integers only");
			return Uhugeint::TryMultiply(left, right, result);
		}
	}
};

//! The exact product, or OutOfRangeException "Overflow in multiplication of %s (%s * %s)!".
struct MultiplyOperatorOverflowCheck {
	template <class TA, class TB, class TR>
	static inline TR Operation(TA left, TB right) {
		TR result;
		if (!TryMultiplyOperator::Operation<TA, TB, TR>(left, right, result)) {
			ThrowIntegerOverflow<TA>("Overflow in multiplication of %s (%s * %s)!", left, right);
		}
		return result;
	}
};

//! Multiplication of unscaled DECIMAL integers, checked against the widest DECIMAL of the
//! storage type; other storage types throw "Unimplemented type for TryDecimalMultiply".
struct TryDecimalMultiply {
	template <class TA, class TB, class TR>
	static inline bool Operation(TA left, TB right, TR &result) {
		if constexpr (IsNarrowDecimalStorage<TA>::value && std::is_same<TA, TB>::value && std::is_same<TA, TR>::value) {
			using UNSIGNED = typename std::make_unsigned<TA>::type;
			constexpr TA BOUND = DecimalStorageBound<TA>::VALUE;
			if (!TryMultiplyOperator::Operation<TA, TA, TA>(left, right, result)) {
				return false;
			}
			// -B <= product <= B in one unsigned comparison
			return static_cast<UNSIGNED>(static_cast<UNSIGNED>(result) + static_cast<UNSIGNED>(BOUND)) <=
			       static_cast<UNSIGNED>(2 * static_cast<UNSIGNED>(BOUND));
		} else if constexpr (std::is_same<TA, hugeint_t>::value && std::is_same<TB, hugeint_t>::value &&
		                     std::is_same<TR, hugeint_t>::value) {
			if (!TryMultiplyOperator::Operation<hugeint_t, hugeint_t, hugeint_t>(left, right, result)) {
				return false;
			}
			const hugeint_t &bound = Hugeint::POWERS_OF_TEN[38];
			return !(result <= -bound) && !(result >= bound);
		} else {
			ThrowUnimplementedOperatorType("TryDecimalMultiply");
		}
	}
};

//! The product of TryDecimalMultiply, or OutOfRangeException "Overflow in multiplication of
//! DECIMAL(18) (%d * %d). ..." or "Overflow in multiplication of DECIMAL(38) (%s * %s). ...".
struct DecimalMultiplyOverflowCheck {
	template <class TA, class TB, class TR>
	static inline TR Operation(TA left, TB right) {
		TR result;
		if (!TryDecimalMultiply::Operation<TA, TB, TR>(left, right, result)) {
			if constexpr (std::is_same<TA, hugeint_t>::value) {
				ThrowDecimalOverflow("Overflow in multiplication of DECIMAL(38) (%s * %s). You might want to add an "
				                     "explicit cast to a decimal with a smaller scale.",
				                     left, right);
			} else if constexpr (IsNarrowDecimalStorage<TA>::value) {
				ThrowDecimalOverflow("Overflow in multiplication of DECIMAL(18) (%d * %d). You might want to add "
				                     "an explicit cast to a bigger decimal.",
				                     int64_t(left), int64_t(right));
			}
		}
		return result;
	}
};

// Interval members (defined with the interval arithmetic).
template <>
interval_t MultiplyOperator::Operation<interval_t, int64_t, interval_t>(interval_t left, int64_t right);
template <>
interval_t MultiplyOperator::Operation<int64_t, interval_t, interval_t>(int64_t left, interval_t right);
template <>
interval_t MultiplyOperator::Operation<interval_t, double, interval_t>(interval_t left, double right);
template <>
interval_t MultiplyOperator::Operation<double, interval_t, interval_t>(double left, interval_t right);

template <>
bool TryMultiplyOperator::Operation<interval_t, double, interval_t>(interval_t left, double right, interval_t &result);

} // namespace vellum
