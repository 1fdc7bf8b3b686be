#include "planner_test_helpers.hpp"

#include "vellum/common/types/hash.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/planner/expression/bound_between_expression.hpp"
#include "vellum/planner/expression/bound_case_expression.hpp"
#include "vellum/planner/expression/bound_default_expression.hpp"
#include "vellum/planner/expression/bound_expanded_expression.hpp"
#include "vellum/planner/expression/bound_expression.hpp"
#include "vellum/planner/expression/bound_lambdaref_expression.hpp"
#include "vellum/planner/expression/bound_parameter_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/expression/bound_subquery_expression.hpp"
#include "vellum/planner/expression/bound_unnest_expression.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

TEST(BoundExpressionIdentity, EqualityFollowsTypeClassReturnTypeAndFields) {
	// constants: NULLs of one type are equal, types must match
	EXPECT_TRUE(BoundConstantExpression(Value(LogicalType::INTEGER))
	                .Equals(BoundConstantExpression(Value(LogicalType::INTEGER))));
	EXPECT_FALSE(BoundConstantExpression(Value(LogicalType::INTEGER))
	                 .Equals(BoundConstantExpression(Value(LogicalType::VARCHAR))));
	EXPECT_FALSE(BoundConstantExpression(Value::INTEGER(1)).Equals(BoundConstantExpression(Value::BIGINT(1))));

	// conjunctions compare as multisets, comparisons in order
	auto a_and_b = And(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(1)),
	                   Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 1), Int(2)));
	auto b_and_a = And(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 1), Int(2)),
	                   Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(1)));
	EXPECT_TRUE(a_and_b->Equals(*b_and_a));
	EXPECT_EQ(a_and_b->Hash(), b_and_a->Hash());
	auto a_eq_b = Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), ColumnRef(0, 1));
	auto b_eq_a = Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 1), ColumnRef(0, 0));
	EXPECT_FALSE(a_eq_b->Equals(*b_eq_a));
	auto a_a_b = make_uniq<BoundConjunctionExpression>(ExpressionType::CONJUNCTION_AND);
	a_a_b->children.push_back(ColumnRef(0, 0, LogicalType::BOOLEAN));
	a_a_b->children.push_back(ColumnRef(0, 0, LogicalType::BOOLEAN));
	a_a_b->children.push_back(ColumnRef(0, 1, LogicalType::BOOLEAN));
	auto a_b = And(ColumnRef(0, 0, LogicalType::BOOLEAN), ColumnRef(0, 1, LogicalType::BOOLEAN));
	EXPECT_FALSE(a_a_b->Equals(*a_b));

	// column references: alias ignored, depth counts
	BoundColumnRefExpression x("x", LogicalType::INTEGER, ColumnBinding(1, 2));
	BoundColumnRefExpression y("y", LogicalType::INTEGER, ColumnBinding(1, 2));
	BoundColumnRefExpression outer("x", LogicalType::INTEGER, ColumnBinding(1, 2), 1);
	EXPECT_TRUE(x.Equals(y));
	EXPECT_EQ(x.Hash(), y.Hash());
	EXPECT_FALSE(x.Equals(outer));
	EXPECT_FALSE(x.Equals(BoundColumnRefExpression(LogicalType::BIGINT, ColumnBinding(1, 2))));

	// parameters compare without case but hash their bytes
	BoundParameterExpression lower("name");
	BoundParameterExpression upper("NAME");
	EXPECT_TRUE(lower.Equals(upper));
	EXPECT_NE(lower.Hash(), upper.Hash());

	// subqueries, expanded expressions and the parsed wrapper are never equal
	BoundSubqueryExpression subquery(LogicalType::INTEGER);
	EXPECT_FALSE(subquery.Equals(subquery));
	BoundExpression wrapper(Int(1));
	EXPECT_FALSE(wrapper.Equals(wrapper));
	EXPECT_EQ(wrapper.Hash(), 0u);
}

TEST(BoundExpressionIdentity, StaticComparisonsHandleNullsAndLengths) {
	unique_ptr<Expression> null_left;
	unique_ptr<Expression> null_right;
	EXPECT_TRUE(Expression::Equals(null_left, null_right));
	auto one = Int(1);
	EXPECT_FALSE(Expression::Equals(one, null_right));

	vector<unique_ptr<Expression>> two;
	two.push_back(Int(1));
	two.push_back(Int(2));
	vector<unique_ptr<Expression>> three;
	three.push_back(Int(1));
	three.push_back(Int(2));
	three.push_back(Int(3));
	EXPECT_FALSE(Expression::ListEquals(two, three));
	three.pop_back();
	EXPECT_TRUE(Expression::ListEquals(two, three));
	two.push_back(nullptr);
	three.push_back(Int(3));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { Expression::ListEquals(two, three); }),
	          "Attempted to dereference unique_ptr that is NULL!");
}

TEST(BoundExpressionIdentity, HashMixesTypeReturnTypeAndChildren) {
	auto constant = Int(7);
	auto expected = Hash<uint8_t>(static_cast<uint8_t>(ExpressionType::VALUE_CONSTANT)) ^
	                LogicalType(LogicalType::INTEGER).Hash() ^ Value::INTEGER(7).Hash();
	EXPECT_EQ(constant->Hash(), expected);

	// the children combine with XOR: their order does not matter
	auto left_first = Op(ExpressionType::OPERATOR_COALESCE, ColumnRef(0, 0), LogicalType::INTEGER);
	left_first->Cast<BoundOperatorExpression>().children.push_back(ColumnRef(0, 1));
	auto right_first = Op(ExpressionType::OPERATOR_COALESCE, ColumnRef(0, 1), LogicalType::INTEGER);
	right_first->Cast<BoundOperatorExpression>().children.push_back(ColumnRef(0, 0));
	EXPECT_EQ(left_first->Hash(), right_first->Hash());
	EXPECT_FALSE(left_first->Equals(*right_first));
}

TEST(BoundExpressionPredicates, ClassesOverrideTheChildRules) {
	struct Case {
		const char *label;
		unique_ptr<Expression> expr;
		bool scalar;
		bool foldable;
		bool propagates_null;
	};
	auto unnest = make_uniq<BoundUnnestExpression>(LogicalType::INTEGER);
	unnest->child = ColumnRef(0, 0, LogicalType::LIST(LogicalType::INTEGER));
	vector<Case> cases;
	cases.push_back({"constant", Int(1), true, true, true});
	cases.push_back({"cast-like operator over constant", Op(ExpressionType::OPERATOR_NOT, Int(1)), true, true, true});
	cases.push_back({"column reference", ColumnRef(0, 0), false, false, true});
	cases.push_back({"reference", make_uniq<BoundReferenceExpression>(LogicalType::INTEGER, 0), false, false, true});
	cases.push_back({"parameter", make_uniq<BoundParameterExpression>("1"), true, false, true});
	cases.push_back({"default", make_uniq<BoundDefaultExpression>(LogicalType::INTEGER), false, false, true});
	cases.push_back({"unnest", std::move(unnest), false, false, true});
	cases.push_back({"subquery", make_uniq<BoundSubqueryExpression>(LogicalType::INTEGER), false, false, false});
	cases.push_back(
	    {"IS NULL over a column", Op(ExpressionType::OPERATOR_IS_NULL, ColumnRef(0, 0)), false, false, false});
	cases.push_back(
	    {"equal comparison", Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(1)), false, false, true});
	cases.push_back({"not distinct comparison",
	                 Compare(ExpressionType::COMPARE_NOT_DISTINCT_FROM, ColumnRef(0, 0), Int(1)), false, false, false});
	cases.push_back({"conjunction of constants", And(Int(1), Int(2)), true, true, false});
	for (auto &c : cases) {
		SCOPED_TRACE(c.label);
		EXPECT_EQ(c.expr->IsScalar(), c.scalar);
		EXPECT_EQ(c.expr->IsFoldable(), c.foldable);
		EXPECT_EQ(c.expr->PropagatesNullValues(), c.propagates_null);
		EXPECT_FALSE(c.expr->IsAggregate());
		EXPECT_FALSE(c.expr->IsWindow());
		EXPECT_FALSE(c.expr->IsVolatile());
		EXPECT_TRUE(c.expr->IsConsistent());
	}

	// the any-child rules see through the tree
	auto with_parameter =
	    Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), make_uniq<BoundParameterExpression>("1"));
	EXPECT_TRUE(with_parameter->HasParameter());
	EXPECT_FALSE(with_parameter->HasSubquery());
	auto with_subquery = Op(ExpressionType::OPERATOR_NOT, make_uniq<BoundSubqueryExpression>(LogicalType::BOOLEAN));
	EXPECT_TRUE(with_subquery->HasSubquery());
}

TEST(BoundExpressionPredicates, UnboundClassesAndNullChildrenAreReported) {
	vector<unique_ptr<Expression>> expanded_children;
	BoundExpandedExpression expanded(std::move(expanded_children));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { expanded.IsScalar(); }),
	          "ExpressionIterator used on unbound expression");
	BoundComparisonExpression broken(ExpressionType::COMPARE_EQUAL, Int(1), nullptr);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { broken.IsFoldable(); }),
	          "Attempted to dereference unique_ptr that is NULL!");
}

TEST(BoundExpressionCopy, CopiesAreDeepAndCarryWhatEachClassCarries) {
	auto comparison = Compare(ExpressionType::COMPARE_LESSTHAN, ColumnRef(0, 0), Int(5));
	comparison->alias = "lt";
	comparison->query_location = 12;
	auto copy = comparison->Copy();
	EXPECT_TRUE(copy->Equals(*comparison));
	EXPECT_EQ(copy->alias, "lt");
	EXPECT_EQ(copy->query_location.GetIndex(), 12u);
	EXPECT_NE(copy->Cast<BoundComparisonExpression>().left.get(),
	          comparison->Cast<BoundComparisonExpression>().left.get());

	// a column reference keeps its alias but loses its location; unnest loses its alias
	BoundColumnRefExpression colref("c", LogicalType::INTEGER, ColumnBinding(3, 7));
	colref.query_location = 4;
	auto colref_copy = colref.Copy();
	EXPECT_EQ(colref_copy->alias, "c");
	EXPECT_FALSE(colref_copy->query_location.IsValid());
	BoundUnnestExpression unnest(LogicalType::INTEGER);
	unnest.child = ColumnRef(0, 0, LogicalType::LIST(LogicalType::INTEGER));
	unnest.alias = "u";
	EXPECT_EQ(unnest.Copy()->alias, "");

	// copies of a parameter share its data
	BoundParameterExpression parameter("p");
	parameter.parameter_data = make_shared_ptr<BoundParameterData>();
	auto parameter_copy = parameter.Copy();
	parameter.parameter_data->return_type = LogicalType::BIGINT;
	EXPECT_EQ(parameter_copy->Cast<BoundParameterExpression>().parameter_data->return_type, LogicalType::BIGINT);

	// what cannot be copied says so
	auto tree = Op(ExpressionType::OPERATOR_NOT, make_uniq<BoundSubqueryExpression>(LogicalType::BOOLEAN));
	EXPECT_EQ(ErrorMessage<SerializationException>([&]() { tree->Copy(); }), "Cannot copy BoundSubqueryExpression");
	BoundExpression wrapper(Int(1));
	EXPECT_EQ(ErrorMessage<SerializationException>([&]() { wrapper.Copy(); }), "Cannot copy bound expression");
}

TEST(BoundExpressionText, EachClassRendersItsSqlLikeText) {
	auto between = make_uniq<BoundBetweenExpression>(ColumnRef(0, 0), Int(1), Int(10), false, true);
	auto case_expr = make_uniq<BoundCaseExpression>(ColumnRef(0, 0, LogicalType::BOOLEAN), Int(1), Int(2));
	BoundCaseCheck second;
	second.when_expr = ColumnRef(0, 1, LogicalType::BOOLEAN);
	second.then_expr = Int(3);
	case_expr->case_checks.push_back(std::move(second));
	auto in_list = Op(ExpressionType::COMPARE_IN, ColumnRef(0, 0));
	in_list->Cast<BoundOperatorExpression>().children.push_back(Int(1));
	in_list->Cast<BoundOperatorExpression>().children.push_back(Int(2));
	auto three = make_uniq<BoundConjunctionExpression>(ExpressionType::CONJUNCTION_AND);
	for (int i = 0; i < 3; i++) {
		three->children.push_back(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, i), Int(i + 1)));
	}
	struct Case {
		unique_ptr<Expression> expr;
		std::string text;
	};
	vector<Case> cases;
	cases.push_back({ColumnRef(3, 7), "#[3.7]"});
	cases.push_back({make_uniq<BoundColumnRefExpression>("total", LogicalType::INTEGER, ColumnBinding(3, 7)), "total"});
	cases.push_back({make_uniq<BoundReferenceExpression>(LogicalType::INTEGER, 12), "#12"});
	cases.push_back({make_uniq<BoundLambdaRefExpression>(LogicalType::INTEGER, ColumnBinding(1, 2), 3), "#[1.2.3]"});
	cases.push_back({make_uniq<BoundParameterExpression>("1"), "$1"});
	cases.push_back({make_uniq<BoundDefaultExpression>(LogicalType::INTEGER), "DEFAULT"});
	cases.push_back({make_uniq<BoundSubqueryExpression>(LogicalType::INTEGER), "SUBQUERY"});
	cases.push_back({make_uniq<BoundConstantExpression>(Value("it's")), "'it''s'"});
	cases.push_back({std::move(between), "(#[0.0] BETWEEN 1 AND 10)"});
	cases.push_back({std::move(case_expr), "CASE  WHEN (#[0.0]) THEN (1) WHEN (#[0.1]) THEN (3) ELSE 2 END"});
	cases.push_back({std::move(in_list), "(#[0.0] IN (1, 2))"});
	cases.push_back({Op(ExpressionType::OPERATOR_IS_NOT_NULL, ColumnRef(0, 0)), "(#[0.0] IS NOT NULL)"});
	cases.push_back({Op(ExpressionType::OPERATOR_NOT, ColumnRef(0, 0, LogicalType::BOOLEAN)), "(NOT #[0.0])"});
	cases.push_back({std::move(three), "((#[0.0] = 1) AND (#[0.1] = 2) AND (#[0.2] = 3))"});
	cases.push_back(
	    {Compare(ExpressionType::COMPARE_DISTINCT_FROM, ColumnRef(0, 0), Int(1)), "(#[0.0] IS DISTINCT FROM 1)"});
	for (auto &c : cases) {
		EXPECT_EQ(c.expr->ToString(), c.text);
	}
	// GetName prefers the alias
	auto named = Int(1);
	named->alias = "one";
	EXPECT_EQ(named->GetName(), "one");
}

TEST(BoundExpressionWrapper, TakesTheAliasAndHandsOutItsSlot) {
	auto inner = Int(1);
	inner->alias = "x";
	unique_ptr<ParsedExpression> slot = make_uniq<BoundExpression>(std::move(inner));
	EXPECT_EQ(slot->alias, "x");
	EXPECT_TRUE(slot->IsScalar());
	EXPECT_FALSE(slot->HasParameter());
	auto &bound = BoundExpression::GetExpression(*slot);
	EXPECT_EQ(bound->ToString(), "1");
	auto taken = std::move(bound);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { BoundExpression::GetExpression(*slot); }),
	          "BoundExpression::GetExpression called on empty bound expression");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { slot->ToString(); }),
	          "ToString(): BoundExpression does not have a child");
	ConstantExpression parsed(Value::INTEGER(1));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { BoundExpression::GetExpression(parsed); }),
	          "Failed to cast expression to type - expression type mismatch");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { BoundExpression(nullptr); }),
	          "Attempted to dereference unique_ptr that is NULL!");
}

} // namespace vellum
