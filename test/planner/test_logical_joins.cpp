#include "planner_test_helpers.hpp"

#include "vellum/planner/join_condition.hpp"
#include "vellum/planner/logical_operator_visitor.hpp"
#include "vellum/planner/operator/logical_any_join.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

unique_ptr<LogicalComparisonJoin> JoinOfTwoLeaves(JoinType join_type) {
	auto join = make_uniq<LogicalComparisonJoin>(join_type);
	join->AddChild(make_uniq<TestLeaf>(1, vector<LogicalType>{LogicalType::INTEGER, LogicalType::VARCHAR}));
	join->AddChild(make_uniq<TestLeaf>(2, vector<LogicalType>{LogicalType::BIGINT, LogicalType::DOUBLE}));
	return join;
}

TEST(LogicalJoin, OutputFollowsTheJoinTypeAndProjectionMaps) {
	struct JoinCase {
		JoinType join_type;
		vector<idx_t> left_map;
		vector<idx_t> right_map;
		vector<ColumnBinding> bindings;
		vector<LogicalType> types;
	};
	const JoinCase cases[] = {
	    {JoinType::INNER,
	     {},
	     {},
	     {{1, 0}, {1, 1}, {2, 0}, {2, 1}},
	     {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::BIGINT, LogicalType::DOUBLE}},
	    {JoinType::LEFT,
	     {1, 0},
	     {},
	     {{1, 1}, {1, 0}, {2, 0}, {2, 1}},
	     {LogicalType::VARCHAR, LogicalType::INTEGER, LogicalType::BIGINT, LogicalType::DOUBLE}},
	    {JoinType::SEMI, {}, {}, {{1, 0}, {1, 1}}, {LogicalType::INTEGER, LogicalType::VARCHAR}},
	    {JoinType::MARK,
	     {},
	     {},
	     {{1, 0}, {1, 1}, {7, 0}},
	     {LogicalType::INTEGER, LogicalType::VARCHAR, LogicalType::BOOLEAN}},
	    {JoinType::RIGHT_SEMI, {}, {1}, {{2, 1}}, {LogicalType::DOUBLE}},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(EnumUtil::ToChars<JoinType>(entry.join_type));
		auto join = JoinOfTwoLeaves(entry.join_type);
		join->mark_index = 7;
		join->left_projection_map = entry.left_map;
		join->right_projection_map = entry.right_map;
		join->ResolveOperatorTypes();
		EXPECT_EQ(join->GetColumnBindings(), entry.bindings);
		EXPECT_EQ(join->types, entry.types);
		EXPECT_EQ(join->HasProjectionMap(), !entry.left_map.empty() || !entry.right_map.empty());
	}
}

TEST(LogicalJoin, ComparisonJoinsReportEqualitiesAndConditions) {
	auto join = JoinOfTwoLeaves(JoinType::INNER);
	join->conditions.emplace_back(ColumnRef(1, 0), ColumnRef(2, 0), ExpressionType::COMPARE_EQUAL);
	join->conditions.emplace_back(ColumnRef(1, 0), ColumnRef(2, 0), ExpressionType::COMPARE_LESSTHAN);
	join->conditions.emplace_back(ColumnRef(1, 0), ColumnRef(2, 0), ExpressionType::COMPARE_GREATERTHANOREQUALTO);
	idx_t range_count = 1;
	EXPECT_TRUE(join->HasEquality(range_count));
	EXPECT_EQ(range_count, 3u);
	auto params = join->ParamsToString();
	EXPECT_EQ(params["Join Type"], "INNER");
	EXPECT_EQ(params["Conditions"], "(#[1.0] = #[2.0])\n(#[1.0] < #[2.0])\n(#[1.0] >= #[2.0])");

	auto unequal = JoinOfTwoLeaves(JoinType::INNER);
	unequal->conditions.emplace_back(ColumnRef(1, 0), ColumnRef(2, 0), ExpressionType::COMPARE_NOTEQUAL);
	range_count = 0;
	EXPECT_FALSE(unequal->HasEquality(range_count));
	EXPECT_EQ(range_count, 0u);
	unequal->predicate = Int(1);
	unequal->conditions.clear();
	EXPECT_EQ(unequal->ParamsToString()["Conditions"], "1");
	unequal->conditions.emplace_back(ColumnRef(1, 0), ColumnRef(2, 0), ExpressionType::COMPARE_IN);
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { unequal->HasEquality(range_count); }),
	          "Unimplemented comparison join");
}

TEST(LogicalJoin, ConditionsBecomeOneExpression) {
	EXPECT_EQ(JoinCondition::CreateExpression(vector<JoinCondition>()), nullptr);
	vector<JoinCondition> one;
	one.emplace_back(ColumnRef(1, 0), ColumnRef(2, 0), ExpressionType::COMPARE_EQUAL);
	EXPECT_EQ(JoinCondition::CreateExpression(std::move(one))->ToString(), "(#[1.0] = #[2.0])");
	vector<JoinCondition> three;
	three.emplace_back(ColumnRef(1, 0), Int(1), ExpressionType::COMPARE_EQUAL);
	three.emplace_back(ColumnRef(1, 0), Int(2), ExpressionType::COMPARE_EQUAL);
	three.emplace_back(ColumnRef(1, 0), Int(3), ExpressionType::COMPARE_EQUAL);
	// the last condition first: AND(c3, AND(c2, c1))
	EXPECT_EQ(JoinCondition::CreateExpression(std::move(three))->ToString(),
	          "((#[1.0] = 3) AND ((#[1.0] = 2) AND (#[1.0] = 1)))");
}

TEST(LogicalJoin, VisitorsSeeEveryExpressionSlot) {
	auto join = JoinOfTwoLeaves(JoinType::INNER);
	join->duplicate_eliminated_columns.push_back(ColumnRef(1, 1));
	join->conditions.emplace_back(ColumnRef(1, 0), ColumnRef(2, 0), ExpressionType::COMPARE_EQUAL);
	join->predicate = Int(5);
	vector<std::string> seen;
	LogicalOperatorVisitor::EnumerateExpressions(
	    *join, [&](unique_ptr<Expression> *slot) { seen.push_back((*slot)->ToString()); });
	EXPECT_EQ(seen, (vector<std::string>{"#[1.1]", "#[1.0]", "#[2.0]", "5"}));

	LogicalAnyJoin any(JoinType::INNER);
	any.condition = Int(3);
	seen.clear();
	LogicalOperatorVisitor::EnumerateExpressions(
	    any, [&](unique_ptr<Expression> *slot) { seen.push_back((*slot)->ToString()); });
	EXPECT_EQ(seen, (vector<std::string>{"3"}));
	EXPECT_EQ(any.ParamsToString()["Condition"], "3");
}

} // namespace

} // namespace vellum
