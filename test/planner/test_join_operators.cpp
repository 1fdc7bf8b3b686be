#include "planner_test_helpers.hpp"

#include "vellum/main/client_context.hpp"
#include "vellum/planner/join_condition.hpp"
#include "vellum/planner/join_side.hpp"
#include "vellum/planner/operator/logical_any_join.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_cross_product.hpp"
#include "vellum/planner/operator/logical_delim_get.hpp"
#include "vellum/planner/operator/logical_dependent_join.hpp"
#include "vellum/planner/operator/logical_dummy_scan.hpp"
#include "vellum/planner/operator/logical_empty_result.hpp"
#include "vellum/planner/operator/logical_positional_join.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

#include "../catalog/catalog_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

class JoinOperatorTest : public ::testing::Test {
protected:
	JoinOperatorTest() : context(database.db) {}

	TestDatabase database;
	ClientContext context;
};

//! A leaf that is not a dummy scan: a delim get of `count` INTEGER columns.
unique_ptr<LogicalOperator> Source(idx_t table_index, idx_t count = 2) {
	return make_uniq<LogicalDelimGet>(table_index, vector<LogicalType>(count, LogicalType::INTEGER));
}

std::string Bindings(LogicalOperator &op) {
	return LogicalOperator::ColumnBindingsToString(op.GetColumnBindings());
}

JoinCondition Condition(ExpressionType comparison) {
	return JoinCondition(ColumnRef(1, 0), ColumnRef(2, 0), comparison);
}

} // namespace

TEST_F(JoinOperatorTest, JoinTypesDecideTheOutputColumns) {
	struct Case {
		JoinType type;
		vector<idx_t> left_map;
		vector<idx_t> right_map;
		const char *bindings;
		idx_t column_count;
	};
	vector<Case> cases = {
	    {JoinType::INNER, {}, {}, "{#[1.0], #[1.1], #[2.0], #[2.1]}", 4},
	    {JoinType::LEFT, {1, 0}, {}, "{#[1.1], #[1.0], #[2.0], #[2.1]}", 4},
	    {JoinType::SEMI, {}, {}, "{#[1.0], #[1.1]}", 2},
	    {JoinType::ANTI, {}, {}, "{#[1.0], #[1.1]}", 2},
	    {JoinType::MARK, {}, {}, "{#[1.0], #[1.1], #[7.0]}", 3},
	    {JoinType::RIGHT_SEMI, {}, {1}, "{#[2.1]}", 1},
	    {JoinType::SINGLE, {}, {0}, "{#[1.0], #[1.1], #[2.0]}", 3},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(EnumUtil::ToChars<JoinType>(c.type));
		LogicalComparisonJoin join(c.type);
		join.mark_index = 7;
		join.left_projection_map = c.left_map;
		join.right_projection_map = c.right_map;
		join.AddChild(Source(1));
		join.AddChild(Source(2));
		join.ResolveOperatorTypes();
		EXPECT_EQ(Bindings(join), c.bindings);
		EXPECT_EQ(join.types.size(), c.column_count);
		EXPECT_EQ(join.HasProjectionMap(), !c.left_map.empty() || !c.right_map.empty());
	}
	LogicalComparisonJoin mark(JoinType::MARK);
	mark.AddChild(Source(1));
	mark.AddChild(Source(2));
	mark.ResolveOperatorTypes();
	EXPECT_EQ(mark.types.back(), LogicalType::BOOLEAN);

	// a SEMI join never reads its right input's columns
	LogicalComparisonJoin semi(JoinType::SEMI);
	semi.AddChild(Source(1));
	EXPECT_EQ(Bindings(semi), "{#[1.0], #[1.1]}");
}

TEST_F(JoinOperatorTest, ConditionsPrintAndCountEqualities) {
	LogicalComparisonJoin join(JoinType::INNER);
	join.conditions.push_back(Condition(ExpressionType::COMPARE_EQUAL));
	join.conditions.push_back(Condition(ExpressionType::COMPARE_LESSTHAN));
	join.conditions.push_back(Condition(ExpressionType::COMPARE_GREATERTHANOREQUALTO));
	idx_t range_count = 1;
	EXPECT_TRUE(join.HasEquality(range_count));
	EXPECT_EQ(range_count, 3u);
	auto params = join.ParamsToString();
	EXPECT_EQ(params.find("Join Type")->second, "INNER");
	EXPECT_EQ(params.find("Conditions")->second, "(#[1.0] = #[2.0])\n(#[1.0] < #[2.0])\n(#[1.0] >= #[2.0])");
	join.predicate = Compare(ExpressionType::COMPARE_NOTEQUAL, ColumnRef(1, 1), Int(3));
	EXPECT_EQ(params.size() + 0, 2u);
	EXPECT_EQ(join.ParamsToString().find("Conditions")->second,
	          "(#[1.0] = #[2.0])\n(#[1.0] < #[2.0])\n(#[1.0] >= #[2.0])\n(#[1.1] != 3)");

	LogicalComparisonJoin predicate_only(JoinType::INNER);
	predicate_only.predicate = Int(1);
	EXPECT_EQ(predicate_only.ParamsToString().find("Conditions")->second, "1");
	LogicalComparisonJoin empty(JoinType::INNER);
	EXPECT_EQ(empty.ParamsToString().find("Conditions")->second, "");

	LogicalComparisonJoin not_equal(JoinType::INNER);
	not_equal.conditions.push_back(Condition(ExpressionType::COMPARE_NOTEQUAL));
	range_count = 0;
	EXPECT_FALSE(not_equal.HasEquality(range_count));
	EXPECT_EQ(range_count, 0u);
	not_equal.conditions.push_back(Condition(ExpressionType::COMPARE_IN));
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { not_equal.HasEquality(range_count); }),
	          "Unimplemented comparison join");
}

TEST_F(JoinOperatorTest, ConditionListsBecomeLeftLeaningConjunctions) {
	EXPECT_EQ(JoinCondition::CreateExpression(vector<JoinCondition>()), nullptr);
	vector<JoinCondition> one;
	one.push_back(Condition(ExpressionType::COMPARE_EQUAL));
	EXPECT_EQ(JoinCondition::CreateExpression(std::move(one))->ToString(), "(#[1.0] = #[2.0])");
	vector<JoinCondition> three;
	three.emplace_back(ColumnRef(1, 0), ColumnRef(2, 0), ExpressionType::COMPARE_EQUAL);
	three.emplace_back(ColumnRef(1, 1), ColumnRef(2, 1), ExpressionType::COMPARE_EQUAL);
	three.emplace_back(ColumnRef(1, 2), ColumnRef(2, 2), ExpressionType::COMPARE_EQUAL);
	auto combined = JoinCondition::CreateExpression(std::move(three));
	EXPECT_EQ(combined->ToString(), "((#[1.2] = #[2.2]) AND ((#[1.1] = #[2.1]) AND (#[1.0] = #[2.0])))");
}

TEST_F(JoinOperatorTest, JoinSidesCombineByTableIndex) {
	EXPECT_EQ(JoinSide::CombineJoinSide(JoinSide::LEFT, JoinSide::RIGHT), JoinSide::BOTH);
	EXPECT_EQ(JoinSide::CombineJoinSide(JoinSide::NONE, JoinSide::RIGHT), JoinSide::RIGHT);
	EXPECT_EQ(JoinSide::CombineJoinSide(JoinSide::BOTH, JoinSide::NONE), JoinSide::BOTH);
	EXPECT_EQ(JoinSide::CombineJoinSide(JoinSide::LEFT, JoinSide::LEFT), JoinSide::LEFT);

	std::unordered_set<idx_t> left {1};
	std::unordered_set<idx_t> right {2};
	EXPECT_EQ(JoinSide::GetJoinSide(9, left, right), JoinSide::RIGHT);
	EXPECT_EQ(JoinSide::GetJoinSide(std::unordered_set<idx_t>(), left, right), JoinSide::NONE);
	auto both = Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(1, 0), ColumnRef(2, 0));
	EXPECT_EQ(JoinSide::GetJoinSide(*both, left, right), JoinSide::BOTH);
	auto left_only = Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(1, 0), Int(5));
	EXPECT_EQ(JoinSide::GetJoinSide(*left_only, left, right), JoinSide::LEFT);
	auto constant = Compare(ExpressionType::COMPARE_EQUAL, Int(1), Int(1));
	EXPECT_EQ(JoinSide::GetJoinSide(*constant, left, right), JoinSide::NONE);
	auto correlated = ColumnRef(1, 0, LogicalType::INTEGER, 1);
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { JoinSide::GetJoinSide(*correlated, left, right); }),
	          "Non-inner join on correlated columns not supported");
}

TEST_F(JoinOperatorTest, UnconditionalJoinsSkipDummyScans) {
	auto dummy = make_uniq<LogicalDummyScan>(5);
	auto &dummy_ref = *dummy;
	auto source = Source(1);
	auto &source_ref = *source;
	auto kept = LogicalCrossProduct::Create(std::move(dummy), std::move(source));
	EXPECT_EQ(kept.get(), &source_ref);
	kept = LogicalCrossProduct::Create(std::move(kept), make_uniq<LogicalDummyScan>(6));
	EXPECT_EQ(kept.get(), &source_ref);
	auto right_dummy = make_uniq<LogicalDummyScan>(7);
	auto &right_dummy_ref = *right_dummy;
	auto dummies = LogicalCrossProduct::Create(make_uniq<LogicalDummyScan>(8), std::move(right_dummy));
	EXPECT_EQ(dummies.get(), &right_dummy_ref);
	(void)dummy_ref;

	auto cross = LogicalCrossProduct::Create(Source(1), Source(2, 1));
	ASSERT_EQ(cross->type, LogicalOperatorType::LOGICAL_CROSS_PRODUCT);
	cross->ResolveOperatorTypes();
	EXPECT_EQ(Bindings(*cross), "{#[1.0], #[1.1], #[2.0]}");
	EXPECT_EQ(cross->types.size(), 3u);
	auto copy = cross->Copy(context);
	EXPECT_EQ(Bindings(*copy), "{#[1.0], #[1.1], #[2.0]}");

	auto left = Source(1);
	left->SetEstimatedCardinality(10);
	auto right = Source(2);
	right->SetEstimatedCardinality(25);
	auto positional = LogicalPositionalJoin::Create(std::move(left), std::move(right));
	ASSERT_EQ(positional->type, LogicalOperatorType::LOGICAL_POSITIONAL_JOIN);
	EXPECT_EQ(positional->EstimateCardinality(context), 25u);
}

TEST_F(JoinOperatorTest, LeafSourcesReportTheirColumns) {
	LogicalDummyScan dummy(4);
	dummy.ResolveOperatorTypes();
	dummy.ResolveOperatorTypes();
	EXPECT_EQ(dummy.types, (vector<LogicalType>{LogicalType::INTEGER}));
	EXPECT_EQ(Bindings(dummy), "{#[4.0]}");
	EXPECT_EQ(dummy.EstimateCardinality(context), 1u);

	vector<unique_ptr<Expression>> select_list;
	select_list.push_back(Int(1));
	select_list.push_back(make_uniq<BoundConstantExpression>(Value("x")));
	auto projection = make_uniq<LogicalProjection>(3, std::move(select_list));
	projection->AddChild(make_uniq<LogicalDummyScan>(2));
	LogicalEmptyResult empty(std::move(projection));
	EXPECT_EQ(Bindings(empty), "{#[3.0], #[3.1]}");
	empty.ResolveOperatorTypes();
	EXPECT_EQ(empty.types, (vector<LogicalType>{LogicalType::INTEGER, LogicalType::VARCHAR}));
	EXPECT_EQ(empty.EstimateCardinality(context), 0u);
	EXPECT_TRUE(empty.GetTableIndex().empty());
	auto copy = empty.Copy(context);
	EXPECT_EQ(Bindings(*copy), "{#[3.0], #[3.1]}");
}

TEST_F(JoinOperatorTest, StoredJoinsKeepTheirConditions) {
	auto join = make_uniq<LogicalComparisonJoin>(JoinType::MARK);
	join->mark_index = 9;
	join->conditions.push_back(Condition(ExpressionType::COMPARE_EQUAL));
	join->predicate = Int(1);
	join->AddChild(Source(1));
	join->AddChild(Source(2));
	auto copy = join->Copy(context);
	auto &copied = copy->Cast<LogicalComparisonJoin>();
	EXPECT_EQ(copied.join_type, JoinType::MARK);
	EXPECT_EQ(Bindings(copied), "{#[1.0], #[1.1], #[9.0]}");
	EXPECT_EQ(copied.ParamsToString().find("Conditions")->second, "(#[1.0] = #[2.0])\n1");

	auto any = make_uniq<LogicalAnyJoin>(JoinType::LEFT);
	any->condition = Compare(ExpressionType::COMPARE_LESSTHAN, ColumnRef(1, 0), ColumnRef(2, 1));
	any->AddChild(Source(1));
	any->AddChild(Source(2));
	auto any_copy = any->Copy(context);
	EXPECT_EQ(any_copy->ParamsToString().find("Condition")->second, "(#[1.0] < #[2.1])");
	LogicalAnyJoin no_condition(JoinType::INNER);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { no_condition.ParamsToString(); }),
	          "Attempted to dereference unique_ptr that is NULL!");

	CorrelatedColumns correlated;
	correlated.AddColumn(CorrelatedColumnInfo(ColumnBinding(1, 0), LogicalType::INTEGER, "a", 1));
	auto dependent =
	    LogicalDependentJoin::Create(Source(1), Source(2), correlated, JoinType::SINGLE, nullptr);
	auto &dependent_join = dependent->Cast<LogicalDependentJoin>();
	EXPECT_EQ(dependent_join.correlated_columns.size(), 1u);
	EXPECT_TRUE(dependent_join.perform_delim);
	EXPECT_EQ(dependent_join.subquery_type, SubqueryType::INVALID);
	EXPECT_FALSE(OperatorSupportsSerialization(*dependent));
}

} // namespace vellum
