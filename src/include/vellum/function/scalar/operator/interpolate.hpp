#pragma once

namespace vellum {

struct dtime_t;
struct hugeint_t;
struct interval_t;
struct timestamp_t;
struct uhugeint_t;

//! The value at fraction d (0 to 1) of the way from lo to hi, as the quantile aggregates
//! need it. Members exist for DOUBLE, TIME, TIMESTAMP, HUGEINT, UHUGEINT and INTERVAL.
struct InterpolateOperator {
	template <class INPUT_TYPE>
	static INPUT_TYPE Operation(const INPUT_TYPE &lo, const double d, const INPUT_TYPE &hi);
};

//! d * hi + (1 - d) * lo.
template <>
double InterpolateOperator::Operation(const double &lo, const double d, const double &hi);
//! In double on the microsecond counts, rounded half away from zero.
template <>
dtime_t InterpolateOperator::Operation(const dtime_t &lo, const double d, const dtime_t &hi);
template <>
timestamp_t InterpolateOperator::Operation(const timestamp_t &lo, const double d, const timestamp_t &hi);
//! In double; OutOfRangeException with the cast text when the result leaves the type.
template <>
hugeint_t InterpolateOperator::Operation(const hugeint_t &lo, const double d, const hugeint_t &hi);
template <>
uhugeint_t InterpolateOperator::Operation(const uhugeint_t &lo, const double d, const uhugeint_t &hi);
//! On the microseconds of the intervals (a month counting 30 days); the result has no months.
template <>
interval_t InterpolateOperator::Operation(const interval_t &lo, const double d, const interval_t &hi);

} // namespace vellum
