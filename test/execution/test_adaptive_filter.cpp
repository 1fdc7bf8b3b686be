#include "../helpers/error_capture.hpp"
#include "expression_test_helpers.hpp"
#include "../helpers/test_database.hpp"
#include "vellum/execution/adaptive_filter.hpp"
#include "vellum/optimizer/expression_heuristics.hpp"
#include "vellum/planner/filter/conjunction_filter.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/filter/in_filter.hpp"
#include "vellum/planner/filter/null_filter.hpp"
#include "vellum/planner/table_filter_set.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace expression_test;

namespace {

unique_ptr<Expression> ThreeWayAnd() {
	return Conjunction(
	    ExpressionType::CONJUNCTION_AND,
	    List(Constant(Value::BOOLEAN(true)), Constant(Value::BOOLEAN(true)), Constant(Value::BOOLEAN(true))));
}

//! Runs the five warm-up evaluations and one baseline window of constant duration.
void WarmUpAndBaseline(AdaptiveFilter &filter, double duration) {
	for (idx_t i = 0; i < 25; i++) {
		filter.AdaptRuntimeStatistics(duration);
	}
}

TEST(AdaptiveFilter, StartsInWrittenOrderWithFullChances) {
	auto expr = ThreeWayAnd();
	AdaptiveFilter filter(*expr);
	EXPECT_EQ(filter.permutation, (vector<idx_t>{0, 1, 2}));
	EXPECT_EQ(filter.SwapChances(), (vector<idx_t>{100, 100}));
	EXPECT_FALSE(filter.PermutationsDisabled());

	auto single = Conjunction(ExpressionType::CONJUNCTION_OR, List(Constant(Value::BOOLEAN(true))));
	AdaptiveFilter single_filter(*single);
	// one child is never timed
	EXPECT_EQ(single_filter.BeginFilter().start_time.time_since_epoch().count(), 0);
	for (idx_t i = 0; i < 100; i++) {
		single_filter.EndFilter(single_filter.BeginFilter());
	}
	EXPECT_EQ(single_filter.permutation, (vector<idx_t>{0}));

	auto comparison = Compare(ExpressionType::COMPARE_EQUAL, Constant(Value::INTEGER(1)), Constant(Value::INTEGER(1)));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { AdaptiveFilter wrong(*comparison); }),
	          "Failed to cast expression to type - expression type mismatch");
}

TEST(AdaptiveFilter, ChildThatCanThrowKeepsTheWrittenOrder) {
	auto log = std::make_shared<CallLog>();
	auto expr = Conjunction(ExpressionType::CONJUNCTION_AND,
	                        List(Constant(Value::BOOLEAN(true)),
	                             Compare(ExpressionType::COMPARE_EQUAL,
	                                     PlusOne(log, Ref(LogicalType::INTEGER, 0), FunctionStability::CONSISTENT,
	                                             FunctionErrors::CAN_THROW_RUNTIME_ERROR),
	                                     Constant(Value::INTEGER(1)))));
	AdaptiveFilter filter(*expr);
	EXPECT_TRUE(filter.PermutationsDisabled());
	EXPECT_EQ(filter.BeginFilter().start_time.time_since_epoch().count(), 0);
	for (idx_t i = 0; i < 200; i++) {
		filter.EndFilter(filter.BeginFilter());
	}
	EXPECT_EQ(filter.permutation, (vector<idx_t>{0, 1}));
}

TEST(AdaptiveFilter, FirstBaselineWindowEndsWithATrialSwap) {
	auto expr = Conjunction(ExpressionType::CONJUNCTION_AND,
	                        List(Constant(Value::BOOLEAN(true)), Constant(Value::BOOLEAN(true))));
	AdaptiveFilter filter(*expr);
	for (idx_t i = 0; i < 24; i++) {
		filter.AdaptRuntimeStatistics(1.0);
		EXPECT_EQ(filter.permutation, (vector<idx_t>{0, 1})) << i;
	}
	// with two children every draw lands on the only pair, whose chance is 100
	filter.AdaptRuntimeStatistics(1.0);
	EXPECT_TRUE(filter.IsObserving());
	EXPECT_EQ(filter.permutation, (vector<idx_t>{1, 0}));
}

TEST(AdaptiveFilter, FasterTrialsStayAndOthersAreRevertedWithHalvingChances) {
	auto expr = Conjunction(ExpressionType::CONJUNCTION_AND,
	                        List(Constant(Value::BOOLEAN(true)), Constant(Value::BOOLEAN(true))));
	AdaptiveFilter filter(*expr);
	WarmUpAndBaseline(filter, 1.0);
	ASSERT_EQ(filter.permutation, (vector<idx_t>{1, 0}));
	// a trial as fast as its baseline is reverted, and the pair is tried less often
	for (idx_t i = 0; i < 10; i++) {
		filter.AdaptRuntimeStatistics(1.0);
	}
	EXPECT_FALSE(filter.IsObserving());
	EXPECT_EQ(filter.permutation, (vector<idx_t>{0, 1}));
	EXPECT_EQ(filter.SwapChances(), (vector<idx_t>{50}));

	// halving goes 50, 25, 12, 6, 3, 1 and never below 1, as far as the draws try the pair
	vector<idx_t> seen{50};
	for (idx_t window = 0; window < 2000 && seen.back() > 1; window++) {
		for (idx_t i = 0; i < 20; i++) {
			filter.AdaptRuntimeStatistics(1.0);
		}
		if (filter.IsObserving()) {
			for (idx_t i = 0; i < 10; i++) {
				filter.AdaptRuntimeStatistics(2.0);
			}
			seen.push_back(filter.SwapChances()[0]);
		}
	}
	EXPECT_EQ(seen, (vector<idx_t>{50, 25, 12, 6, 3, 1}));
	EXPECT_EQ(filter.permutation, (vector<idx_t>{0, 1}));
}

TEST(AdaptiveFilter, FasterTrialKeepsTheSwapAndRestoresTheChance) {
	auto expr = ThreeWayAnd();
	AdaptiveFilter filter(*expr);
	// make the draws try pairs until one trial is judged
	WarmUpAndBaseline(filter, 1.0);
	ASSERT_TRUE(filter.IsObserving());
	auto swapped = filter.permutation;
	for (idx_t i = 0; i < 10; i++) {
		filter.AdaptRuntimeStatistics(0.5);
	}
	EXPECT_EQ(filter.permutation, swapped);
	EXPECT_EQ(filter.SwapChances(), (vector<idx_t>{100, 100}));
}

TEST(AdaptiveFilter, SelectionEvaluatesChildrenInTheFiltersOrder) {
	auto db = OpenTestInstance();
	ClientContext context(db);
	auto first = std::make_shared<CallLog>();
	auto second = std::make_shared<CallLog>();
	auto expr = Conjunction(ExpressionType::CONJUNCTION_AND,
	                        List(Compare(ExpressionType::COMPARE_LESSTHAN, PlusOne(first, Ref(LogicalType::INTEGER, 0)),
	                                     Constant(Value::INTEGER(5))),
	                             Compare(ExpressionType::COMPARE_LESSTHAN,
	                                     PlusOne(second, Ref(LogicalType::INTEGER, 0)), Constant(Value::INTEGER(3)))));
	ExpressionExecutor executor(context, *expr);
	DataChunk input;
	vector<Value> values;
	for (int32_t i = 0; i < 10; i++) {
		values.push_back(Value::INTEGER(i));
	}
	FillChunk(input, {LogicalType::INTEGER}, {values}, Shape::FLAT);
	SelectionVector sel(10);
	EXPECT_EQ(executor.SelectExpression(input, sel), 2u);
	EXPECT_EQ(first->rows, 10u);
	EXPECT_EQ(second->rows, 4u);

	// the order the filter keeps is the order of evaluation, the result is the same
	auto &filter = *executor.GetStates()[0]->root_state->Cast<ConjunctionState>().adaptive_filter;
	filter.permutation = {1, 0};
	EXPECT_EQ(executor.SelectExpression(input, sel), 2u);
	EXPECT_EQ(second->rows, 14u);
	EXPECT_EQ(first->rows, 12u);
}

TEST(AdaptiveFilter, TableFiltersStartInHeuristicOrder) {
	TableFilterSet filters;
	// costs: column 0 IS NULL 5, column 1 INTEGER constant 1, column 2 IN list 1000,
	// column 3 VARCHAR constant 5, column 4 an AND of two DOUBLE constants 5 + 2 + 2
	filters.PushFilter(ColumnIndex(0), make_uniq<IsNullFilter>());
	filters.PushFilter(ColumnIndex(1), make_uniq<ConstantFilter>(ExpressionType::COMPARE_EQUAL, Value::INTEGER(1)));
	filters.PushFilter(ColumnIndex(2), make_uniq<InFilter>(vector<Value>{Value::INTEGER(1), Value::INTEGER(2)}));
	filters.PushFilter(ColumnIndex(3), make_uniq<ConstantFilter>(ExpressionType::COMPARE_EQUAL, Value("x")));
	auto conjunction = make_uniq<ConjunctionAndFilter>();
	conjunction->child_filters.push_back(
	    make_uniq<ConstantFilter>(ExpressionType::COMPARE_GREATERTHAN, Value::DOUBLE(1)));
	conjunction->child_filters.push_back(make_uniq<ConstantFilter>(ExpressionType::COMPARE_LESSTHAN, Value::DOUBLE(2)));
	filters.PushFilter(ColumnIndex(4), std::move(conjunction));
	EXPECT_EQ(ExpressionHeuristics::GetInitialOrder(filters), (vector<idx_t>{1, 0, 3, 4, 2}));
	AdaptiveFilter filter(filters);
	EXPECT_EQ(filter.permutation, (vector<idx_t>{1, 0, 3, 4, 2}));
	EXPECT_FALSE(filter.PermutationsDisabled());
	EXPECT_EQ(filter.SwapChances().size(), 4u);
}

} // namespace

} // namespace vellum
