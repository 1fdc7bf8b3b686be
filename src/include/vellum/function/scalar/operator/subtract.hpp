#pragma once

#include "vellum/function/scalar/operator/integer_arithmetic.hpp"

#include <cstdint>
#include <type_traits>

namespace vellum {

struct date_t;
struct dtime_t;
struct dtime_tz_t;
struct interval_t;
struct timestamp_t;

// The operator structs of "-", in the three kinds of add.hpp: plain, Try and overflow-checked,
// with their DECIMAL and temporal members.

//! Subtraction in the operand width without a check: integers wrap, FLOAT and DOUBLE follow
//! IEEE 754.
struct SubtractOperator {
	template <class TA, class TB, class TR>
	static inline TR Operation(TA left, TB right) {
		static_assert(std::is_same<TA, TB>::value && std::is_same<TA, TR>::value,
		              "numeric subtraction takes one type in all three places");
		if constexpr (std::is_integral<TA>::value) {
			return WrappingArithmetic<TA>::Subtract(left, right);
		} else {
			return left - right;
		}
	}
};

//! Checked subtraction: true exactly when the mathematical difference fits the type; for the
//! unsigned types a difference below zero does not fit. Never throws.
struct TrySubtractOperator {
	template <class TA, class TB, class TR>
	static inline bool Operation(TA left, TB right, TR &result) {
		static_assert(std::is_same<TA, TB>::value && std::is_same<TA, TR>::value,
		              "checked subtraction takes one type in all three places");
		if constexpr (std::is_integral<TA>::value) {
			return !__builtin_sub_overflow(left, right, &result);
		} else if constexpr (std::is_same<TA, hugeint_t>::value) {
			hugeint_t difference = left;
			if (!Hugeint::TrySubtractInPlace(difference, right)) {
				return false;
			}
			result = difference;
			return true;
		} else {
			static_assert(std::is_same<TA, uhugeint_t>::value, "checked subtraction is defined for integers only");
			uhugeint_t difference = left;
			if (!Uhugeint::TrySubtractInPlace(difference, right)) {
				return false;
			}
			result = difference;
			return true;
		}
	}
};

//! The exact difference, or OutOfRangeException "Overflow in subtraction of %s (%s - %s)!".
struct SubtractOperatorOverflowCheck {
	template <class TA, class TB, class TR>
	static inline TR Operation(TA left, TB right) {
		TR result;
		if (!TrySubtractOperator::Operation<TA, TB, TR>(left, right, result)) {
			ThrowIntegerOverflow<TA>("Overflow in subtraction of %s (%s - %s)!", left, right);
		}
		return result;
	}
};

//! Subtraction of unscaled DECIMAL integers, checked against the widest DECIMAL of the
//! storage type; other storage types throw "Unimplemented type for TryDecimalSubtract".
struct TryDecimalSubtract {
	template <class TA, class TB, class TR>
	static inline bool Operation(TA left, TB right, TR &result) {
		if constexpr (IsNarrowDecimalStorage<TA>::value && std::is_same<TA, TB>::value && std::is_same<TA, TR>::value) {
			constexpr TA BOUND = DecimalStorageBound<TA>::VALUE;
			if (right >= 0) {
				if (left < right - BOUND) {
					return false;
				}
			} else if (left > right + BOUND) {
				return false;
			}
			result = static_cast<TR>(left - right);
			return true;
		} else if constexpr (std::is_same<TA, hugeint_t>::value && std::is_same<TB, hugeint_t>::value &&
		                     std::is_same<TR, hugeint_t>::value) {
			if (!TrySubtractOperator::Operation<hugeint_t, hugeint_t, hugeint_t>(left, right, result)) {
				return false;
			}
			const hugeint_t &bound = Hugeint::POWERS_OF_TEN[38];
			return !(result <= -bound) && !(result >= bound);
		} else {
			ThrowUnimplementedOperatorType("TryDecimalSubtract");
		}
	}
};

//! The difference of TryDecimalSubtract, or OutOfRangeException "Overflow in subtract of
//! DECIMAL(18) (%d - %d). ..." or "Overflow in subtract of DECIMAL(38) (%s - %s);".
struct DecimalSubtractOverflowCheck {
	template <class TA, class TB, class TR>
	static inline TR Operation(TA left, TB right) {
		TR result;
		if (!TryDecimalSubtract::Operation<TA, TB, TR>(left, right, result)) {
			if constexpr (std::is_same<TA, hugeint_t>::value) {
				ThrowDecimalOverflow("Overflow in subtract of DECIMAL(38) (%s - %s);", left, right);
			} else if constexpr (IsNarrowDecimalStorage<TA>::value) {
				ThrowDecimalOverflow("Overflow in subtract of DECIMAL(18) (%d - %d). You might want to add an "
				                     "explicit cast to a bigger decimal.",
				                     int64_t(left), int64_t(right));
			}
		}
		return result;
	}
};

//! A time of day minus the micros of an interval, wrapped into one day. Cannot fail.
struct SubtractTimeOperator {
	template <class TA, class TB, class TR>
	static TR Operation(TA left, TB right);
};

// Temporal members (defined with the temporal arithmetic).
template <>
date_t SubtractOperator::Operation<date_t, int32_t, date_t>(date_t left, int32_t right);
template <>
int64_t SubtractOperator::Operation<date_t, date_t, int64_t>(date_t left, date_t right);
template <>
timestamp_t SubtractOperator::Operation<date_t, interval_t, timestamp_t>(date_t left, interval_t right);
template <>
timestamp_t SubtractOperator::Operation<timestamp_t, interval_t, timestamp_t>(timestamp_t left, interval_t right);
template <>
interval_t SubtractOperator::Operation<timestamp_t, timestamp_t, interval_t>(timestamp_t left, timestamp_t right);
template <>
interval_t SubtractOperator::Operation<interval_t, interval_t, interval_t>(interval_t left, interval_t right);

template <>
dtime_t SubtractTimeOperator::Operation<dtime_t, interval_t, dtime_t>(dtime_t left, interval_t right);
template <>
dtime_tz_t SubtractTimeOperator::Operation<dtime_tz_t, interval_t, dtime_tz_t>(dtime_tz_t left, interval_t right);

} // namespace vellum
