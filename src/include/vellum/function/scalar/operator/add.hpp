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

// The operator structs of "+". Each is stateless with one static Operation templated on the
// left, right and result types; the kernels inline it into their row loops, and the rest of
// the engine calls it one value at a time. Integer and floating-point members are defined
// here; the temporal members are explicit specializations defined with the temporal
// arithmetic.

//! Addition in the operand width without a check: integers wrap in two's complement,
//! FLOAT and DOUBLE follow IEEE 754.
struct AddOperator {
	template <class TA, class TB, class TR>
	static inline TR Operation(TA left, TB right) {
		static_assert(std::is_same<TA, TB>::value && std::is_same<TA, TR>::value,
		              "numeric addition takes one type in all three places");
		if constexpr (std::is_integral<TA>::value) {
			return WrappingArithmetic<TA>::Add(left, right);
		} else {
			// FLOAT, DOUBLE, and the wrapping operators of the 128-bit integers
			return left + right;
		}
	}
};

//! Checked addition: true exactly when the mathematical sum fits the type, and then the sum
//! is in `result`. After false `result` holds nothing a caller may use. Never throws.
struct TryAddOperator {
	template <class TA, class TB, class TR>
	static inline bool Operation(TA left, TB right, TR &result) {
		static_assert(std::is_same<TA, TB>::value && std::is_same<TA, TR>::value,
		              "checked addition takes one type in all three places");
		if constexpr (std::is_integral<TA>::value) {
			return !__builtin_add_overflow(left, right, &result);
		} else if constexpr (std::is_same<TA, hugeint_t>::value) {
			hugeint_t sum = left;
			if (!Hugeint::TryAddInPlace(sum, right)) {
				return false;
			}
			result = sum;
			return true;
		} else {
			static_assert(std::is_same<TA, uhugeint_t>::value, "checked addition is defined for integers only");
			uhugeint_t sum = left;
			if (!Uhugeint::TryAddInPlace(sum, right)) {
				return false;
			}
			result = sum;
			return true;
		}
	}
};

//! The exact sum, or OutOfRangeException "Overflow in addition of %s (%s + %s)!" with the
//! physical type's name and both operands. Integers only.
struct AddOperatorOverflowCheck {
	template <class TA, class TB, class TR>
	static inline TR Operation(TA left, TB right) {
		TR result;
		if (!TryAddOperator::Operation<TA, TB, TR>(left, right, result)) {
			ThrowIntegerOverflow<TA>("Overflow in addition of %s (%s + %s)!", left, right);
		}
		return result;
	}
};

//! Addition of unscaled DECIMAL integers, checked against the widest DECIMAL of the storage
//! type (magnitude at most 9999, 999999999, 10^18 - 1, or below 10^38) rather than against
//! the type's own range. Storage types that hold no DECIMAL throw InternalException
//! "Unimplemented type for TryDecimalAdd", whatever the values.
struct TryDecimalAdd {
	template <class TA, class TB, class TR>
	static inline bool Operation(TA left, TB right, TR &result) {
		if constexpr (IsNarrowDecimalStorage<TA>::value && std::is_same<TA, TB>::value && std::is_same<TA, TR>::value) {
			constexpr TA BOUND = DecimalStorageBound<TA>::VALUE;
			// one comparison, arranged so that neither the bound expression nor an
			// accepted sum can leave the type
			if (right >= 0) {
				if (left > BOUND - right) {
					return false;
				}
			} else if (left < -BOUND - right) {
				return false;
			}
			result = static_cast<TR>(left + right);
			return true;
		} else if constexpr (std::is_same<TA, hugeint_t>::value && std::is_same<TB, hugeint_t>::value &&
		                     std::is_same<TR, hugeint_t>::value) {
			if (!TryAddOperator::Operation<hugeint_t, hugeint_t, hugeint_t>(left, right, result)) {
				return false;
			}
			const hugeint_t &bound = Hugeint::POWERS_OF_TEN[38];
			return !(result <= -bound) && !(result >= bound);
		} else {
			ThrowUnimplementedOperatorType("TryDecimalAdd");
		}
	}
};

//! The sum of TryDecimalAdd, or OutOfRangeException "Overflow in addition of DECIMAL(18)
//! (%d + %d). ..." (16- to 64-bit storage) or "Overflow in addition of DECIMAL(38) (%s +
//! %s);" (128-bit), filled with the unscaled operands.
struct DecimalAddOverflowCheck {
	template <class TA, class TB, class TR>
	static inline TR Operation(TA left, TB right) {
		TR result;
		if (!TryDecimalAdd::Operation<TA, TB, TR>(left, right, result)) {
			if constexpr (std::is_same<TA, hugeint_t>::value) {
				ThrowDecimalOverflow("Overflow in addition of DECIMAL(38) (%s + %s);", left, right);
			} else if constexpr (IsNarrowDecimalStorage<TA>::value) {
				ThrowDecimalOverflow("Overflow in addition of DECIMAL(18) (%d + %d). You might want to add an "
				                     "explicit cast to a bigger decimal.",
				                     int64_t(left), int64_t(right));
			}
		}
		return result;
	}
};

//! A time of day plus the micros of an interval (months and days are ignored), wrapped into
//! one day: 23:00 plus 2 hours is 01:00. For a time with time zone the offset is kept.
//! Cannot fail.
struct AddTimeOperator {
	template <class TA, class TB, class TR>
	static TR Operation(TA left, TB right);
};

// Temporal members (defined with the temporal arithmetic).
template <>
date_t AddOperator::Operation<date_t, int32_t, date_t>(date_t left, int32_t right);
template <>
date_t AddOperator::Operation<int32_t, date_t, date_t>(int32_t left, date_t right);
template <>
timestamp_t AddOperator::Operation<date_t, dtime_t, timestamp_t>(date_t left, dtime_t right);
template <>
timestamp_t AddOperator::Operation<dtime_t, date_t, timestamp_t>(dtime_t left, date_t right);
template <>
timestamp_t AddOperator::Operation<date_t, dtime_tz_t, timestamp_t>(date_t left, dtime_tz_t right);
template <>
timestamp_t AddOperator::Operation<dtime_tz_t, date_t, timestamp_t>(dtime_tz_t left, date_t right);
template <>
timestamp_t AddOperator::Operation<date_t, interval_t, timestamp_t>(date_t left, interval_t right);
template <>
timestamp_t AddOperator::Operation<interval_t, date_t, timestamp_t>(interval_t left, date_t right);
template <>
timestamp_t AddOperator::Operation<timestamp_t, interval_t, timestamp_t>(timestamp_t left, interval_t right);
template <>
timestamp_t AddOperator::Operation<interval_t, timestamp_t, timestamp_t>(interval_t left, timestamp_t right);
template <>
interval_t AddOperator::Operation<interval_t, interval_t, interval_t>(interval_t left, interval_t right);

template <>
bool TryAddOperator::Operation<date_t, int32_t, date_t>(date_t left, int32_t right, date_t &result);

template <>
dtime_t AddTimeOperator::Operation<dtime_t, interval_t, dtime_t>(dtime_t left, interval_t right);
template <>
dtime_t AddTimeOperator::Operation<interval_t, dtime_t, dtime_t>(interval_t left, dtime_t right);
template <>
dtime_tz_t AddTimeOperator::Operation<dtime_tz_t, interval_t, dtime_tz_t>(dtime_tz_t left, interval_t right);
template <>
dtime_tz_t AddTimeOperator::Operation<interval_t, dtime_tz_t, dtime_tz_t>(interval_t left, dtime_tz_t right);

} // namespace vellum
