#include "vellum/common/exception.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/divide.hpp"
#include "vellum/function/scalar/operator/interpolate.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/function/scalar/operator/negate.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vellum {
namespace {

constexpr int64_t HOUR = Interval::MICROS_PER_HOUR;
constexpr int64_t DAY = Interval::MICROS_PER_DAY;

interval_t MakeInterval(int32_t months, int32_t days, int64_t micros) {
	interval_t result;
	result.months = months;
	result.days = days;
	result.micros = micros;
	return result;
}

//! Field by field, unlike interval_t's own equality, which normalises.
void ExpectFields(const interval_t &value, int32_t months, int32_t days, int64_t micros) {
	EXPECT_EQ(value.months, months);
	EXPECT_EQ(value.days, days);
	EXPECT_EQ(value.micros, micros);
}

template <class OP, class L, class R, class RES>
RES Apply(L left, R right) {
	return OP::template Operation<L, R, RES>(left, right);
}

TEST(TemporalOperators, DatePlusDaysKeepsInfinityAndRefusesToReachIt) {
	EXPECT_EQ((Apply<AddOperator, date_t, int32_t, date_t>(date_t::infinity(), 5)), date_t::infinity());
	EXPECT_EQ((Apply<AddOperator, int32_t, date_t, date_t>(3, date_t(10))), date_t(13));
	EXPECT_EQ(
	    ErrorMessage<OutOfRangeException>([] { Apply<AddOperator, date_t, int32_t, date_t>(date_t(2147483646), 1); }),
	    "Date out of range");
	EXPECT_EQ(ErrorMessage<OutOfRangeException>(
	              [] { Apply<SubtractOperator, date_t, int32_t, date_t>(date_t(-2147483646), 1); }),
	          "Date out of range");
	EXPECT_EQ((Apply<SubtractOperator, date_t, int32_t, date_t>(date_t::ninfinity(), 7)), date_t::ninfinity());

	date_t result;
	EXPECT_FALSE((TryAddOperator::Operation<date_t, int32_t, date_t>(date_t(2147483646), 1, result)));
	ASSERT_TRUE((TryAddOperator::Operation<date_t, int32_t, date_t>(date_t(100), -50, result)));
	EXPECT_EQ(result, date_t(50));

	// infinite dates take part with their day numbers
	EXPECT_EQ((Apply<SubtractOperator, date_t, date_t, int64_t>(date_t::infinity(), date_t(0))), 2147483647);
	EXPECT_EQ((Apply<SubtractOperator, date_t, date_t, int64_t>(date_t::ninfinity(), date_t::infinity())),
	          -4294967294LL);
}

TEST(TemporalOperators, DateAndTimeJoinIntoTimestamps) {
	const date_t day = Date::FromDate(2024, 2, 29);
	const dtime_t noon(12 * HOUR);
	EXPECT_EQ((Apply<AddOperator, date_t, dtime_t, timestamp_t>(day, noon)), Timestamp::FromDatetime(day, noon));
	EXPECT_EQ((Apply<AddOperator, dtime_t, date_t, timestamp_t>(noon, day)), Timestamp::FromDatetime(day, noon));
	EXPECT_EQ((Apply<AddOperator, date_t, dtime_t, timestamp_t>(date_t::ninfinity(), noon)), timestamp_t::ninfinity());
	EXPECT_EQ(ErrorMessage<OutOfRangeException>(
	              [&] { Apply<AddOperator, date_t, dtime_t, timestamp_t>(date_t(200000000), noon); }),
	          "Timestamp out of range");

	// local noon at +02:00 is 10:00 UTC
	const dtime_tz_t zoned(noon, 2 * 3600);
	EXPECT_EQ((Apply<AddOperator, date_t, dtime_tz_t, timestamp_t>(day, zoned)),
	          Timestamp::FromDatetime(day, dtime_t(10 * HOUR)));
	EXPECT_EQ(ErrorMessage<OutOfRangeException>(
	              [&] { Apply<AddOperator, dtime_tz_t, date_t, timestamp_t>(zoned, date_t(200000000)); }),
	          "Timestamp with time zone out of range");
}

TEST(TemporalOperators, IntervalsMoveDatesAndTimestampsByCalendarMonths) {
	const auto end_of_february = Timestamp::FromDatetime(Date::FromDate(2023, 2, 28), dtime_t(0));
	EXPECT_EQ((Apply<AddOperator, date_t, interval_t, timestamp_t>(Date::FromDate(2023, 1, 31), MakeInterval(1, 0, 0))),
	          end_of_february);
	EXPECT_EQ((Apply<AddOperator, interval_t, date_t, timestamp_t>(MakeInterval(1, 0, 0), Date::FromDate(2023, 1, 31))),
	          end_of_february);
	EXPECT_EQ(
	    (Apply<SubtractOperator, date_t, interval_t, timestamp_t>(Date::FromDate(2023, 3, 31), MakeInterval(1, 0, 0))),
	    end_of_february);
	EXPECT_EQ((Apply<AddOperator, date_t, interval_t, timestamp_t>(date_t::infinity(), MakeInterval(1, 0, 0))),
	          timestamp_t::infinity());

	const auto late = Timestamp::FromDatetime(Date::FromDate(2024, 5, 1), dtime_t(23 * HOUR + HOUR / 2));
	EXPECT_EQ((Apply<AddOperator, timestamp_t, interval_t, timestamp_t>(late, MakeInterval(0, 0, HOUR))),
	          Timestamp::FromDatetime(Date::FromDate(2024, 5, 2), dtime_t(HOUR / 2)));
	EXPECT_EQ((Apply<SubtractOperator, timestamp_t, interval_t, timestamp_t>(late, MakeInterval(0, 1, 0))),
	          Timestamp::FromDatetime(Date::FromDate(2024, 4, 30), dtime_t(23 * HOUR + HOUR / 2)));
	EXPECT_EQ(
	    (Apply<AddOperator, interval_t, timestamp_t, timestamp_t>(MakeInterval(0, 0, 0), timestamp_t::ninfinity())),
	    timestamp_t::ninfinity());
	EXPECT_EQ(ErrorMessage<ConversionException>([] {
		          Apply<AddOperator, timestamp_t, interval_t, timestamp_t>(timestamp_t(9223372036000000000LL),
		                                                                   MakeInterval(0, 1, 0));
	          }),
	          "Date and time not in timestamp range");
}

TEST(TemporalOperators, TimestampDifferencesAreDaysAndMicros) {
	const auto start = Timestamp::FromDatetime(Date::FromDate(2024, 1, 2), dtime_t(12 * HOUR));
	const auto earlier = Timestamp::FromDatetime(Date::FromDate(2024, 1, 1), dtime_t(0));
	ExpectFields(Apply<SubtractOperator, timestamp_t, timestamp_t, interval_t>(earlier, start), 0, -1, -12 * HOUR);
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] {
		          Apply<SubtractOperator, timestamp_t, timestamp_t, interval_t>(timestamp_t::infinity(), start);
	          }),
	          "Cannot subtract infinite timestamps");
	EXPECT_EQ(ErrorMessage<ConversionException>([] {
		          Apply<SubtractOperator, timestamp_t, timestamp_t, interval_t>(timestamp_t(9000000000000000000LL),
		                                                                        timestamp_t(-9000000000000000000LL));
	          }),
	          "Timestamp difference is out of bounds");
}

TEST(TemporalOperators, IntervalFieldsNeverCarry) {
	ExpectFields(Apply<AddOperator, interval_t, interval_t, interval_t>(MakeInterval(1, 0, 0), MakeInterval(0, 40, 0)),
	             1, 40, 0);
	ExpectFields(
	    Apply<AddOperator, interval_t, interval_t, interval_t>(MakeInterval(0, 0, 25 * HOUR), MakeInterval(0, 0, 0)), 0,
	    0, 25 * HOUR);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([] {
		          Apply<AddOperator, interval_t, interval_t, interval_t>(MakeInterval(2147483647, 0, 0),
		                                                                 MakeInterval(1, 0, 0));
	          }),
	          "Overflow in addition of INT32 (2147483647 + 1)!");

	struct Case {
		interval_t left;
		interval_t right;
		const char *message;
	};
	Case cases[] = {
	    {MakeInterval(std::numeric_limits<int32_t>::min(), 0, 0), MakeInterval(1, 0, 0),
	     "Interval months subtraction out of range"},
	    {MakeInterval(0, std::numeric_limits<int32_t>::min(), 0), MakeInterval(0, 1, 0),
	     "Interval days subtraction out of range"},
	    {MakeInterval(0, 0, std::numeric_limits<int64_t>::min()), MakeInterval(0, 0, 1),
	     "Interval micros subtraction out of range"},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.message);
		EXPECT_EQ(ErrorMessage<OutOfRangeException>(
		              [&] { Apply<SubtractOperator, interval_t, interval_t, interval_t>(row.left, row.right); }),
		          row.message);
	}
}

TEST(TemporalOperators, IntervalsScaleByIntegersAndFractions) {
	ExpectFields(Apply<MultiplyOperator, interval_t, int64_t, interval_t>(MakeInterval(1, 2, 3), 3), 3, 6, 9);
	ExpectFields(Apply<MultiplyOperator, int64_t, interval_t, interval_t>(-2, MakeInterval(1, 2, 3)), -2, -4, -6);
	EXPECT_EQ(ErrorMessage<InvalidInputException>([] {
		          Apply<MultiplyOperator, interval_t, int64_t, interval_t>(MakeInterval(0, 0, 0), 3000000000LL);
	          }),
	          "Type INT64 with value 3000000000 can't be cast because the value is out of range for the destination "
	          "type INT32");
	EXPECT_EQ(ErrorMessage<OutOfRangeException>(
	              [] { Apply<MultiplyOperator, interval_t, int64_t, interval_t>(MakeInterval(0, 2000000000, 0), 2); }),
	          "Overflow in multiplication of INT32 (2000000000 * 2)!");

	ExpectFields(Apply<MultiplyOperator, interval_t, double, interval_t>(MakeInterval(1, 0, 0), 0.5), 0, 15, 0);
	ExpectFields(Apply<MultiplyOperator, double, interval_t, interval_t>(0.5, MakeInterval(0, 1, 0)), 0, 0, 12 * HOUR);
	ExpectFields(Apply<DivideOperator, interval_t, double, interval_t>(MakeInterval(0, 3, 0), 2.0), 0, 1, 12 * HOUR);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>(
	              [] { Apply<MultiplyOperator, interval_t, double, interval_t>(MakeInterval(1, 0, 0), 1e10); }),
	          "Overflow in multiplication of INTERVAL.");
	EXPECT_EQ(ErrorMessage<OutOfRangeException>(
	              [] { Apply<DivideOperator, interval_t, double, interval_t>(MakeInterval(1, 0, 0), 0.0); }),
	          "Overflow in INTERVAL division");

	ExpectFields(NegateOperator::Operation<interval_t, interval_t>(MakeInterval(1, 2, 3)), -1, -2, -3);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([] {
		          NegateOperator::Operation<interval_t, interval_t>(
		              MakeInterval(0, std::numeric_limits<int32_t>::min(), 0));
	          }),
	          "Overflow in negation of integer!");
}

TEST(TemporalOperators, TimesOfDayWrapAtMidnight) {
	auto add = [](int64_t time, interval_t interval) {
		return Apply<AddTimeOperator, dtime_t, interval_t, dtime_t>(dtime_t(time), interval).micros;
	};
	EXPECT_EQ(add(23 * HOUR, MakeInterval(0, 0, 2 * HOUR)), HOUR);
	EXPECT_EQ(add(10 * HOUR, MakeInterval(1, 3, 0)), 10 * HOUR);
	EXPECT_EQ(
	    (Apply<SubtractTimeOperator, dtime_t, interval_t, dtime_t>(dtime_t(HOUR / 2), MakeInterval(0, 0, HOUR)).micros),
	    23 * HOUR + HOUR / 2);
	EXPECT_EQ((Apply<AddTimeOperator, interval_t, dtime_t, dtime_t>(MakeInterval(0, 0, 5 * DAY + HOUR), dtime_t(HOUR))
	               .micros),
	          2 * HOUR);

	const dtime_tz_t zoned(dtime_t(23 * HOUR), -5 * 3600);
	auto moved = Apply<AddTimeOperator, dtime_tz_t, interval_t, dtime_tz_t>(zoned, MakeInterval(0, 0, 2 * HOUR));
	EXPECT_EQ(moved.time().micros, HOUR);
	EXPECT_EQ(moved.offset(), -5 * 3600);
	auto back = Apply<SubtractTimeOperator, dtime_tz_t, interval_t, dtime_tz_t>(moved, MakeInterval(0, 0, 2 * HOUR));
	EXPECT_EQ(back.bits, zoned.bits);
}

TEST(TemporalOperators, InterpolationBetweenValues) {
	EXPECT_DOUBLE_EQ(InterpolateOperator::Operation<double>(10.0, 0.25, 20.0), 12.5);
	EXPECT_EQ(InterpolateOperator::Operation<timestamp_t>(timestamp_t(0), 0.5, timestamp_t(3)).value, 2);
	EXPECT_EQ(InterpolateOperator::Operation<dtime_t>(dtime_t(0), 0.5, dtime_t(-3)).micros, -2);
	EXPECT_EQ(InterpolateOperator::Operation<hugeint_t>(hugeint_t(0), 0.5, hugeint_t(100)), hugeint_t(50));
	ExpectFields(InterpolateOperator::Operation<interval_t>(MakeInterval(0, 0, 0), 0.5, MakeInterval(1, 0, 0)), 0, 15,
	             0);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([] {
		          auto huge = hugeint_t(std::numeric_limits<int64_t>::max(), ~uint64_t(0));
		          InterpolateOperator::Operation<hugeint_t>(huge, 0.5, huge);
	          }),
	          "Type DOUBLE with value 170141183460469231731687303715884105728.000000 can't be cast because the value "
	          "is out of range for the destination type INT128");
}

} // namespace
} // namespace vellum
