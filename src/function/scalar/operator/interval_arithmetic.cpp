#include "vellum/common/exception.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/divide.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/function/scalar/operator/negate.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"

#include <cmath>
#include <limits>
#include <string>

// The interval members of the arithmetic operator structs. The three fields are computed one
// by one and never carry into each other, except where a fraction of a month or day is
// spread into the next field by multiplication with a DOUBLE.

namespace vellum {

namespace {

constexpr double MICROS_PER_SECOND = 1000000.0;
constexpr double SECONDS_PER_DAY = 86400.0;

//! Doubles in [-2^63, 2^63) convert to int64_t; NaN and everything else does not.
bool FitsInt64(double value) {
	return value >= -9223372036854775808.0 && value < 9223372036854775808.0;
}

bool FitsInt32(double value) {
	return !std::isnan(value) && value >= -2147483648.0 && value <= 2147483647.0;
}

} // namespace

template <>
interval_t AddOperator::Operation<interval_t, interval_t, interval_t>(interval_t left, interval_t right) {
	interval_t result;
	result.months = AddOperatorOverflowCheck::Operation<int32_t, int32_t, int32_t>(left.months, right.months);
	result.days = AddOperatorOverflowCheck::Operation<int32_t, int32_t, int32_t>(left.days, right.days);
	result.micros = AddOperatorOverflowCheck::Operation<int64_t, int64_t, int64_t>(left.micros, right.micros);
	return result;
}

template <>
interval_t SubtractOperator::Operation<interval_t, interval_t, interval_t>(interval_t left, interval_t right) {
	interval_t result;
	if (!TrySubtractOperator::Operation(left.months, right.months, result.months)) {
		throw OutOfRangeException("Interval months subtraction out of range");
	}
	if (!TrySubtractOperator::Operation(left.days, right.days, result.days)) {
		throw OutOfRangeException("Interval days subtraction out of range");
	}
	if (!TrySubtractOperator::Operation(left.micros, right.micros, result.micros)) {
		throw OutOfRangeException("Interval micros subtraction out of range");
	}
	return result;
}

template <>
interval_t MultiplyOperator::Operation<interval_t, int64_t, interval_t>(interval_t left, int64_t right) {
	if (right < std::numeric_limits<int32_t>::min() || right > std::numeric_limits<int32_t>::max()) {
		throw InvalidInputException("Type INT64 with value " + std::to_string(right) +
		                            " can't be cast because the value is out of range for the destination type "
		                            "INT32");
	}
	const auto factor = static_cast<int32_t>(right);
	interval_t result;
	result.months = MultiplyOperatorOverflowCheck::Operation<int32_t, int32_t, int32_t>(left.months, factor);
	result.days = MultiplyOperatorOverflowCheck::Operation<int32_t, int32_t, int32_t>(left.days, factor);
	// micros take the factor in full width
	result.micros = MultiplyOperatorOverflowCheck::Operation<int64_t, int64_t, int64_t>(left.micros, right);
	return result;
}

template <>
interval_t MultiplyOperator::Operation<int64_t, interval_t, interval_t>(int64_t left, interval_t right) {
	return MultiplyOperator::Operation<interval_t, int64_t, interval_t>(right, left);
}

template <>
bool TryMultiplyOperator::Operation<interval_t, double, interval_t>(interval_t left, double right, interval_t &result) {
	// std::nearbyint rounds ties to even in the default rounding mode; casts truncate
	const double months = static_cast<double>(left.months) * right;
	if (!FitsInt32(months)) {
		return false;
	}
	result.months = static_cast<int32_t>(months);

	const double days = static_cast<double>(left.days) * right;
	if (!FitsInt32(days)) {
		return false;
	}
	const auto whole_days = static_cast<int64_t>(days);

	// the fraction of a month, in days rounded to the microsecond
	const double month_fraction_days =
	    std::nearbyint((months - result.months) * Interval::DAYS_PER_MONTH * MICROS_PER_SECOND) / MICROS_PER_SECOND;
	const auto month_fraction_whole_days = static_cast<int64_t>(month_fraction_days);

	// what is left below whole days, in seconds rounded to the microsecond
	double seconds = std::nearbyint((month_fraction_days + (days - static_cast<double>(whole_days)) -
	                                 static_cast<double>(month_fraction_whole_days)) *
	                                SECONDS_PER_DAY * MICROS_PER_SECOND) /
	                 MICROS_PER_SECOND;
	int64_t carried_days = 0;
	if (std::fabs(seconds) >= SECONDS_PER_DAY) {
		carried_days = static_cast<int64_t>(seconds / SECONDS_PER_DAY);
		seconds -= static_cast<double>(carried_days) * SECONDS_PER_DAY;
	}
	const int64_t total_days = whole_days + carried_days + month_fraction_whole_days;
	if (total_days < std::numeric_limits<int32_t>::min() || total_days > std::numeric_limits<int32_t>::max()) {
		return false;
	}
	result.days = static_cast<int32_t>(total_days);

	const double micros = std::nearbyint(seconds * MICROS_PER_SECOND + right * static_cast<double>(left.micros));
	if (!FitsInt64(micros)) {
		return false;
	}
	result.micros = static_cast<int64_t>(micros);
	return true;
}

template <>
interval_t MultiplyOperator::Operation<interval_t, double, interval_t>(interval_t left, double right) {
	interval_t result;
	if (!TryMultiplyOperator::Operation<interval_t, double, interval_t>(left, right, result)) {
		throw OutOfRangeException("Overflow in multiplication of INTERVAL.");
	}
	return result;
}

template <>
interval_t MultiplyOperator::Operation<double, interval_t, interval_t>(double left, interval_t right) {
	return MultiplyOperator::Operation<interval_t, double, interval_t>(right, left);
}

template <>
interval_t DivideOperator::Operation<interval_t, double, interval_t>(interval_t left, double right) {
	interval_t result;
	if (!TryMultiplyOperator::Operation<interval_t, double, interval_t>(left, 1.0 / right, result)) {
		throw OutOfRangeException("Overflow in INTERVAL division");
	}
	return result;
}

template <>
interval_t NegateOperator::Operation<interval_t, interval_t>(interval_t input) {
	interval_t result;
	result.months = NegateOperator::Operation<int32_t, int32_t>(input.months);
	result.days = NegateOperator::Operation<int32_t, int32_t>(input.days);
	result.micros = NegateOperator::Operation<int64_t, int64_t>(input.micros);
	return result;
}

} // namespace vellum
