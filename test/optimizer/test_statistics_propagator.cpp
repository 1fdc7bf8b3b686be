#include "../helpers/test_database.hpp"
#include "../planner/planner_test_helpers.hpp"

#include "vellum/function/table_function.hpp"
#include "vellum/optimizer/optimizer.hpp"
#include "vellum/optimizer/statistics_propagator.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"

#include <gtest/gtest.h>

// Statistics propagation over scans whose function reports column statistics: column 0 holds
// values in [10, 20], column 1 in [0, 100]; `with_nulls` says whether they may be NULL.

namespace vellum {

using namespace planner_test;

namespace {

bool with_nulls = false;

unique_ptr<BaseStatistics> RangeStatistics(ClientContext &context, const FunctionData *bind_data,
                                           column_t column_index) {
	auto stats = NumericStats::CreateEmpty(LogicalType::INTEGER);
	NumericStats::SetMin(stats, Value::INTEGER(column_index == 0 ? 10 : 0));
	NumericStats::SetMax(stats, Value::INTEGER(column_index == 0 ? 20 : 100));
	stats.Set(with_nulls ? StatsInfo::CAN_HAVE_NULL_AND_VALID_VALUES : StatsInfo::CANNOT_HAVE_NULL_VALUES);
	stats.Set(StatsInfo::CAN_HAVE_VALID_VALUES);
	return stats.ToUnique();
}

class StatisticsPropagatorTest : public ::testing::Test {
protected:
	StatisticsPropagatorTest()
	    : db(OpenTestInstance()), connection(*db), binder(Binder::CreateBinder(*connection.context)),
	      optimizer(*binder, *connection.context) {
		with_nulls = false;
	}

	static unique_ptr<LogicalGet> Scan() {
		TableFunction function("ranges", {}, nullptr, nullptr);
		function.statistics = RangeStatistics;
		function.filter_pushdown = true;
		auto get = make_uniq<LogicalGet>(0, function, nullptr,
		                                 vector<LogicalType> {LogicalType::INTEGER, LogicalType::INTEGER},
		                                 vector<std::string> {"i", "j"});
		get->AddColumnId(0);
		get->AddColumnId(1);
		return get;
	}

	unique_ptr<LogicalOperator> Propagate(unique_ptr<LogicalOperator> plan) {
		StatisticsPropagator propagator(optimizer, *plan);
		propagator.PropagateStatistics(plan);
		return plan;
	}

	static unique_ptr<LogicalOperator> FilterOver(vector<unique_ptr<Expression>> conditions,
	                                              unique_ptr<LogicalOperator> child) {
		auto filter = make_uniq<LogicalFilter>();
		filter->expressions = std::move(conditions);
		filter->AddChild(std::move(child));
		return std::move(filter);
	}

	shared_ptr<DatabaseInstance> db;
	Connection connection;
	shared_ptr<Binder> binder;
	Optimizer optimizer;
};

TEST_F(StatisticsPropagatorTest, TableFiltersDecidedByStatistics) {
	auto get = Scan();
	get->table_filters.PushFilter(ColumnIndex(0),
	                              make_uniq<ConstantFilter>(ExpressionType::COMPARE_GREATERTHAN, Value::INTEGER(5)));
	get->table_filters.PushFilter(ColumnIndex(1),
	                              make_uniq<ConstantFilter>(ExpressionType::COMPARE_LESSTHAN, Value::INTEGER(50)));
	auto plan = Propagate(std::move(get));
	auto &result = plan->Cast<LogicalGet>();
	// i > 5 always holds; j < 50 is undecided and stays
	EXPECT_EQ(result.table_filters.filters.count(0), 0u);
	EXPECT_EQ(result.table_filters.filters.count(1), 1u);

	with_nulls = true;
	get = Scan();
	get->table_filters.PushFilter(ColumnIndex(0),
	                              make_uniq<ConstantFilter>(ExpressionType::COMPARE_GREATERTHAN, Value::INTEGER(5)));
	plan = Propagate(std::move(get));
	// with NULLs the filter still removes rows
	EXPECT_EQ(plan->Cast<LogicalGet>().table_filters.filters.count(0), 1u);
}

TEST_F(StatisticsPropagatorTest, AFalseTableFilterEmptiesTheScan) {
	auto get = Scan();
	get->table_filters.PushFilter(ColumnIndex(0),
	                              make_uniq<ConstantFilter>(ExpressionType::COMPARE_GREATERTHAN, Value::INTEGER(30)));
	auto plan = Propagate(std::move(get));
	EXPECT_EQ(plan->type, LogicalOperatorType::LOGICAL_EMPTY_RESULT);
}

TEST_F(StatisticsPropagatorTest, FilterConditionsNarrowEachOther) {
	// i = 15 narrows i to [15, 15]: i > 17 can then never hold
	vector<unique_ptr<Expression>> conditions;
	conditions.push_back(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(15)));
	conditions.push_back(Compare(ExpressionType::COMPARE_GREATERTHAN, ColumnRef(0, 0), Int(17)));
	auto plan = Propagate(FilterOver(std::move(conditions), Scan()));
	EXPECT_EQ(plan->type, LogicalOperatorType::LOGICAL_EMPTY_RESULT);

	// the same pair joined by AND in one condition is not decided
	conditions.clear();
	conditions.push_back(And(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(15)),
	                         Compare(ExpressionType::COMPARE_GREATERTHAN, ColumnRef(0, 0), Int(17))));
	plan = Propagate(FilterOver(std::move(conditions), Scan()));
	EXPECT_EQ(plan->type, LogicalOperatorType::LOGICAL_FILTER);
}

TEST_F(StatisticsPropagatorTest, ComparisonsFoldToConstantsOrConstantOrNull) {
	// i < 100 always holds without NULLs: the filter disappears
	vector<unique_ptr<Expression>> conditions;
	conditions.push_back(Compare(ExpressionType::COMPARE_LESSTHAN, ColumnRef(0, 0), Int(100)));
	auto plan = Propagate(FilterOver(std::move(conditions), Scan()));
	EXPECT_EQ(plan->type, LogicalOperatorType::LOGICAL_GET);

	// i < 20 is not decided: the maximum 20 is not below 20
	conditions.clear();
	conditions.push_back(Compare(ExpressionType::COMPARE_LESSTHAN, ColumnRef(0, 0), Int(20)));
	plan = Propagate(FilterOver(std::move(conditions), Scan()));
	ASSERT_EQ(plan->type, LogicalOperatorType::LOGICAL_FILTER);
	EXPECT_EQ(plan->expressions[0]->ToString(), "(#[0.0] < 20)");

	// with NULLs a comparison that holds for every value yields the value or NULL
	with_nulls = true;
	conditions.clear();
	conditions.push_back(Compare(ExpressionType::COMPARE_LESSTHAN, ColumnRef(0, 0), Int(100)));
	plan = Propagate(FilterOver(std::move(conditions), Scan()));
	ASSERT_EQ(plan->type, LogicalOperatorType::LOGICAL_FILTER);
	EXPECT_EQ(plan->expressions[0]->GetExpressionClass(), ExpressionClass::BOUND_FUNCTION);
	// and one that never holds empties the filter
	conditions.clear();
	conditions.push_back(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(5)));
	plan = Propagate(FilterOver(std::move(conditions), Scan()));
	EXPECT_EQ(plan->type, LogicalOperatorType::LOGICAL_EMPTY_RESULT);
}

TEST_F(StatisticsPropagatorTest, ComparisonDecisions) {
	auto Range = [](int32_t min, int32_t max, bool nulls) {
		auto stats = NumericStats::CreateEmpty(LogicalType::INTEGER);
		NumericStats::SetMin(stats, Value::INTEGER(min));
		NumericStats::SetMax(stats, Value::INTEGER(max));
		stats.Set(nulls ? StatsInfo::CAN_HAVE_NULL_AND_VALID_VALUES : StatsInfo::CANNOT_HAVE_NULL_VALUES);
		stats.Set(StatsInfo::CAN_HAVE_VALID_VALUES);
		return stats;
	};
	auto left = Range(0, 50, false);
	auto hundred = Range(100, 100, false);
	auto fifty = Range(50, 50, false);
	EXPECT_EQ(StatisticsPropagator::PropagateComparison(left, hundred, ExpressionType::COMPARE_LESSTHAN),
	          FilterPropagateResult::FILTER_ALWAYS_TRUE);
	EXPECT_EQ(StatisticsPropagator::PropagateComparison(left, fifty, ExpressionType::COMPARE_LESSTHANOREQUALTO),
	          FilterPropagateResult::FILTER_ALWAYS_TRUE);
	EXPECT_EQ(StatisticsPropagator::PropagateComparison(left, fifty, ExpressionType::COMPARE_LESSTHAN),
	          FilterPropagateResult::NO_PRUNING_POSSIBLE);
	EXPECT_EQ(StatisticsPropagator::PropagateComparison(left, hundred, ExpressionType::COMPARE_EQUAL),
	          FilterPropagateResult::FILTER_ALWAYS_FALSE);
	auto nullable = Range(0, 50, true);
	EXPECT_EQ(StatisticsPropagator::PropagateComparison(nullable, hundred, ExpressionType::COMPARE_EQUAL),
	          FilterPropagateResult::FILTER_FALSE_OR_NULL);
	EXPECT_EQ(StatisticsPropagator::PropagateComparison(left, hundred, ExpressionType::COMPARE_NOTEQUAL),
	          FilterPropagateResult::NO_PRUNING_POSSIBLE);

	// casts keep bounds only when they fit the target
	auto wide = NumericStats::CreateEmpty(LogicalType::BIGINT);
	NumericStats::SetMin(wide, Value::BIGINT(1));
	NumericStats::SetMax(wide, Value::BIGINT(1000));
	EXPECT_FALSE(StatisticsPropagator::TryPropagateCast(wide, LogicalType::BIGINT, LogicalType::TINYINT));
	auto as_double = StatisticsPropagator::TryPropagateCast(wide, LogicalType::BIGINT, LogicalType::DOUBLE);
	ASSERT_TRUE(as_double);
	EXPECT_EQ(NumericStats::Max(*as_double), Value::DOUBLE(1000));
}

} // namespace
} // namespace vellum
