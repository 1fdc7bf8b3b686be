#include "vellum/function/scalar/operator/interpolate.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/function/scalar/operator/integer_arithmetic.hpp"

#include <cmath>
#include <cstdio>
#include <string>

namespace vellum {

namespace {

double InterpolateDouble(double lo, double d, double hi) {
	return d * hi + (1.0 - d) * lo;
}

//! Microsecond counts interpolated in double, rounded half away from zero.
int64_t InterpolateMicros(int64_t lo, double d, int64_t hi) {
	const double value = static_cast<double>(lo) * (1.0 - d) + d * static_cast<double>(hi);
	return static_cast<int64_t>(std::round(value));
}

[[noreturn]] void ThrowInterpolationOutOfRange(double value, const char *target) {
	char text[400];
	snprintf(text, sizeof(text), "%f", value);
	throw OutOfRangeException(std::string("Type DOUBLE with value ") + text +
	                          " can't be cast because the value is out of range for the destination type " + target);
}

} // namespace

template <>
double InterpolateOperator::Operation(const double &lo, const double d, const double &hi) {
	return InterpolateDouble(lo, d, hi);
}

template <>
dtime_t InterpolateOperator::Operation(const dtime_t &lo, const double d, const dtime_t &hi) {
	return dtime_t(InterpolateMicros(lo.micros, d, hi.micros));
}

template <>
timestamp_t InterpolateOperator::Operation(const timestamp_t &lo, const double d, const timestamp_t &hi) {
	return timestamp_t(InterpolateMicros(lo.value, d, hi.value));
}

template <>
hugeint_t InterpolateOperator::Operation(const hugeint_t &lo, const double d, const hugeint_t &hi) {
	double lo_double;
	double hi_double;
	Hugeint::TryCast(lo, lo_double);
	Hugeint::TryCast(hi, hi_double);
	const double value = InterpolateDouble(lo_double, d, hi_double);
	hugeint_t result;
	if (!Hugeint::TryConvert(value, result)) {
		ThrowInterpolationOutOfRange(value, "INT128");
	}
	return result;
}

template <>
uhugeint_t InterpolateOperator::Operation(const uhugeint_t &lo, const double d, const uhugeint_t &hi) {
	double lo_double;
	double hi_double;
	Uhugeint::TryCast(lo, lo_double);
	Uhugeint::TryCast(hi, hi_double);
	const double value = InterpolateDouble(lo_double, d, hi_double);
	uhugeint_t result;
	if (!Uhugeint::TryConvert(value, result)) {
		ThrowInterpolationOutOfRange(value, "UINT128");
	}
	return result;
}

template <>
interval_t InterpolateOperator::Operation(const interval_t &lo, const double d, const interval_t &hi) {
	const int64_t lo_micros = Interval::GetMicro(lo);
	const int64_t hi_micros = Interval::GetMicro(hi);
	const interval_t delta = Interval::FromMicro(WrappingArithmetic<int64_t>::Subtract(hi_micros, lo_micros));
	const double scaled_micros = std::round(static_cast<double>(Interval::GetMicro(delta)) * d);
	const interval_t scaled = Interval::FromMicro(static_cast<int64_t>(scaled_micros));
	return Interval::FromMicro(WrappingArithmetic<int64_t>::Add(lo_micros, Interval::GetMicro(scaled)));
}

} // namespace vellum
