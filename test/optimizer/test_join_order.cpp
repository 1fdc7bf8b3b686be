#include "../helpers/test_database.hpp"
#include "../planner/planner_test_helpers.hpp"

#include "vellum/optimizer/join_order/join_order_optimizer.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_cross_product.hpp"
#include "vellum/planner/operator/logical_expression_get.hpp"
#include "vellum/planner/operator/logical_filter.hpp"

#include <gtest/gtest.h>

#include <algorithm>

// Join orders chosen for leaves of known sizes: each leaf is one relation with one INTEGER column
// whose distinct count falls back to its row count.

namespace vellum {

using namespace planner_test;

namespace {

class JoinOrderTest : public ::testing::Test {
protected:
	JoinOrderTest() : db(OpenTestInstance()), connection(*db) {}

	//! Leaf i: a VALUES list with table index i, one column, the given number of rows.
	static unique_ptr<LogicalOperator> Leaf(idx_t index, idx_t rows) {
		vector<vector<unique_ptr<Expression>>> values;
		for (idx_t row = 0; row < rows; row++) {
			vector<unique_ptr<Expression>> value;
			value.push_back(Int(static_cast<int32_t>(row)));
			values.push_back(std::move(value));
		}
		return make_uniq<LogicalExpressionGet>(index, vector<LogicalType> {LogicalType::INTEGER}, std::move(values));
	}

	//! The leaves' table indexes, left to right.
	static void Leaves(LogicalOperator &op, vector<idx_t> &result) {
		if (op.type == LogicalOperatorType::LOGICAL_EXPRESSION_GET) {
			result.push_back(op.Cast<LogicalExpressionGet>().table_index);
		}
		for (auto &child : op.children) {
			Leaves(*child, result);
		}
	}

	//! A filter with the given conditions over the cross product of the leaves, in leaf order.
	static unique_ptr<LogicalOperator> CrossWithFilter(const vector<idx_t> &rows,
	                                                   vector<unique_ptr<Expression>> conditions) {
		unique_ptr<LogicalOperator> tree = Leaf(0, rows[0]);
		for (idx_t i = 1; i < rows.size(); i++) {
			tree = make_uniq<LogicalCrossProduct>(std::move(tree), Leaf(i, rows[i]));
		}
		auto filter = make_uniq<LogicalFilter>();
		filter->expressions = std::move(conditions);
		filter->children.push_back(std::move(tree));
		return std::move(filter);
	}

	static unique_ptr<Expression> Equal(idx_t left, idx_t right) {
		return Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(left, 0), ColumnRef(right, 0));
	}

	//! "(T1 J T2)" for a join, "(T1 x T2)" for a cross product, with the leaves' table indexes.
	static std::string Shape(LogicalOperator &op) {
		switch (op.type) {
		case LogicalOperatorType::LOGICAL_EXPRESSION_GET:
			return "T" + std::to_string(op.Cast<LogicalExpressionGet>().table_index);
		case LogicalOperatorType::LOGICAL_COMPARISON_JOIN:
			return "(" + Shape(*op.children[0]) + " J " + Shape(*op.children[1]) + ")";
		case LogicalOperatorType::LOGICAL_CROSS_PRODUCT:
			return "(" + Shape(*op.children[0]) + " x " + Shape(*op.children[1]) + ")";
		default:
			return op.GetName() + "[" + Shape(*op.children[0]) + "]";
		}
	}

	unique_ptr<LogicalOperator> Optimize(unique_ptr<LogicalOperator> plan) {
		JoinOrderOptimizer optimizer(*connection.context);
		return optimizer.Optimize(std::move(plan));
	}

	shared_ptr<DatabaseInstance> db;
	Connection connection;
};

TEST_F(JoinOrderTest, SmallIntermediateResultsFirst) {
	// T0 (1000 rows) = T1 (10) = T2 (100): T1 with T2 first is cheapest
	vector<unique_ptr<Expression>> conditions;
	conditions.push_back(Equal(0, 1));
	conditions.push_back(Equal(1, 2));
	auto plan = Optimize(CrossWithFilter({1000, 10, 100}, std::move(conditions)));
	auto shape = Shape(*plan);
	EXPECT_TRUE(shape == "FILTER[(T0 J (T1 J T2))]" || shape == "FILTER[((T1 J T2) J T0)]" ||
	            shape == "FILTER[((T2 J T1) J T0)]" || shape == "FILTER[(T0 J (T2 J T1))]")
	    << shape;
	// the rebuilt joins carry their estimates: 10 * 100 / 10 and then 1000 * 10 * 100 / (10 * 10)
	auto &top = *plan->children[0];
	EXPECT_EQ(top.estimated_cardinality, 10000u);
	auto &inner = top.children[0]->type == LogicalOperatorType::LOGICAL_COMPARISON_JOIN ? *top.children[0]
	                                                                                     : *top.children[1];
	EXPECT_EQ(inner.estimated_cardinality, 100u);
	// every condition became a join condition
	EXPECT_TRUE(plan->expressions.empty());
	EXPECT_EQ(top.Cast<LogicalComparisonJoin>().conditions.size(), 1u);
	EXPECT_EQ(inner.Cast<LogicalComparisonJoin>().conditions.size(), 1u);
}

TEST_F(JoinOrderTest, UnconnectedRelationsJoinByCrossProduct) {
	vector<unique_ptr<Expression>> conditions;
	conditions.push_back(Equal(0, 1));
	auto plan = Optimize(CrossWithFilter({10, 10, 5}, std::move(conditions)));
	auto shape = Shape(*plan);
	// T2 has no condition: it is crossed with the join of the others or with one of them
	EXPECT_NE(shape.find(" x "), std::string::npos) << shape;
	EXPECT_NE(shape.find(" J "), std::string::npos) << shape;
	vector<idx_t> leaves;
	Leaves(*plan, leaves);
	EXPECT_EQ(leaves.size(), 3u) << shape;
}

TEST_F(JoinOrderTest, ManyRelationsArePlannedGreedily) {
	// a chain of 15 relations: beyond the exact enumeration, still one join per condition
	vector<idx_t> rows;
	vector<unique_ptr<Expression>> conditions;
	for (idx_t i = 0; i < 15; i++) {
		rows.push_back(10 + i * 7);
		if (i > 0) {
			conditions.push_back(Equal(i - 1, i));
		}
	}
	auto plan = Optimize(CrossWithFilter(rows, std::move(conditions)));
	auto shape = Shape(*plan);
	EXPECT_EQ(shape.find(" x "), std::string::npos) << shape;
	vector<idx_t> leaves;
	Leaves(*plan, leaves);
	std::sort(leaves.begin(), leaves.end());
	ASSERT_EQ(leaves.size(), 15u) << shape;
	for (idx_t i = 0; i < 15; i++) {
		EXPECT_EQ(leaves[i], i);
	}
	EXPECT_TRUE(plan->expressions.empty());
}

TEST_F(JoinOrderTest, ASingleRelationKeepsItsPlan) {
	auto filter = make_uniq<LogicalFilter>();
	filter->expressions.push_back(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(1)));
	filter->children.push_back(Leaf(0, 42));
	auto plan = Optimize(std::move(filter));
	EXPECT_EQ(Shape(*plan), "FILTER[T0]");
	EXPECT_EQ(plan->expressions.size(), 1u);
	// the root carries the relation's estimate
	EXPECT_EQ(plan->estimated_cardinality, 42u);
}

TEST_F(JoinOrderTest, MissingContextStatisticsAreInternalErrors) {
	JoinOrderOptimizer optimizer(*connection.context);
	EXPECT_THROW(optimizer.GetDelimScanStats(), InternalException);
	try {
		optimizer.GetMaterializedCTEStats(7);
		FAIL();
	} catch (InternalException &error) {
		EXPECT_NE(std::string(error.what()).find("Unable to find materialized CTE stats with index 7"),
		          std::string::npos);
	}
	RelationStats first;
	first.cardinality = 3;
	RelationStats second;
	second.cardinality = 9;
	optimizer.AddMaterializedCTEStats(7, std::move(first));
	optimizer.AddMaterializedCTEStats(7, std::move(second));
	EXPECT_EQ(optimizer.GetMaterializedCTEStats(7).cardinality, 3u);
}

} // namespace
} // namespace vellum
