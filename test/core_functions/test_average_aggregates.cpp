#include "core_functions/aggregate/algebraic_functions.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/time.hpp"
#include "vellum/common/types/timestamp.hpp"

#include "../helpers/error_capture.hpp"
#include "core_aggregate_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellum {
namespace {

using namespace core_test;

const hugeint_t HUGEINT_MAX(std::numeric_limits<int64_t>::max(), std::numeric_limits<uint64_t>::max());

class AverageAggregate : public CoreAggregateFixture {
protected:
	double AverageOf(const std::string &name, const LogicalType &type, const vector<Value> &rows,
	                 Layout layout = Layout::FLAT) {
		return Fold(*BindAggregate(name, {type}), type, rows, layout).GetValue<double>();
	}
};

Value Timestamp(int64_t micros) {
	return Value::TIMESTAMP(timestamp_t(micros));
}

Value IntervalValue(int32_t months, int32_t days, int64_t micros) {
	return Value::INTERVAL(interval_t{months, days, micros});
}

Value TimeTZ(int64_t hours, int32_t offset_hours) {
	return Value::TIMETZ(dtime_tz_t(dtime_t(hours * Interval::MICROS_PER_HOUR), offset_hours * 3600));
}

TEST_F(AverageAggregate, BindingChoosesTheMemberAndTheResultType) {
	struct Case {
		LogicalType argument;
		LogicalType bound_argument;
		LogicalType result;
	};
	const Case cases[] = {
	    {LogicalType::SMALLINT, LogicalType::SMALLINT, LogicalType::DOUBLE},
	    {LogicalType::INTEGER, LogicalType::INTEGER, LogicalType::DOUBLE},
	    {LogicalType::BIGINT, LogicalType::BIGINT, LogicalType::DOUBLE},
	    {LogicalType::HUGEINT, LogicalType::HUGEINT, LogicalType::DOUBLE},
	    {LogicalType::DOUBLE, LogicalType::DOUBLE, LogicalType::DOUBLE},
	    {LogicalType::FLOAT, LogicalType::DOUBLE, LogicalType::DOUBLE},
	    {LogicalType::INTERVAL, LogicalType::INTERVAL, LogicalType::INTERVAL},
	    {LogicalType::TIMESTAMP, LogicalType::TIMESTAMP, LogicalType::TIMESTAMP},
	    {LogicalType::TIMESTAMP_TZ, LogicalType::TIMESTAMP_TZ, LogicalType::TIMESTAMP_TZ},
	    {LogicalType::TIME, LogicalType::TIME, LogicalType::TIME},
	    {LogicalType::TIME_TZ, LogicalType::TIME_TZ, LogicalType::TIME_TZ},
	    {LogicalType::DECIMAL(4, 1), LogicalType::DECIMAL(4, 1), LogicalType::DOUBLE},
	    {LogicalType::DECIMAL(38, 10), LogicalType::DECIMAL(38, 10), LogicalType::DOUBLE},
	};
	for (auto name : {"avg", "mean"}) {
		for (auto &test_case : cases) {
			SCOPED_TRACE(std::string(name) + "(" + test_case.argument.ToString() + ")");
			auto bound = BindAggregate(name, {test_case.argument});
			EXPECT_EQ(bound->function.arguments, vector<LogicalType>{test_case.bound_argument});
			EXPECT_EQ(bound->return_type, test_case.result);
			EXPECT_EQ(bound->function.order_dependent, AggregateOrderDependent::ORDER_DEPENDENT);
			if (test_case.argument.id() == LogicalTypeId::DECIMAL) {
				// also when written as mean
				EXPECT_EQ(bound->function.name, "avg");
				ASSERT_TRUE(bound->bind_data);
				auto copy = bound->bind_data->Copy();
				EXPECT_TRUE(copy->Equals(*bound->bind_data));
				auto other = BindAggregate("avg", {LogicalType::DECIMAL(4, 2)});
				EXPECT_FALSE(other->bind_data->Equals(*bound->bind_data));
			} else {
				EXPECT_EQ(bound->function.name, name);
				EXPECT_FALSE(bound->bind_data);
			}
		}
	}
	auto favg = BindAggregate("favg", {LogicalType::INTEGER});
	EXPECT_EQ(favg->function.arguments, vector<LogicalType>{LogicalType::DOUBLE});
	EXPECT_EQ(favg->return_type, LogicalType::DOUBLE);
	EXPECT_EQ(ErrorMessage<InternalException>([] { GetAverageAggregate(PhysicalType::DOUBLE); }),
	          "Unimplemented average aggregate");
}

TEST_F(AverageAggregate, NoRowsOrOnlyNullsGiveNull) {
	const LogicalType types[] = {LogicalType::SMALLINT,  LogicalType::INTEGER,   LogicalType::BIGINT,
	                             LogicalType::HUGEINT,   LogicalType::DOUBLE,    LogicalType::INTERVAL,
	                             LogicalType::TIMESTAMP, LogicalType::TIME,      LogicalType::TIME_TZ,
	                             LogicalType::TIMESTAMP_TZ, LogicalType::DECIMAL(9, 3)};
	for (auto &type : types) {
		SCOPED_TRACE(type.ToString());
		auto function = Bound("avg", type);
		EXPECT_TRUE(Fold(function, type, {}).IsNull());
		EXPECT_TRUE(Fold(function, type, {Value(type), Value(type)}, Layout::DICTIONARY).IsNull());
		EXPECT_TRUE(FoldConstant(function, Value(type), 2048).IsNull());
	}
	EXPECT_TRUE(Fold(Bound("favg", LogicalType::DOUBLE), LogicalType::DOUBLE, {Value(LogicalType::DOUBLE)}).IsNull());
}

TEST_F(AverageAggregate, NumbersAndDecimalsAverageExactlyUntilTheDivision) {
	EXPECT_EQ(AverageOf("avg", LogicalType::SMALLINT, {Value::SMALLINT(1), Value::SMALLINT(2)}), 1.5);
	// NULLs are not counted
	EXPECT_EQ(AverageOf("avg", LogicalType::INTEGER, {Value::INTEGER(1), Value(LogicalType::INTEGER),
	                                                  Value::INTEGER(4)}),
	          2.5);
	EXPECT_EQ(AverageOf("mean", LogicalType::DECIMAL(4, 1),
	                    {Value::DECIMAL(int16_t(10), 4, 1), Value::DECIMAL(int16_t(20), 4, 1)}),
	          1.5);
	EXPECT_EQ(AverageOf("avg", LogicalType::DECIMAL(18, 2),
	                    {Value::DECIMAL(int64_t(123), 18, 2), Value::DECIMAL(int64_t(-23), 18, 2)}),
	          0.5);
	// 128-bit totals beyond 64 bits, divided in extended precision
	const int64_t big = std::numeric_limits<int64_t>::max();
	EXPECT_EQ(AverageOf("avg", LogicalType::BIGINT, {Value::BIGINT(big), Value::BIGINT(big - 2)}), double(big - 1));
	EXPECT_EQ(AverageOf("avg", LogicalType::HUGEINT, {Value::HUGEINT(HUGEINT_MAX), Value::HUGEINT(-HUGEINT_MAX)}),
	          0.0);
	// constant runs of every integer width
	EXPECT_EQ(FoldConstant(Bound("avg", LogicalType::BIGINT), Value::BIGINT(-big), 2048).GetValue<double>(),
	          double(-big));
	EXPECT_EQ(FoldConstant(Bound("avg", LogicalType::SMALLINT), Value::SMALLINT(-7), 2049).GetValue<double>(), -7.0);
	auto decimal = BindAggregate("avg", {LogicalType::DECIMAL(38, 2)});
	EXPECT_EQ(FoldConstant(decimal->function, Value::DECIMAL(hugeint_t(250), 38, 2), 3, decimal->bind_data.get())
	              .GetValue<double>(),
	          2.5);

	// infinities follow IEEE arithmetic
	const double infinity = std::numeric_limits<double>::infinity();
	EXPECT_TRUE(std::isnan(AverageOf("avg", LogicalType::DOUBLE, {Value::DOUBLE(infinity), Value::DOUBLE(-infinity)})));
}

TEST_F(AverageAggregate, HugeintTotalsOutOfRangeFail) {
	auto avg = Bound("avg", LogicalType::HUGEINT);
	const std::string addition = "Overflow in HUGEINT addition: 170141183460469231731687303715884105727 + "
	                             "170141183460469231731687303715884105727";
	StateArray states(avg, 2);
	auto rows = MakeVector(LogicalType::HUGEINT, {Value::HUGEINT(HUGEINT_MAX), Value::HUGEINT(HUGEINT_MAX)},
	                       Layout::FLAT);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { states.Update(rows, 2, 0); }), addition);
	Vector first(rows, 0, 1);
	states.Update(first, 1, 1);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { states.Combine(0, 1); }), addition);
	auto constant = MakeVector(LogicalType::HUGEINT, {Value::HUGEINT(HUGEINT_MAX)}, Layout::CONSTANT);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { states.Update(constant, 3, 0); }),
	          "Overflow in HUGEINT multiplication: 170141183460469231731687303715884105727 * 3");
}

TEST_F(AverageAggregate, TimesAverageTheirMicrosecondsRoundedToOne) {
	auto timestamps = Bound("avg", LogicalType::TIMESTAMP);
	auto micros = [&](const vector<Value> &rows) {
		return Fold(timestamps, LogicalType::TIMESTAMP, rows).GetValueUnsafe<timestamp_t>().value;
	};
	const int64_t base = 1700000000000000;
	// an exact half rounds down: the earlier timestamp
	EXPECT_EQ(micros({Timestamp(base), Timestamp(base + 1)}), base);
	EXPECT_EQ(micros({Timestamp(base), Timestamp(base + 2), Timestamp(base + 2)}), base + 1);
	// before 1970 the quotient is truncated toward zero, to the later time even when the earlier
	// one is nearer
	EXPECT_EQ(micros({Timestamp(-2), Timestamp(-2), Timestamp(-1)}), -1);
	EXPECT_EQ(micros({Timestamp(-1), Timestamp(-4)}), -2);
	EXPECT_EQ(FoldConstant(timestamps, Timestamp(base), 2048).GetValueUnsafe<timestamp_t>().value, base);

	auto times = Bound("avg", LogicalType::TIME);
	auto time_micros =
	    Fold(times, LogicalType::TIME, {Value::TIME(dtime_t(0)), Value::TIME(dtime_t(0)), Value::TIME(dtime_t(2))})
	        .GetValueUnsafe<dtime_t>()
	        .micros;
	EXPECT_EQ(time_micros, 1);

	// TIME WITH TIME ZONE averages the UTC times of day, whatever the day boundary
	auto timetz = Bound("avg", LogicalType::TIME_TZ);
	EXPECT_EQ(Fold(timetz, LogicalType::TIME_TZ, {TimeTZ(10, 2), TimeTZ(12, 2)}).ToString(), "09:00:00+00");
	EXPECT_EQ(Fold(timetz, LogicalType::TIME_TZ, {TimeTZ(1, 2), TimeTZ(1, 0)}).ToString(), "12:00:00+00");
	EXPECT_EQ(FoldConstant(timetz, TimeTZ(5, -3), 7).ToString(), "08:00:00+00");
}

TEST_F(AverageAggregate, IntervalsMoveRemaindersOneUnitDown) {
	auto avg = Bound("avg", LogicalType::INTERVAL);
	auto average = [&](const vector<Value> &rows) {
		auto result = Fold(avg, LogicalType::INTERVAL, rows).GetValueUnsafe<interval_t>();
		return std::to_string(result.months) + "m " + std::to_string(result.days) + "d " +
		       std::to_string(result.micros) + "us";
	};
	EXPECT_EQ(average({IntervalValue(1, 0, 0), IntervalValue(0, 0, 0)}), "0m 15d 0us");
	EXPECT_EQ(average({IntervalValue(0, 1, 0), IntervalValue(0, 0, 0)}), "0m 0d 43200000000us");
	EXPECT_EQ(average({IntervalValue(0, 0, 1), IntervalValue(0, 0, 2), IntervalValue(0, 0, 2)}), "0m 0d 1us");
	EXPECT_EQ(average({IntervalValue(3, 3, 3), IntervalValue(-1, -1, -1)}), "1m 1d 1us");
	auto constant = FoldConstant(avg, IntervalValue(2, 4, 6), 2048).GetValueUnsafe<interval_t>();
	EXPECT_EQ(constant.months, 2);
	EXPECT_EQ(constant.days, 4);
	EXPECT_EQ(constant.micros, 6);

	StateArray states(avg, 1);
	auto rows = MakeVector(LogicalType::INTERVAL, {IntervalValue(std::numeric_limits<int32_t>::max(), 0, 0),
	                                               IntervalValue(1, 0, 0)},
	                       Layout::FLAT);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { states.Update(rows, 2); }),
	          "Overflow in addition of INT32 (2147483647 + 1)!");
	auto large = MakeVector(LogicalType::INTERVAL, {IntervalValue(0, std::numeric_limits<int32_t>::max(), 0)},
	                        Layout::CONSTANT);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { states.Update(large, 2); }),
	          "Overflow in multiplication of INT32 (2147483647 * 2)!");
}

TEST_F(AverageAggregate, FloatingPointAveragesStayAccurateFarFromZero) {
	// 2049 values around 1e9 that differ by a thousandth: the exact mean is 1e9 + 1.024
	vector<Value> rows;
	long double exact_sum = 0;
	for (idx_t i = 0; i < 2049; i++) {
		const double value = 1e9 + double(i) * 0.001;
		rows.push_back(Value::DOUBLE(value));
		exact_sum += (long double)value;
	}
	const double exact_mean = double(exact_sum / 2049);
	const double exact_total = double(exact_sum);
	for (auto layout : {Layout::FLAT, Layout::DICTIONARY}) {
		SCOPED_TRACE(LayoutName(layout));
		EXPECT_NEAR(AverageOf("avg", LogicalType::DOUBLE, rows, layout), exact_mean, 1e-6);
		EXPECT_NEAR(AverageOf("favg", LogicalType::DOUBLE, rows, layout), exact_mean, 2.5e-7);
		EXPECT_NEAR(AverageOf("sum", LogicalType::DOUBLE, rows, layout), exact_total, 2e-3);
		EXPECT_NEAR(AverageOf("kahan_sum", LogicalType::DOUBLE, rows, layout), exact_total, 5e-4);
	}
	// and merged from partial states
	auto favg = Bound("favg", LogicalType::DOUBLE);
	auto input = MakeVector(LogicalType::DOUBLE, rows, Layout::FLAT);
	StateArray states(favg, 3);
	vector<idx_t> targets;
	for (idx_t i = 0; i < rows.size(); i++) {
		targets.push_back(i % 2);
	}
	states.Scatter(input, rows.size(), targets);
	states.Combine(0, 2);
	states.Combine(1, 2);
	EXPECT_NEAR(states.Finalize(2).GetValue<double>(), exact_mean, 2.5e-7);

	// without rounding errors both averages agree; a constant is one step of count times value
	vector<Value> halves{Value::DOUBLE(0.5), Value::DOUBLE(1.5), Value::DOUBLE(4)};
	EXPECT_EQ(AverageOf("favg", LogicalType::DOUBLE, halves), AverageOf("avg", LogicalType::DOUBLE, halves));
	EXPECT_EQ(FoldConstant(favg, Value::DOUBLE(0.1), 2048).GetValue<double>(), 204.8 / 2048);
}

} // namespace
} // namespace vellum
