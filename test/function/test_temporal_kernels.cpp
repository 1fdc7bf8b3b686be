#include "vellum/common/exception.hpp"
#include "vellum/common/types/date.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/function/scalar/operators.hpp"

#include "../helpers/error_capture.hpp"
#include "arithmetic_test_helpers.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using namespace arithmetic_test;

constexpr int64_t HOUR = Interval::MICROS_PER_HOUR;

scalar_function_t AddKernel(const LogicalType &left, const LogicalType &right) {
	return AddFunction::GetFunction(left, right).function;
}

scalar_function_t SubtractKernel(const LogicalType &left, const LogicalType &right) {
	return SubtractFunction::GetFunction(left, right).function;
}

TEST(TemporalKernels, NullsAndLayoutsFollowTheStandardPaths) {
	auto date_plus_days = AddKernel(LogicalType::DATE, LogicalType::INTEGER);
	auto dates =
	    Flat(LogicalType::DATE, {Value::DATE(date_t(10)), Value(LogicalType::DATE), Value::DATE(date_t(2147483646))});
	auto null_days = Constant(Value(LogicalType::INTEGER));
	auto null_result = RunKernel(date_plus_days, dates, null_days, 3, LogicalType::DATE);
	EXPECT_EQ(null_result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(null_result));

	auto dictionary =
	    MakeVector(LogicalType::DATE, {Value::DATE(date_t(1)), Value::DATE(date_t(2))}, Layout::DICTIONARY);
	auto generic_null = RunKernel(date_plus_days, dictionary, null_days, 2, LogicalType::DATE);
	EXPECT_EQ(generic_null.GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_EQ(RowsText(generic_null, 2), "NULL, NULL");

	auto one = Constant(Value::INTEGER(1));
	auto finite_dates = Flat(LogicalType::DATE, {Value::DATE(date_t(10)), Value(LogicalType::DATE)});
	auto next_day = RunKernel(date_plus_days, finite_dates, one, 2, LogicalType::DATE);
	EXPECT_EQ(next_day.GetValue(0), Value::DATE(date_t(11)));
	EXPECT_TRUE(next_day.GetValue(1).IsNull());

	auto days_plus_date = AddKernel(LogicalType::INTEGER, LogicalType::DATE);
	auto swapped = RunKernel(days_plus_date, one, dictionary, 2, LogicalType::DATE);
	EXPECT_EQ(swapped.GetValue(1), Value::DATE(date_t(3)));

	// the largest finite date has no successor; with a NULL day count there is no error
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { RunKernel(date_plus_days, dates, one, 3, LogicalType::DATE); }),
	          "Date out of range");
	auto largest = Constant(Value::DATE(date_t(2147483646)));
	// two constants are computed even for zero rows
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { RunKernel(date_plus_days, largest, one, 0, LogicalType::DATE); }),
	          "Date out of range");
}

TEST(TemporalKernels, EachMemberComputesItsOperator) {
	const auto day = Date::FromDate(2024, 3, 10);
	const auto stamp = Timestamp::FromDatetime(day, dtime_t(6 * HOUR));
	const auto two_hours = Value::INTERVAL(0, 0, 2 * HOUR);
	struct Case {
		const char *name;
		scalar_function_t kernel;
		Value left;
		Value right;
		LogicalType result_type;
		Value expected;
	};
	Case cases[] = {
	    {"DATE - DATE", SubtractKernel(LogicalType::DATE, LogicalType::DATE), Value::DATE(day),
	     Value::DATE(date_t::infinity()), LogicalType::BIGINT, Value::BIGINT(int64_t(day.days) - 2147483647LL)},
	    {"DATE - INTEGER", SubtractKernel(LogicalType::DATE, LogicalType::INTEGER), Value::DATE(day),
	     Value::INTEGER(10), LogicalType::DATE, Value::DATE(Date::FromDate(2024, 2, 29))},
	    {"DATE + TIME", AddKernel(LogicalType::DATE, LogicalType::TIME), Value::DATE(day),
	     Value::TIME(dtime_t(6 * HOUR)), LogicalType::TIMESTAMP, Value::TIMESTAMP(stamp)},
	    {"TIME + DATE", AddKernel(LogicalType::TIME, LogicalType::DATE), Value::TIME(dtime_t(6 * HOUR)),
	     Value::DATE(day), LogicalType::TIMESTAMP, Value::TIMESTAMP(stamp)},
	    {"DATE + INTERVAL", AddKernel(LogicalType::DATE, LogicalType::INTERVAL), Value::DATE(day),
	     Value::INTERVAL(0, 0, 6 * HOUR), LogicalType::TIMESTAMP, Value::TIMESTAMP(stamp)},
	    {"INTERVAL + DATE", AddKernel(LogicalType::INTERVAL, LogicalType::DATE), Value::INTERVAL(0, 0, 6 * HOUR),
	     Value::DATE(day), LogicalType::TIMESTAMP, Value::TIMESTAMP(stamp)},
	    {"DATE - INTERVAL", SubtractKernel(LogicalType::DATE, LogicalType::INTERVAL), Value::DATE(day),
	     Value::INTERVAL(0, 0, -6 * HOUR), LogicalType::TIMESTAMP, Value::TIMESTAMP(stamp)},
	    {"TIMESTAMP + INTERVAL", AddKernel(LogicalType::TIMESTAMP, LogicalType::INTERVAL), Value::TIMESTAMP(stamp),
	     Value::INTERVAL(1, 0, 0), LogicalType::TIMESTAMP,
	     Value::TIMESTAMP(Timestamp::FromDatetime(Date::FromDate(2024, 4, 10), dtime_t(6 * HOUR)))},
	    {"INTERVAL + TIMESTAMP", AddKernel(LogicalType::INTERVAL, LogicalType::TIMESTAMP), Value::INTERVAL(0, 1, 0),
	     Value::TIMESTAMP(stamp), LogicalType::TIMESTAMP,
	     Value::TIMESTAMP(Timestamp::FromDatetime(Date::FromDate(2024, 3, 11), dtime_t(6 * HOUR)))},
	    {"TIMESTAMP - INTERVAL", SubtractKernel(LogicalType::TIMESTAMP, LogicalType::INTERVAL), Value::TIMESTAMP(stamp),
	     Value::INTERVAL(0, 0, 6 * HOUR), LogicalType::TIMESTAMP,
	     Value::TIMESTAMP(Timestamp::FromDatetime(day, dtime_t(0)))},
	    {"TIMESTAMP - TIMESTAMP", SubtractKernel(LogicalType::TIMESTAMP, LogicalType::TIMESTAMP),
	     Value::TIMESTAMP(stamp), Value::TIMESTAMP(Timestamp::FromDatetime(day, dtime_t(0))), LogicalType::INTERVAL,
	     Value::INTERVAL(0, 0, 6 * HOUR)},
	    {"TIME + INTERVAL", AddKernel(LogicalType::TIME, LogicalType::INTERVAL), Value::TIME(dtime_t(23 * HOUR)),
	     two_hours, LogicalType::TIME, Value::TIME(dtime_t(HOUR))},
	    {"INTERVAL + TIME", AddKernel(LogicalType::INTERVAL, LogicalType::TIME), two_hours,
	     Value::TIME(dtime_t(23 * HOUR)), LogicalType::TIME, Value::TIME(dtime_t(HOUR))},
	    {"TIME - INTERVAL", SubtractKernel(LogicalType::TIME, LogicalType::INTERVAL), Value::TIME(dtime_t(HOUR)),
	     two_hours, LogicalType::TIME, Value::TIME(dtime_t(23 * HOUR))},
	    {"TIMETZ + INTERVAL", AddKernel(LogicalType::TIME_TZ, LogicalType::INTERVAL),
	     Value::TIMETZ(dtime_tz_t(dtime_t(23 * HOUR), 3600)), two_hours, LogicalType::TIME_TZ,
	     Value::TIMETZ(dtime_tz_t(dtime_t(HOUR), 3600))},
	    {"INTERVAL + TIMETZ", AddKernel(LogicalType::INTERVAL, LogicalType::TIME_TZ), two_hours,
	     Value::TIMETZ(dtime_tz_t(dtime_t(23 * HOUR), 3600)), LogicalType::TIME_TZ,
	     Value::TIMETZ(dtime_tz_t(dtime_t(HOUR), 3600))},
	    {"TIMETZ - INTERVAL", SubtractKernel(LogicalType::TIME_TZ, LogicalType::INTERVAL),
	     Value::TIMETZ(dtime_tz_t(dtime_t(HOUR), 0)), two_hours, LogicalType::TIME_TZ,
	     Value::TIMETZ(dtime_tz_t(dtime_t(23 * HOUR), 0))},
	    {"DATE + TIMETZ", AddKernel(LogicalType::DATE, LogicalType::TIME_TZ), Value::DATE(day),
	     Value::TIMETZ(dtime_tz_t(dtime_t(8 * HOUR), 2 * 3600)), LogicalType::TIMESTAMP_TZ,
	     Value::TIMESTAMP(stamp).DefaultCastAs(LogicalType::TIMESTAMP_TZ)},
	    {"INTERVAL + INTERVAL", AddKernel(LogicalType::INTERVAL, LogicalType::INTERVAL), Value::INTERVAL(1, 2, 3),
	     Value::INTERVAL(4, 5, 6), LogicalType::INTERVAL, Value::INTERVAL(5, 7, 9)},
	    {"INTERVAL - INTERVAL", SubtractKernel(LogicalType::INTERVAL, LogicalType::INTERVAL), Value::INTERVAL(1, 2, 3),
	     Value::INTERVAL(4, 5, 6), LogicalType::INTERVAL, Value::INTERVAL(-3, -3, -3)},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.name);
		auto left = Flat(row.left.type(), {row.left});
		auto right = Flat(row.right.type(), {row.right});
		auto result = RunKernel(row.kernel, left, right, 1, row.result_type);
		EXPECT_EQ(result.GetValue(0).ToString(), row.expected.ToString());
	}
}

TEST(TemporalKernels, RowErrorsEndTheKernel) {
	auto difference = SubtractKernel(LogicalType::TIMESTAMP, LogicalType::TIMESTAMP);
	auto infinite =
	    Flat(LogicalType::TIMESTAMP, {Value::TIMESTAMP(timestamp_t(0)), Value::TIMESTAMP(timestamp_t::infinity())});
	auto zero = Constant(Value::TIMESTAMP(timestamp_t(0)));
	EXPECT_EQ(
	    ErrorMessage<InvalidInputException>([&] { RunKernel(difference, infinite, zero, 2, LogicalType::INTERVAL); }),
	    "Cannot subtract infinite timestamps");

	auto multiply = OperatorMultiplyFun::GetFunctions().functions[16].function; // INTERVAL * BIGINT
	auto interval = Constant(Value::INTERVAL(0, 0, 0));
	auto factor = Flat(LogicalType::BIGINT, {Value::BIGINT(3000000000LL)});
	EXPECT_EQ(
	    ErrorMessage<InvalidInputException>([&] { RunKernel(multiply, interval, factor, 1, LogicalType::INTERVAL); }),
	    "Type INT64 with value 3000000000 can't be cast because the value is out of range for the destination type "
	    "INT32");

	auto scale = OperatorMultiplyFun::GetFunctions().functions[13].function; // INTERVAL * DOUBLE
	auto month = Flat(LogicalType::INTERVAL, {Value::INTERVAL(1, 0, 0), Value(LogicalType::INTERVAL)});
	auto half = Constant(Value::DOUBLE(0.5));
	EXPECT_EQ(RowsText(RunKernel(scale, month, half, 2, LogicalType::INTERVAL), 2), "15 days, NULL");

	// times of day never fail, whatever the interval
	auto time_plus = AddKernel(LogicalType::TIME, LogicalType::INTERVAL);
	auto noon = Constant(Value::TIME(dtime_t(12 * HOUR)));
	auto huge = Constant(Value::INTERVAL(2147483647, 2147483647, 9223372036854775807LL));
	EXPECT_FALSE(RunKernel(time_plus, noon, huge, 1, LogicalType::TIME).GetValue(0).IsNull());
}

} // namespace
} // namespace vellum
