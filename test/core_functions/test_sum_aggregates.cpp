#include "core_functions/aggregate/distributive_functions.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/function/aggregate_state.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"

#include "../helpers/error_capture.hpp"
#include "core_aggregate_fixture.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellum {
namespace {

using namespace core_test;

constexpr int64_t BIGINT_MAX = std::numeric_limits<int64_t>::max();
const hugeint_t HUGEINT_MAX(std::numeric_limits<int64_t>::max(), std::numeric_limits<uint64_t>::max());

class SumAggregate : public CoreAggregateFixture {};

TEST_F(SumAggregate, BindingChoosesTheMemberAndTheResultType) {
	struct Case {
		const char *name;
		LogicalType argument;
		LogicalType bound_argument;
		LogicalType result;
		bool has_statistics;
		AggregateOrderDependent order;
	};
	const auto exact = AggregateOrderDependent::NOT_ORDER_DEPENDENT;
	const auto ordered = AggregateOrderDependent::ORDER_DEPENDENT;
	const Case cases[] = {
	    {"sum", LogicalType::BOOLEAN, LogicalType::BOOLEAN, LogicalType::HUGEINT, false, exact},
	    // the implicit casts send a TINYINT to the BIGINT member
	    {"sum", LogicalType::TINYINT, LogicalType::BIGINT, LogicalType::HUGEINT, true, exact},
	    {"sum", LogicalType::SMALLINT, LogicalType::SMALLINT, LogicalType::HUGEINT, false, exact},
	    {"sum", LogicalType::INTEGER, LogicalType::INTEGER, LogicalType::HUGEINT, true, exact},
	    {"sum", LogicalType::BIGINT, LogicalType::BIGINT, LogicalType::HUGEINT, true, exact},
	    {"sum", LogicalType::HUGEINT, LogicalType::HUGEINT, LogicalType::HUGEINT, false, exact},
	    {"sum", LogicalType::DOUBLE, LogicalType::DOUBLE, LogicalType::DOUBLE, false, ordered},
	    {"sum", LogicalType::FLOAT, LogicalType::DOUBLE, LogicalType::DOUBLE, false, ordered},
	    {"sum", LogicalType::BIGNUM, LogicalType::BIGNUM, LogicalType::BIGNUM, false, ordered},
	    {"sum", LogicalType::DECIMAL(4, 2), LogicalType::DECIMAL(4, 2), LogicalType::DECIMAL(38, 2), false, exact},
	    {"sum", LogicalType::DECIMAL(18, 3), LogicalType::DECIMAL(18, 3), LogicalType::DECIMAL(38, 3), true, exact},
	    {"sum", LogicalType::DECIMAL(38, 5), LogicalType::DECIMAL(38, 5), LogicalType::DECIMAL(38, 5), false, exact},
	    {"kahan_sum", LogicalType::DOUBLE, LogicalType::DOUBLE, LogicalType::DOUBLE, false, ordered},
	    {"fsum", LogicalType::INTEGER, LogicalType::DOUBLE, LogicalType::DOUBLE, false, ordered},
	    {"count_if", LogicalType::BOOLEAN, LogicalType::BOOLEAN, LogicalType::HUGEINT, false, exact},
	    {"countif", LogicalType::BOOLEAN, LogicalType::BOOLEAN, LogicalType::HUGEINT, false, exact},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(std::string(test_case.name) + "(" + test_case.argument.ToString() + ")");
		auto bound = BindAggregate(test_case.name, {test_case.argument});
		EXPECT_EQ(bound->function.arguments, vector<LogicalType>{test_case.bound_argument});
		EXPECT_EQ(bound->children[0]->return_type, test_case.bound_argument);
		EXPECT_EQ(bound->return_type, test_case.result);
		EXPECT_EQ(bound->function.statistics != nullptr, test_case.has_statistics);
		EXPECT_EQ(bound->function.order_dependent, test_case.order);
		EXPECT_EQ(bound->function.distinct_dependent, AggregateDistinctDependent::DISTINCT_DEPENDENT);
		EXPECT_EQ(bound->function.name, test_case.name);
	}
	for (auto &type : vector<LogicalType>{LogicalType::INTEGER, LogicalType::BIGINT, LogicalType::DECIMAL(9, 2)}) {
		SCOPED_TRACE(type.ToString());
		EXPECT_EQ(ErrorMessage<BinderException>([&] { BindAggregate("sum_no_overflow", {type}); }),
		          "sum_no_overflow is for internal use only!");
	}
}

//! Row i of the type's test column: wide values near the type's limits, FALSE every third row
//! of a BOOLEAN column, NULL where i is a multiple of 7.
Value SumRow(const LogicalType &type, idx_t i) {
	if (i % 7 == 0) {
		return Value(type);
	}
	const int64_t sign = i % 2 ? -1 : 1;
	switch (type.id()) {
	case LogicalTypeId::BOOLEAN:
		return Value::BOOLEAN(i % 3 != 0);
	case LogicalTypeId::SMALLINT:
		return Value::SMALLINT(int16_t(sign * int64_t(30000 - i)));
	case LogicalTypeId::INTEGER:
		return Value::INTEGER(int32_t(sign * int64_t(2000000000 - i)));
	case LogicalTypeId::BIGINT:
		return Value::BIGINT(i % 5 == 0 ? -BIGINT_MAX : BIGINT_MAX - int64_t(i));
	default:
		return Value::HUGEINT(hugeint_t(int64_t(i) * 1000003, 12345) * hugeint_t(sign));
	}
}

TEST_F(SumAggregate, ExactSumsOverEveryLayoutSizeAndPartition) {
	const LogicalType types[] = {LogicalType::BOOLEAN, LogicalType::SMALLINT, LogicalType::INTEGER,
	                             LogicalType::BIGINT, LogicalType::HUGEINT};
	for (auto &type : types) {
		auto function = Bound("sum", type);
		for (idx_t count : {idx_t(1), idx_t(2048), idx_t(2049)}) {
			vector<Value> rows;
			hugeint_t expected = 0;
			bool any = false;
			for (idx_t i = 0; i < count; i++) {
				rows.push_back(SumRow(type, i));
				if (!rows.back().IsNull()) {
					expected += rows.back().GetValue<hugeint_t>();
					any = true;
				}
			}
			const std::string expected_text = any ? Hugeint::ToString(expected) : "NULL";
			for (auto layout : {Layout::FLAT, Layout::DICTIONARY}) {
				SCOPED_TRACE(type.ToString() + ", " + std::to_string(count) + " rows, " + LayoutName(layout));
				EXPECT_EQ(Text(Fold(function, type, rows, layout)), expected_text);
				// the same rows spread over partial states, scattered and merged
				auto input = MakeVector(type, rows, layout);
				StateArray states(function, 4);
				vector<idx_t> targets;
				for (idx_t i = 0; i < count; i++) {
					targets.push_back(i % 3);
				}
				states.Scatter(input, count, targets);
				for (idx_t source = 0; source < 3; source++) {
					states.Combine(source, 3);
				}
				EXPECT_EQ(Text(states.Finalize(3)), expected_text);
			}
			// a slice that starts at an offset
			auto flat = MakeVector(type, rows, Layout::FLAT);
			Vector slice(flat, count / 2, count);
			StateArray sliced(function, 1);
			sliced.Update(slice, count - count / 2);
			hugeint_t tail = 0;
			bool tail_set = false;
			for (idx_t i = count / 2; i < count; i++) {
				if (!rows[i].IsNull()) {
					tail += rows[i].GetValue<hugeint_t>();
					tail_set = true;
				}
			}
			EXPECT_EQ(Text(sliced.Finalize(0)), tail_set ? Hugeint::ToString(tail) : "NULL") << type.ToString();
		}
	}
}

TEST_F(SumAggregate, NoRowsOrOnlyNullsGiveNullButFalseRowsGiveZero) {
	const LogicalType types[] = {LogicalType::BOOLEAN, LogicalType::SMALLINT, LogicalType::INTEGER,
	                             LogicalType::BIGINT,  LogicalType::HUGEINT,  LogicalType::DOUBLE,
	                             LogicalType::DECIMAL(9, 1), LogicalType::BIGNUM};
	for (auto &type : types) {
		SCOPED_TRACE(type.ToString());
		auto function = Bound("sum", type);
		EXPECT_TRUE(Fold(function, type, {}).IsNull());
		EXPECT_TRUE(Fold(function, type, {Value(type), Value(type)}).IsNull());
		EXPECT_TRUE(FoldConstant(function, Value(type), 2048).IsNull());
	}
	for (auto name : {"kahan_sum", "count_if"}) {
		auto type = std::string(name) == "count_if" ? LogicalType::BOOLEAN : LogicalType::DOUBLE;
		EXPECT_TRUE(Fold(Bound(name, type), type, {Value(type)}).IsNull()) << name;
	}
	auto count_if = Bound("count_if", LogicalType::BOOLEAN);
	EXPECT_EQ(Fold(count_if, LogicalType::BOOLEAN, {Value::BOOLEAN(false), Value::BOOLEAN(false)}),
	          Value::HUGEINT(0));
	EXPECT_EQ(Fold(count_if, LogicalType::BOOLEAN, {Value::BOOLEAN(true), Value(LogicalType::BOOLEAN),
	                                                 Value::BOOLEAN(true)}),
	          Value::HUGEINT(2));
	// a valid constant over zero rows still marks the state as having seen a value
	EXPECT_EQ(FoldConstant(count_if, Value::BOOLEAN(true), 0), Value::HUGEINT(0));
	EXPECT_EQ(FoldConstant(count_if, Value::BOOLEAN(true), 2049), Value::HUGEINT(2049));
}

TEST_F(SumAggregate, WideTotalsOfBigintsStayExact) {
	auto sum = Bound("sum", LogicalType::BIGINT);
	// 2^20 rows of the largest BIGINT, as constant runs of 2048 and as flat chunks
	StateArray states(sum, 2);
	auto constant = MakeVector(LogicalType::BIGINT, {Value::BIGINT(BIGINT_MAX)}, Layout::CONSTANT);
	vector<Value> rows(2048, Value::BIGINT(BIGINT_MAX));
	auto flat = MakeVector(LogicalType::BIGINT, rows, Layout::FLAT);
	for (idx_t i = 0; i < 512; i++) {
		states.Update(constant, 2048, 0);
		states.Update(flat, 2048, 1);
	}
	const auto expected = Value::HUGEINT(hugeint_t(BIGINT_MAX) * hugeint_t(int64_t(1) << 20));
	EXPECT_EQ(states.Finalize(), (vector<Value>{expected, expected}));

	// how a constant run is added: one 64-bit product, a few single additions, one 128-bit
	// product; each gives the exact sum
	struct Run {
		int64_t value;
		idx_t count;
	};
	const Run runs[] = {{9007199254740990, 2048}, {9007199254740991, 2}, {9007199254740991, 8},
	                    {-5, 7},                  {-5, 8},               {BIGINT_MAX, 2049},
	                    {0, 0}};
	for (auto &run : runs) {
		SCOPED_TRACE(std::to_string(run.value) + " x " + std::to_string(run.count));
		EXPECT_EQ(FoldConstant(sum, Value::BIGINT(run.value), run.count),
		          Value::HUGEINT(hugeint_t(run.value) * hugeint_t(int64_t(run.count))));
	}
	EXPECT_EQ(Fold(Bound("sum", LogicalType::INTEGER), LogicalType::INTEGER, {Value::INTEGER(-1), Value::INTEGER(-1)}),
	          Value::HUGEINT(-2));
	EXPECT_EQ(Fold(sum, LogicalType::BIGINT, {Value::BIGINT(BIGINT_MAX), Value::BIGINT(BIGINT_MAX), Value::BIGINT(2)}),
	          Value::HUGEINT(hugeint_t(1, 0)));
}

TEST_F(SumAggregate, NoOverflowSumsWrapInSixtyFourBits) {
	auto function = GetSumAggregateNoOverflow(PhysicalType::INT64);
	EXPECT_EQ(function.name, "sum_no_overflow");
	EXPECT_EQ(function.arguments, vector<LogicalType>{LogicalType::BIGINT});
	EXPECT_EQ(function.return_type, LogicalType::HUGEINT);
	EXPECT_EQ(function.order_dependent, AggregateOrderDependent::NOT_ORDER_DEPENDENT);
	EXPECT_EQ(function.state_size(function), 16u);
	EXPECT_EQ(Fold(function, LogicalType::BIGINT, {Value::BIGINT(BIGINT_MAX), Value::BIGINT(1)}),
	          Value::HUGEINT(std::numeric_limits<int64_t>::min()));
	EXPECT_EQ(FoldConstant(function, Value::BIGINT(int64_t(1) << 62), 4), Value::HUGEINT(0));
	EXPECT_EQ(Fold(GetSumAggregateNoOverflow(PhysicalType::INT32), LogicalType::INTEGER,
	               {Value::INTEGER(-3), Value(LogicalType::INTEGER), Value::INTEGER(10)}),
	          Value::HUGEINT(7));
	EXPECT_EQ(ErrorMessage<BinderException>([] { GetSumAggregateNoOverflow(PhysicalType::INT16); }),
	          "Unsupported internal type for sum_no_overflow");
	EXPECT_EQ(ErrorMessage<InternalException>([] { GetSumAggregate(PhysicalType::DOUBLE); }),
	          "Unimplemented sum aggregate");
}

TEST_F(SumAggregate, HugeintTotalsOutOfRangeFail) {
	auto sum = Bound("sum", LogicalType::HUGEINT);
	const std::string addition = "Overflow in HUGEINT addition: 170141183460469231731687303715884105727 + 1";
	StateArray states(sum, 3);
	auto rows = MakeVector(LogicalType::HUGEINT, {Value::HUGEINT(HUGEINT_MAX), Value::HUGEINT(1)}, Layout::FLAT);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { states.Update(rows, 2, 0); }), addition);
	// the failing row left the total before it
	EXPECT_EQ(states.Finalize(0), Value::HUGEINT(HUGEINT_MAX));
	auto one = MakeVector(LogicalType::HUGEINT, {Value::HUGEINT(1)}, Layout::FLAT);
	states.Update(one, 1, 1);
	// partial totals that meet in a combine fail alike
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { states.Combine(1, 0); }), addition);
	auto large = MakeVector(LogicalType::HUGEINT, {Value::HUGEINT(HUGEINT_MAX)}, Layout::CONSTANT);
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { states.Update(large, 2, 2); }),
	          "Overflow in HUGEINT multiplication: 170141183460469231731687303715884105727 * 2");
	// totals that reach the limits exactly are no overflow, also where the upper halves alone
	// would overflow before the carry of the lower halves
	const hugeint_t below_minimum(std::numeric_limits<int64_t>::min(), std::numeric_limits<uint64_t>::max());
	const hugeint_t minus_one_upper(-1, 1);
	EXPECT_EQ(Text(Fold(sum, LogicalType::HUGEINT, {Value::HUGEINT(below_minimum), Value::HUGEINT(minus_one_upper)})),
	          "-170141183460469231731687303715884105728");
	EXPECT_EQ(Text(Fold(sum, LogicalType::HUGEINT, {Value::HUGEINT(HUGEINT_MAX - hugeint_t(5)), Value::HUGEINT(5)})),
	          "170141183460469231731687303715884105727");
	// a decimal of 38 digits sums in 128 bits: 10^38 and more pass unchecked below the limit
	auto decimal = Bound("sum", LogicalType::DECIMAL(38, 0));
	auto big = Value::DECIMAL(Hugeint::POWERS_OF_TEN[37] * hugeint_t(6), 38, 0);
	EXPECT_EQ(Fold(decimal, LogicalType::DECIMAL(38, 0), {big, big}).GetValueUnsafe<hugeint_t>(),
	          Hugeint::POWERS_OF_TEN[37] * hugeint_t(12));
}

TEST_F(SumAggregate, DecimalSumsAddUnscaledIntegers) {
	auto sum = Bound("sum", LogicalType::DECIMAL(4, 2));
	EXPECT_EQ(Text(Fold(sum, LogicalType::DECIMAL(4, 2),
	                    {Value::DECIMAL(int16_t(9999), 4, 2), Value::DECIMAL(int16_t(1), 4, 2),
	                     Value::DECIMAL(int16_t(-50), 4, 2)})),
	          "99.50");
	auto wide = Bound("sum", LogicalType::DECIMAL(18, 3));
	EXPECT_EQ(Text(FoldConstant(wide, Value::DECIMAL(int64_t(999999999999999999), 18, 3), 2048)),
	          "2047999999999999997.952");
}

TEST_F(SumAggregate, FloatingPointSumsAddInRowOrder) {
	auto sum = Bound("sum", LogicalType::DOUBLE);
	auto kahan = Bound("kahan_sum", LogicalType::DOUBLE);
	// a constant run is one multiplication, a flat vector 2048 additions
	EXPECT_EQ(FoldConstant(sum, Value::DOUBLE(0.1), 2048).GetValue<double>(), 204.8);
	vector<Value> tenths(2048, Value::DOUBLE(0.1));
	EXPECT_EQ(Fold(sum, LogicalType::DOUBLE, tenths).GetValue<double>(), 204.79999999999265);

	vector<Value> ten_tenths(10, Value::DOUBLE(0.1));
	EXPECT_EQ(Fold(kahan, LogicalType::DOUBLE, ten_tenths).GetValue<double>(), 1.0);
	EXPECT_EQ(Fold(sum, LogicalType::DOUBLE, ten_tenths).GetValue<double>(), 0.9999999999999999);
	vector<Value> large_then_ones{Value::DOUBLE(1e16), Value::DOUBLE(1), Value::DOUBLE(1)};
	EXPECT_EQ(Fold(kahan, LogicalType::DOUBLE, large_then_ones).GetValue<double>(), 1e16 + 2);
	EXPECT_EQ(Fold(sum, LogicalType::DOUBLE, large_then_ones).GetValue<double>(), 1e16);
	vector<Value> one_then_tiny{Value::DOUBLE(1)};
	for (int i = 0; i < 10; i++) {
		one_then_tiny.push_back(Value::DOUBLE(1e-16));
	}
	EXPECT_EQ(Fold(kahan, LogicalType::DOUBLE, one_then_tiny).GetValue<double>(), 1.000000000000001);
	EXPECT_EQ(Fold(sum, LogicalType::DOUBLE, one_then_tiny).GetValue<double>(), 1.0);

	// partial Kahan states merge with their compensation
	StateArray states(kahan, 2);
	auto first = MakeVector(LogicalType::DOUBLE, large_then_ones, Layout::FLAT);
	auto second = MakeVector(LogicalType::DOUBLE, {Value::DOUBLE(1), Value::DOUBLE(1)}, Layout::FLAT);
	states.Update(first, 3, 0);
	states.Update(second, 2, 1);
	states.Combine(1, 0);
	EXPECT_EQ(states.Finalize(0).GetValue<double>(), 1e16 + 4);

	// no range checks: the total overflows into infinity, and meets NaN when both signs do
	const double max = std::numeric_limits<double>::max();
	EXPECT_TRUE(std::isinf(Fold(sum, LogicalType::DOUBLE, {Value::DOUBLE(max), Value::DOUBLE(max)}).GetValue<double>()));
	const double infinity = std::numeric_limits<double>::infinity();
	EXPECT_TRUE(std::isnan(
	    Fold(sum, LogicalType::DOUBLE, {Value::DOUBLE(infinity), Value::DOUBLE(-infinity)}).GetValue<double>()));
}

TEST_F(SumAggregate, StatisticsSwitchSmallTotalsToSixtyFourBits) {
	struct Case {
		LogicalType type;
		Value minimum;
		Value maximum;
		bool has_max_cardinality;
		idx_t max_cardinality;
		bool switched;
	};
	const Case cases[] = {
	    {LogicalType::INTEGER, Value::INTEGER(-5), Value::INTEGER(7), true, 10, true},
	    {LogicalType::INTEGER, Value::INTEGER(0), Value::INTEGER(100), true, 1000, true},
	    // the limits count as reachable: the 128-bit total stays
	    {LogicalType::BIGINT, Value::BIGINT(0), Value::BIGINT(BIGINT_MAX), true, 1, false},
	    {LogicalType::BIGINT, Value::BIGINT(-(BIGINT_MAX / 2)), Value::BIGINT(0), true, 2, true},
	    {LogicalType::BIGINT, Value::BIGINT(-(BIGINT_MAX / 2) - 1), Value::BIGINT(0), true, 2, false},
	    {LogicalType::INTEGER, Value::INTEGER(1), Value::INTEGER(2), false, 10, false},
	    {LogicalType::INTEGER, Value(LogicalType::INTEGER), Value::INTEGER(2), true, 10, false},
	    // decimal bounds are their unscaled integers
	    {LogicalType::DECIMAL(9, 2), Value::DECIMAL(int32_t(-100), 9, 2), Value::DECIMAL(int32_t(100), 9, 2), true, 5,
	     true},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.type.ToString() + " " + Text(test_case.minimum) + ".." + Text(test_case.maximum) +
		             " x " + std::to_string(test_case.max_cardinality));
		auto bound = BindAggregate("sum", {test_case.type});
		auto result_type = bound->return_type;
		vector<BaseStatistics> child_stats;
		child_stats.push_back(NumericStats::CreateUnknown(test_case.type));
		NumericStats::SetMin(child_stats[0], test_case.minimum);
		NumericStats::SetMax(child_stats[0], test_case.maximum);
		NodeStatistics node_stats;
		node_stats.has_max_cardinality = test_case.has_max_cardinality;
		node_stats.max_cardinality = test_case.max_cardinality;
		AggregateStatisticsInput input(nullptr, child_stats, &node_stats);
		EXPECT_EQ(bound->function.statistics(context, *bound, input), nullptr);
		EXPECT_EQ(bound->function.name, test_case.switched ? "sum_no_overflow" : "sum");
		EXPECT_EQ(bound->return_type, result_type);
		if (test_case.switched) {
			EXPECT_EQ(bound->function.state_size(bound->function), 16u);
			// the cheaper state reads the same input and writes the same result
			vector<Value> rows{test_case.maximum, test_case.minimum, test_case.maximum};
			auto folded = Fold(bound->function, test_case.type, rows);
			EXPECT_EQ(folded.type(), LogicalType::HUGEINT);
		}
	}
	// no node statistics at all
	auto bound = BindAggregate("sum", {LogicalType::INTEGER});
	vector<BaseStatistics> child_stats;
	child_stats.push_back(NumericStats::CreateUnknown(LogicalType::INTEGER));
	AggregateStatisticsInput without(nullptr, child_stats);
	bound->function.statistics(context, *bound, without);
	EXPECT_EQ(bound->function.name, "sum");

	NodeStatistics node_stats;
	node_stats.has_max_cardinality = true;
	node_stats.max_cardinality = 1;
	vector<BaseStatistics> none;
	AggregateStatisticsInput empty(nullptr, none, &node_stats);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { SumPropagateStats(context, *bound, empty); }),
	          "Attempted to access index 0 within vector of size 0");
	vector<BaseStatistics> doubles;
	doubles.push_back(NumericStats::CreateUnknown(LogicalType::DOUBLE));
	NumericStats::SetMin(doubles[0], Value::DOUBLE(0));
	NumericStats::SetMax(doubles[0], Value::DOUBLE(1));
	AggregateStatisticsInput wrong(nullptr, doubles, &node_stats);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { SumPropagateStats(context, *bound, wrong); }),
	          "Unsupported type for propagate sum stats");
}

TEST_F(SumAggregate, NoOverflowRecordsTakeTheirResultTypeFromThePlanBeingRead) {
	auto function = GetSumAggregateNoOverflow(PhysicalType::INT32);
	MemoryStream stream;
	BinaryDeserializer deserializer(stream);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { SumNoOverflowDeserialize(deserializer, function); }),
	          "SerializationData - unexpected empty stack");
	auto decimal = LogicalType::DECIMAL(38, 2);
	deserializer.Set<const LogicalType &>(decimal);
	EXPECT_EQ(SumNoOverflowDeserialize(deserializer, function), nullptr);
	EXPECT_EQ(function.return_type, decimal);
	EXPECT_EQ(function.serialize, SumNoOverflowSerialize);
	auto set = SumNoOverflowFun::GetFunctions();
	ASSERT_EQ(set.Size(), 3u);
	auto decimal_member = set.GetFunctionByOffset(2);
	EXPECT_EQ(decimal_member.arguments, vector<LogicalType>{LogicalType(LogicalTypeId::DECIMAL)});
	EXPECT_EQ(decimal_member.deserialize, SumNoOverflowDeserialize);
	EXPECT_EQ(decimal_member.order_dependent, AggregateOrderDependent::ORDER_DEPENDENT);
}

} // namespace
} // namespace vellum
