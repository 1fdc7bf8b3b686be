#include "../helpers/test_database.hpp"
#include "../planner/planner_test_helpers.hpp"

#include "vellum/optimizer/filter_pushdown.hpp"
#include "vellum/optimizer/optimizer.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/expression/bound_window_expression.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_distinct.hpp"
#include "vellum/planner/operator/logical_expression_get.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_set_operation.hpp"
#include "vellum/planner/operator/logical_unnest.hpp"
#include "vellum/planner/operator/logical_window.hpp"

#include <gtest/gtest.h>

// Filter pushdown rules over hand-built plans, for operators that SQL cannot plan yet.

namespace vellum {

using namespace planner_test;

namespace {

class FilterPushdownTest : public ::testing::Test {
protected:
	FilterPushdownTest()
	    : db(OpenTestInstance()), connection(*db), binder(Binder::CreateBinder(*connection.context)),
	      optimizer(*binder, *connection.context) {}

	//! A VALUES list of one INTEGER column with the rows 1 ... rows.
	static unique_ptr<LogicalOperator> Values(idx_t table_index, idx_t rows) {
		vector<vector<unique_ptr<Expression>>> values;
		for (idx_t row = 0; row < rows; row++) {
			vector<unique_ptr<Expression>> value;
			value.push_back(Int(static_cast<int32_t>(row + 1)));
			values.push_back(std::move(value));
		}
		return make_uniq<LogicalExpressionGet>(table_index, vector<LogicalType> {LogicalType::INTEGER},
		                                       std::move(values));
	}

	//! A projection with table index `table_index` of one expression over a VALUES list.
	static unique_ptr<LogicalOperator> ProjectionOf(idx_t table_index, unique_ptr<Expression> expr,
	                                                idx_t values_index) {
		vector<unique_ptr<Expression>> list;
		list.push_back(std::move(expr));
		auto projection = make_uniq<LogicalProjection>(table_index, std::move(list));
		projection->AddChild(Values(values_index, 3));
		return std::move(projection);
	}

	static unique_ptr<LogicalOperator> FilterOver(unique_ptr<Expression> condition, unique_ptr<LogicalOperator> child) {
		auto filter = make_uniq<LogicalFilter>(std::move(condition));
		filter->AddChild(std::move(child));
		return std::move(filter);
	}

	unique_ptr<LogicalOperator> Pushdown(unique_ptr<LogicalOperator> plan) {
		FilterPushdown pushdown(optimizer);
		return pushdown.Rewrite(std::move(plan));
	}

	shared_ptr<DatabaseInstance> db;
	Connection connection;
	shared_ptr<Binder> binder;
	Optimizer optimizer;
};

TEST_F(FilterPushdownTest, SetOperationFiltersReachBothInputs) {
	auto setop = make_uniq<LogicalSetOperation>(10, 1, ProjectionOf(1, ColumnRef(0, 0), 0),
	                                            ProjectionOf(2, ColumnRef(3, 0), 3),
	                                            LogicalOperatorType::LOGICAL_UNION, true);
	auto plan = Pushdown(FilterOver(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(10, 0), Int(2)), std::move(setop)));
	ASSERT_EQ(plan->type, LogicalOperatorType::LOGICAL_UNION);
	for (idx_t i = 0; i < 2; i++) {
		auto &projection = *plan->children[i];
		ASSERT_EQ(projection.type, LogicalOperatorType::LOGICAL_PROJECTION);
		ASSERT_EQ(projection.children[0]->type, LogicalOperatorType::LOGICAL_FILTER);
		// rebound to each input's own column
		EXPECT_EQ(projection.children[0]->expressions[0]->ToString(),
		          i == 0 ? "(#[0.0] = 2)" : "(#[3.0] = 2)");
	}
}

TEST_F(FilterPushdownTest, EmptySetOperationInputsFoldAway) {
	struct Case {
		LogicalOperatorType type;
		bool all;
		//! the left input is empty after pushdown, otherwise the right one
		bool left_empty;
		LogicalOperatorType result;
	};
	vector<Case> cases = {
	    {LogicalOperatorType::LOGICAL_UNION, true, true, LogicalOperatorType::LOGICAL_PROJECTION},
	    {LogicalOperatorType::LOGICAL_UNION, false, true, LogicalOperatorType::LOGICAL_UNION},
	    {LogicalOperatorType::LOGICAL_EXCEPT, true, true, LogicalOperatorType::LOGICAL_EMPTY_RESULT},
	    {LogicalOperatorType::LOGICAL_EXCEPT, true, false, LogicalOperatorType::LOGICAL_PROJECTION},
	    {LogicalOperatorType::LOGICAL_INTERSECT, true, false, LogicalOperatorType::LOGICAL_EMPTY_RESULT},
	};
	for (auto &c : cases) {
		// the input that projects the constant 5 cannot pass x = 1
		auto constant_side = ProjectionOf(1, Int(5), 0);
		auto column_side = ProjectionOf(2, ColumnRef(3, 0), 3);
		auto setop = c.left_empty ? make_uniq<LogicalSetOperation>(10, 1, std::move(constant_side),
		                                                           std::move(column_side), c.type, c.all)
		                          : make_uniq<LogicalSetOperation>(10, 1, std::move(column_side),
		                                                           std::move(constant_side), c.type, c.all);
		auto plan =
		    Pushdown(FilterOver(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(10, 0), Int(1)), std::move(setop)));
		EXPECT_EQ(plan->type, c.result) << LogicalOperatorToString(c.type) << " all " << c.all;
		if (plan->type == LogicalOperatorType::LOGICAL_PROJECTION) {
			// the input that stands in for the set operation answers to its table index
			EXPECT_EQ(plan->Cast<LogicalProjection>().table_index, 10u);
		}
	}
}

TEST_F(FilterPushdownTest, SemiAndAntiJoinsWithAnEmptyRightSide) {
	for (auto join_type : {JoinType::SEMI, JoinType::ANTI}) {
		auto join = make_uniq<LogicalComparisonJoin>(join_type);
		join->AddChild(Values(0, 3));
		join->AddChild(FilterOver(make_uniq<BoundConstantExpression>(Value::BOOLEAN(false)), Values(1, 3)));
		JoinCondition condition;
		condition.left = ColumnRef(0, 0);
		condition.right = ColumnRef(1, 0);
		condition.comparison = ExpressionType::COMPARE_EQUAL;
		join->conditions.push_back(std::move(condition));
		auto plan = Pushdown(std::move(join));
		// nothing to match: an anti join keeps every left row, a semi join none
		EXPECT_EQ(plan->type, join_type == JoinType::ANTI ? LogicalOperatorType::LOGICAL_EXPRESSION_GET
		                                                  : LogicalOperatorType::LOGICAL_EMPTY_RESULT);
	}
}

//! A window over a VALUES list of two columns (table 0) with one row_number() per partition list.
static unique_ptr<LogicalOperator> WindowOver(const vector<vector<idx_t>> &partitions) {
	auto window = make_uniq<LogicalWindow>(20);
	for (auto &columns : partitions) {
		auto expr = make_uniq<BoundWindowExpression>(ExpressionType::WINDOW_ROW_NUMBER, LogicalType::BIGINT, nullptr,
		                                             nullptr);
		for (auto column : columns) {
			expr->partitions.push_back(ColumnRef(0, column));
		}
		window->expressions.push_back(std::move(expr));
	}
	vector<vector<unique_ptr<Expression>>> values;
	vector<unique_ptr<Expression>> row;
	row.push_back(Int(1));
	row.push_back(Int(2));
	values.push_back(std::move(row));
	window->AddChild(make_uniq<LogicalExpressionGet>(
	    0, vector<LogicalType> {LogicalType::INTEGER, LogicalType::INTEGER}, std::move(values)));
	return std::move(window);
}

TEST_F(FilterPushdownTest, WindowsPassFiltersOnColumnsEveryFunctionPartitionsBy) {
	struct Case {
		vector<vector<idx_t>> partitions;
		//! the column the filter reads: 0 or 1 of the input, 2 the window result
		idx_t column;
		bool passes;
	};
	vector<Case> cases = {
	    {{{0}}, 0, true},         {{{0}}, 1, false},   {{{0}}, 2, false},
	    {{{0}, {1}}, 0, false},   {{{0, 1}, {0}}, 0, true}, {{{}}, 0, false},
	};
	for (auto &c : cases) {
		auto column = c.column < 2 ? ColumnRef(0, c.column) : ColumnRef(20, 0, LogicalType::BIGINT);
		auto constant = c.column < 2 ? Int(1) : make_uniq<BoundConstantExpression>(Value::BIGINT(1));
		auto plan = Pushdown(FilterOver(Compare(ExpressionType::COMPARE_EQUAL, std::move(column), std::move(constant)),
		                                WindowOver(c.partitions)));
		auto passed = plan->type == LogicalOperatorType::LOGICAL_WINDOW;
		EXPECT_EQ(passed, c.passes) << "column " << c.column << " over " << c.partitions.size() << " functions";
		if (passed) {
			EXPECT_EQ(plan->children[0]->type, LogicalOperatorType::LOGICAL_FILTER);
		}
	}
}

TEST_F(FilterPushdownTest, UnnestKeepsFiltersOnItsOwnColumns) {
	auto unnest = make_uniq<LogicalUnnest>(30);
	unnest->AddChild(Values(0, 3));
	vector<unique_ptr<Expression>> conditions;
	auto filter = make_uniq<LogicalFilter>();
	filter->expressions.push_back(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(1)));
	filter->expressions.push_back(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(30, 0), Int(2)));
	filter->AddChild(std::move(unnest));
	auto plan = Pushdown(std::move(filter));
	ASSERT_EQ(plan->type, LogicalOperatorType::LOGICAL_FILTER);
	ASSERT_EQ(plan->expressions.size(), 1u);
	EXPECT_EQ(plan->expressions[0]->ToString(), "(#[30.0] = 2)");
	ASSERT_EQ(plan->children[0]->type, LogicalOperatorType::LOGICAL_UNNEST);
	EXPECT_EQ(plan->children[0]->children[0]->type, LogicalOperatorType::LOGICAL_FILTER);
}

TEST_F(FilterPushdownTest, DistinctPassesFiltersUnlessOrdered) {
	auto distinct = make_uniq<LogicalDistinct>(DistinctType::DISTINCT);
	distinct->AddChild(Values(0, 3));
	auto plan = Pushdown(FilterOver(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(1)), std::move(distinct)));
	ASSERT_EQ(plan->type, LogicalOperatorType::LOGICAL_DISTINCT);
	EXPECT_EQ(plan->children[0]->type, LogicalOperatorType::LOGICAL_FILTER);

	distinct = make_uniq<LogicalDistinct>(DistinctType::DISTINCT_ON);
	distinct->order_by = make_uniq<BoundOrderModifier>();
	distinct->AddChild(Values(0, 3));
	plan = Pushdown(FilterOver(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(1)), std::move(distinct)));
	EXPECT_EQ(plan->type, LogicalOperatorType::LOGICAL_FILTER);
}

TEST_F(FilterPushdownTest, SetOperationsWithDifferentWidthsAreInternalErrors) {
	auto left = ProjectionOf(1, ColumnRef(0, 0), 0);
	vector<unique_ptr<Expression>> two;
	two.push_back(ColumnRef(3, 0));
	two.push_back(ColumnRef(3, 0));
	auto right = make_uniq<LogicalProjection>(2, std::move(two));
	right->AddChild(Values(3, 1));
	auto setop = make_uniq<LogicalSetOperation>(10, 1, std::move(left), std::move(right),
	                                            LogicalOperatorType::LOGICAL_UNION, true);
	try {
		Pushdown(std::move(setop));
		FAIL();
	} catch (InternalException &error) {
		EXPECT_NE(std::string(error.what()).find("Filter pushdown - set operation LHS and RHS have incompatible counts"),
		          std::string::npos);
	}
}

} // namespace
} // namespace vellum
