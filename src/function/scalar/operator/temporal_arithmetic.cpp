#include "vellum/common/exception.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"

// The date, time and timestamp members of the arithmetic operator structs. Interval with
// interval arithmetic lives in interval_arithmetic.cpp.

namespace vellum {

namespace {

[[noreturn]] void ThrowDateOutOfRange() {
	throw OutOfRangeException("Date out of range");
}

//! A date and a time of day (with or without zone) joined into a timestamp; the infinite
//! dates give the infinite timestamps.
template <class TIME>
timestamp_t JoinDateAndTime(date_t date, TIME time, const char *error_message) {
	if (date == date_t::infinity()) {
		return timestamp_t::infinity();
	}
	if (date == date_t::ninfinity()) {
		return timestamp_t::ninfinity();
	}
	timestamp_t result;
	if (!Timestamp::TryFromDatetime(date, time, result)) {
		throw OutOfRangeException(error_message);
	}
	return result;
}

} // namespace

//===--------------------------------------------------------------------===//
// Dates and day counts
//===--------------------------------------------------------------------===//
template <>
bool TryAddOperator::Operation<date_t, int32_t, date_t>(date_t left, int32_t right, date_t &result) {
	if (!Date::IsFinite(left)) {
		result = left;
		return true;
	}
	int32_t days;
	if (!TryAddOperator::Operation<int32_t, int32_t, int32_t>(left.days, right, days)) {
		return false;
	}
	result = date_t(days);
	return Date::IsFinite(result);
}

template <>
date_t AddOperator::Operation<date_t, int32_t, date_t>(date_t left, int32_t right) {
	date_t result;
	if (!TryAddOperator::Operation<date_t, int32_t, date_t>(left, right, result)) {
		ThrowDateOutOfRange();
	}
	return result;
}

template <>
date_t AddOperator::Operation<int32_t, date_t, date_t>(int32_t left, date_t right) {
	return AddOperator::Operation<date_t, int32_t, date_t>(right, left);
}

template <>
date_t SubtractOperator::Operation<date_t, int32_t, date_t>(date_t left, int32_t right) {
	if (!Date::IsFinite(left)) {
		return left;
	}
	int32_t days;
	if (!TrySubtractOperator::Operation<int32_t, int32_t, int32_t>(left.days, right, days)) {
		ThrowDateOutOfRange();
	}
	date_t result(days);
	if (!Date::IsFinite(result)) {
		ThrowDateOutOfRange();
	}
	return result;
}

template <>
int64_t SubtractOperator::Operation<date_t, date_t, int64_t>(date_t left, date_t right) {
	// infinite dates take part with their day numbers, as they are stored
	return static_cast<int64_t>(left.days) - static_cast<int64_t>(right.days);
}

//===--------------------------------------------------------------------===//
// Dates with times of day
//===--------------------------------------------------------------------===//
template <>
timestamp_t AddOperator::Operation<date_t, dtime_t, timestamp_t>(date_t left, dtime_t right) {
	return JoinDateAndTime(left, right, "Timestamp out of range");
}

template <>
timestamp_t AddOperator::Operation<dtime_t, date_t, timestamp_t>(dtime_t left, date_t right) {
	return AddOperator::Operation<date_t, dtime_t, timestamp_t>(right, left);
}

template <>
timestamp_t AddOperator::Operation<date_t, dtime_tz_t, timestamp_t>(date_t left, dtime_tz_t right) {
	return JoinDateAndTime(left, right, "Timestamp with time zone out of range");
}

template <>
timestamp_t AddOperator::Operation<dtime_tz_t, date_t, timestamp_t>(dtime_tz_t left, date_t right) {
	return AddOperator::Operation<date_t, dtime_tz_t, timestamp_t>(right, left);
}

//===--------------------------------------------------------------------===//
// Dates and timestamps with intervals
//===--------------------------------------------------------------------===//
template <>
timestamp_t AddOperator::Operation<timestamp_t, interval_t, timestamp_t>(timestamp_t left, interval_t right) {
	return Interval::Add(left, right);
}

template <>
timestamp_t AddOperator::Operation<interval_t, timestamp_t, timestamp_t>(interval_t left, timestamp_t right) {
	return Interval::Add(right, left);
}

template <>
timestamp_t AddOperator::Operation<date_t, interval_t, timestamp_t>(date_t left, interval_t right) {
	if (left == date_t::infinity()) {
		return timestamp_t::infinity();
	}
	if (left == date_t::ninfinity()) {
		return timestamp_t::ninfinity();
	}
	return Interval::Add(Timestamp::FromDatetime(left, dtime_t(0)), right);
}

template <>
timestamp_t AddOperator::Operation<interval_t, date_t, timestamp_t>(interval_t left, date_t right) {
	return AddOperator::Operation<date_t, interval_t, timestamp_t>(right, left);
}

template <>
timestamp_t SubtractOperator::Operation<date_t, interval_t, timestamp_t>(date_t left, interval_t right) {
	return AddOperator::Operation<date_t, interval_t, timestamp_t>(left, Interval::Invert(right));
}

template <>
timestamp_t SubtractOperator::Operation<timestamp_t, interval_t, timestamp_t>(timestamp_t left, interval_t right) {
	return Interval::Add(left, Interval::Invert(right));
}

template <>
interval_t SubtractOperator::Operation<timestamp_t, timestamp_t, interval_t>(timestamp_t left, timestamp_t right) {
	return Interval::GetDifference(left, right);
}

//===--------------------------------------------------------------------===//
// Times of day with intervals
//===--------------------------------------------------------------------===//
template <>
dtime_t AddTimeOperator::Operation<dtime_t, interval_t, dtime_t>(dtime_t left, interval_t right) {
	// the day carried over midnight is dropped: a time of day stays within one day
	date_t date(0);
	return Interval::Add(left, right, date);
}

template <>
dtime_t AddTimeOperator::Operation<interval_t, dtime_t, dtime_t>(interval_t left, dtime_t right) {
	return AddTimeOperator::Operation<dtime_t, interval_t, dtime_t>(right, left);
}

template <>
dtime_tz_t AddTimeOperator::Operation<dtime_tz_t, interval_t, dtime_tz_t>(dtime_tz_t left, interval_t right) {
	date_t date(0);
	return Interval::Add(left, right, date);
}

template <>
dtime_tz_t AddTimeOperator::Operation<interval_t, dtime_tz_t, dtime_tz_t>(interval_t left, dtime_tz_t right) {
	return AddTimeOperator::Operation<dtime_tz_t, interval_t, dtime_tz_t>(right, left);
}

template <>
dtime_t SubtractTimeOperator::Operation<dtime_t, interval_t, dtime_t>(dtime_t left, interval_t right) {
	right.micros = WrappingArithmetic<int64_t>::Negate(right.micros);
	return AddTimeOperator::Operation<dtime_t, interval_t, dtime_t>(left, right);
}

template <>
dtime_tz_t SubtractTimeOperator::Operation<dtime_tz_t, interval_t, dtime_tz_t>(dtime_tz_t left, interval_t right) {
	right.micros = WrappingArithmetic<int64_t>::Negate(right.micros);
	return AddTimeOperator::Operation<dtime_tz_t, interval_t, dtime_tz_t>(left, right);
}

} // namespace vellum
