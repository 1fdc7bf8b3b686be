#include "vellum/common/exception.hpp"
#include "vellum/function/aggregate/count.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

#include "../helpers/error_capture.hpp"
#include "aggregate_binding_fixture.hpp"
#include "aggregate_test_helpers.hpp"
#include "arithmetic_test_helpers.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using namespace aggregate_test;
using arithmetic_test::Layout;
using arithmetic_test::LayoutName;
using arithmetic_test::MakeVector;

int64_t Counter(StateArray &states, idx_t index) {
	return *reinterpret_cast<int64_t *>(states.Get(index));
}

//! Rows of VARCHAR (count never reads the values, so any type serves), NULL where the row is
//! listed.
vector<Value> RowsWithNulls(idx_t count, const vector<idx_t> &null_rows) {
	vector<Value> rows(count, Value("x"));
	for (auto row : null_rows) {
		rows[row] = Value(LogicalType::VARCHAR);
	}
	return rows;
}

TEST(CountAggregate, RecordsOfCountAndCountStar) {
	auto count = CountFunctionBase::GetFunction();
	EXPECT_EQ(count.name, "count");
	EXPECT_EQ(count.arguments, vector<LogicalType>{LogicalType(LogicalTypeId::ANY)});
	EXPECT_EQ(count.return_type, LogicalType::BIGINT);
	EXPECT_EQ(count.null_handling, FunctionNullHandling::SPECIAL_HANDLING);
	EXPECT_EQ(count.errors, FunctionErrors::CANNOT_ERROR);
	EXPECT_EQ(count.order_dependent, AggregateOrderDependent::NOT_ORDER_DEPENDENT);
	EXPECT_EQ(count.distinct_dependent, AggregateDistinctDependent::DISTINCT_DEPENDENT);
	EXPECT_EQ(count.state_size(count), 8u);
	EXPECT_EQ(count.window, nullptr);
	EXPECT_EQ(count.statistics, nullptr);
	EXPECT_EQ(count.destructor, nullptr);

	auto star = CountStarFun::GetFunction();
	EXPECT_EQ(star.name, "count_star");
	EXPECT_TRUE(star.arguments.empty());
	EXPECT_EQ(star.return_type, LogicalType::BIGINT);
	EXPECT_EQ(star.null_handling, FunctionNullHandling::SPECIAL_HANDLING);
	EXPECT_EQ(star.order_dependent, AggregateOrderDependent::NOT_ORDER_DEPENDENT);
	EXPECT_NE(star.window, nullptr);
	// the two share their state's life, not their counting
	EXPECT_EQ(star.state_size, count.state_size);
	EXPECT_NE(star.update, count.update);

	// planner and optimizer recognise a count by its callbacks: every build gives the same
	auto again = CountStarFun::GetFunction();
	EXPECT_EQ(again.initialize, star.initialize);
	EXPECT_EQ(again.update, star.update);
	EXPECT_EQ(again.combine, star.combine);
	EXPECT_EQ(again.finalize, star.finalize);
	EXPECT_EQ(again.window, star.window);

	auto set = CountFun::GetFunctions();
	EXPECT_EQ(set.name, "count");
	ASSERT_EQ(set.Size(), 2u);
	EXPECT_EQ(set.functions[0].statistics, CountPropagateStats);
	EXPECT_EQ(set.functions[0].update, count.update);
	EXPECT_TRUE(set.functions[1].arguments.empty());
	EXPECT_EQ(set.functions[1].window, star.window);
}

TEST(CountAggregate, CountsValidRowsOfEveryLayout) {
	auto count = CountFunctionBase::GetFunction();
	for (idx_t rows : {idx_t(0), idx_t(100), idx_t(2048), idx_t(2049)}) {
		vector<idx_t> nulls;
		for (idx_t i = 3; i < rows; i += 67) {
			nulls.push_back(i);
		}
		auto values = RowsWithNulls(rows, nulls);
		for (auto layout : {Layout::FLAT, Layout::DICTIONARY}) {
			SCOPED_TRACE(std::to_string(rows) + " rows, " + LayoutName(layout));
			auto input = MakeVector(LogicalType::VARCHAR, values, layout);
			StateArray one(count, 1);
			one.Update(input, rows);
			EXPECT_EQ(Counter(one, 0), int64_t(rows - nulls.size()));
			EXPECT_EQ(one.Finalize(0), Value::BIGINT(int64_t(rows - nulls.size())));

			// scatter: alternate rows into two counters
			StateArray two(count, 2);
			vector<idx_t> targets;
			int64_t expected[2] = {0, 0};
			for (idx_t i = 0; i < rows; i++) {
				targets.push_back(i % 2);
				expected[i % 2] += values[i].IsNull() ? 0 : 1;
			}
			two.Scatter(input, rows, targets);
			EXPECT_EQ(Counter(two, 0), expected[0]);
			EXPECT_EQ(Counter(two, 1), expected[1]);
		}
	}

	// the case of a flat vector with two NULLs, one in each of the first two words
	auto hundred = MakeVector(LogicalType::VARCHAR, RowsWithNulls(100, {3, 70}), Layout::FLAT);
	StateArray one(count, 1);
	one.Update(hundred, 100);
	EXPECT_EQ(Counter(one, 0), 98);
	StateArray each(count, 100);
	vector<idx_t> targets;
	for (idx_t i = 0; i < 100; i++) {
		targets.push_back(i);
	}
	each.Scatter(hundred, 100, targets);
	int64_t incremented = 0;
	for (idx_t i = 0; i < 100; i++) {
		incremented += Counter(each, i);
	}
	EXPECT_EQ(incremented, 98);
	EXPECT_EQ(Counter(each, 3), 0);
	EXPECT_EQ(Counter(each, 70), 0);
}

TEST(CountAggregate, ConstantAndSequenceInputsCostOneAddition) {
	auto count = CountFunctionBase::GetFunction();
	StateArray states(count, 3);
	auto null = MakeVector(LogicalType::INTEGER, {Value(LogicalType::INTEGER)}, Layout::CONSTANT);
	states.Update(null, 2048, 0);
	EXPECT_EQ(Counter(states, 0), 0);
	EXPECT_EQ(states.Finalize(0), Value::BIGINT(0));

	auto constant = MakeVector(LogicalType::INTEGER, {Value::INTEGER(5)}, Layout::CONSTANT);
	states.Update(constant, 2048, 1);
	EXPECT_EQ(Counter(states, 1), 2048);

	Vector sequence(LogicalType::BIGINT);
	sequence.Sequence(10, 3, 700);
	states.Update(sequence, 700, 2);
	EXPECT_EQ(Counter(states, 2), 700);

	// scatter of a constant into a constant states vector goes through the unified formats
	auto pointer = states.ConstantPointer(0);
	count.update(&constant, states.input_data, 1, pointer, 10);
	EXPECT_EQ(Counter(states, 0), 10);
	count.update(&null, states.input_data, 1, pointer, 10);
	EXPECT_EQ(Counter(states, 0), 10);
}

TEST(CountAggregate, CountStarCountsRowsAndCombines) {
	auto star = CountStarFun::GetFunction();
	StateArray states(star, 3);
	EXPECT_EQ(states.Finalize(), (vector<Value>{Value::BIGINT(0), Value::BIGINT(0), Value::BIGINT(0)}));
	star.simple_update(nullptr, states.input_data, 0, states.Get(0), 5);
	auto pointers = states.Pointers({1, 1, 1, 1, 1, 1, 1, 2});
	star.update(nullptr, states.input_data, 0, pointers, 8);
	EXPECT_EQ(Counter(states, 0), 5);
	EXPECT_EQ(Counter(states, 1), 7);
	states.Combine(0, 1);
	EXPECT_EQ(Counter(states, 1), 12);
	EXPECT_EQ(Counter(states, 0), 5);
	EXPECT_EQ(states.Finalize(1), Value::BIGINT(12));

	// combining counts of the two records is the same operation
	auto count = CountFunctionBase::GetFunction();
	StateArray counted(count, 1);
	auto input = MakeVector(LogicalType::INTEGER, {Value::INTEGER(1), Value(LogicalType::INTEGER)}, Layout::FLAT);
	counted.Update(input, 2);
	auto sources = counted.Pointers({0});
	auto targets = states.Pointers({2});
	star.combine(sources, targets, states.input_data, 1);
	EXPECT_EQ(Counter(states, 2), 2);
}

TEST(CountAggregate, CountStarAnswersWindowFramesFromTheirBounds) {
	auto star = CountStarFun::GetFunction();
	ArenaAllocator arena(Allocator::DefaultAllocator());
	AggregateInputData input_data(nullptr, arena);
	SubFrames frames{FrameBounds(0, 5), FrameBounds(7, 9)};
	Vector result(LogicalType::BIGINT);

	ValidityMask all_pass;
	WindowPartitionInput unfiltered(all_pass);
	star.window(input_data, unfiltered, nullptr, nullptr, frames, result, 4);
	EXPECT_EQ(FlatVector::GetData<int64_t>(result)[4], 7);

	ValidityMask filter(10);
	filter.SetAllInvalid(10);
	for (idx_t row : {1, 2, 8}) {
		filter.SetValid(row);
	}
	WindowPartitionInput filtered(filter);
	star.window(input_data, filtered, nullptr, nullptr, frames, result, 5);
	EXPECT_EQ(FlatVector::GetData<int64_t>(result)[5], 3);

	SubFrames none;
	star.window(input_data, unfiltered, nullptr, nullptr, none, result, 6);
	EXPECT_EQ(FlatVector::GetData<int64_t>(result)[6], 0);

	Vector wrong(LogicalType::DOUBLE);
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&] { star.window(input_data, unfiltered, nullptr, nullptr, frames, wrong, 0); }),
	          "Expected vector of type INT64, but found vector of type DOUBLE");
}

class CountBinding : public AggregateBindingFixture {
protected:
	unique_ptr<BaseStatistics> Propagate(BoundAggregateExpression &bound, vector<BaseStatistics> children) {
		AggregateStatisticsInput input(bound.bind_data.get(), children);
		return bound.function.statistics(context, bound, input);
	}
};

TEST_F(CountBinding, CallsChooseCountOrCountStarByTheirArguments) {
	auto &entry = Entry("count");
	ASSERT_EQ(entry.functions.Size(), 2u);
	EXPECT_EQ(Choose("count", {LogicalType::INTEGER}), 0u);
	EXPECT_EQ(Choose("count", {LogicalType::VARCHAR}), 0u);
	EXPECT_EQ(Choose("count", {}), 1u);
	EXPECT_EQ(Choose("count_star", {}), 0u);
	ASSERT_EQ(entry.descriptions.size(), 1u);
	EXPECT_EQ(entry.descriptions[0].description, "Returns the number of non-NULL values in arg.");
	EXPECT_EQ(entry.descriptions[0].parameter_names, vector<std::string>{"arg"});

	auto bound = BindAggregate("count", {LogicalType::DATE});
	EXPECT_EQ(bound->return_type, LogicalType::BIGINT);
	EXPECT_EQ(bound->children.size(), 1u);
	EXPECT_EQ(bound->function.update, CountFunctionBase::GetFunction().update);
	auto rows = BindAggregate("count", {});
	EXPECT_EQ(rows->function.update, CountStarFun::GetFunction().update);
	EXPECT_EQ(rows->function.name, "count");
	auto error = ErrorOf([&] { Choose("count_star", {LogicalType::INTEGER}); });
	EXPECT_EQ(error.first, ExceptionType::BINDER);
	EXPECT_EQ(error.second.rfind("No function matches the given name and argument types 'count_star(INTEGER)'", 0), 0u);
}

TEST_F(CountBinding, CountOfAColumnWithoutNullsBecomesCountStar) {
	auto no_nulls = BaseStatistics::CreateUnknown(LogicalType::INTEGER);
	no_nulls.InitializeEmpty();
	auto with_nulls = BaseStatistics::CreateUnknown(LogicalType::INTEGER);

	auto kept = BindAggregate("count", {LogicalType::INTEGER});
	vector<BaseStatistics> maybe_null;
	maybe_null.push_back(with_nulls.Copy());
	EXPECT_EQ(Propagate(*kept, std::move(maybe_null)), nullptr);
	EXPECT_EQ(kept->function.name, "count");
	EXPECT_EQ(kept->children.size(), 1u);

	auto distinct = BindAggregate("count", {LogicalType::INTEGER}, AggregateType::DISTINCT);
	vector<BaseStatistics> distinct_stats;
	distinct_stats.push_back(no_nulls.Copy());
	EXPECT_EQ(Propagate(*distinct, std::move(distinct_stats)), nullptr);
	EXPECT_EQ(distinct->function.name, "count");
	EXPECT_EQ(distinct->children.size(), 1u);

	auto rewritten = BindAggregate("count", {LogicalType::INTEGER});
	vector<BaseStatistics> valid_only;
	valid_only.push_back(no_nulls.Copy());
	EXPECT_EQ(Propagate(*rewritten, std::move(valid_only)), nullptr);
	EXPECT_EQ(rewritten->function.name, "count_star");
	EXPECT_TRUE(rewritten->children.empty());
	EXPECT_TRUE(rewritten->function.arguments.empty());
	EXPECT_EQ(rewritten->function.update, CountStarFun::GetFunction().update);
	EXPECT_EQ(rewritten->function.statistics, nullptr);
	EXPECT_EQ(rewritten->return_type, LogicalType::BIGINT);

	auto broken = BindAggregate("count", {LogicalType::INTEGER});
	EXPECT_EQ(ErrorMessage<InternalException>([&] { Propagate(*broken, {}); }),
	          "Attempted to access index 0 within vector of size 0");
}

} // namespace
} // namespace vellum
