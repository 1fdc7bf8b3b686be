#include "../planner/planner_test_helpers.hpp"

#include "vellum/function/scalar/constant_or_null.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/optimizer/expression_rewriter.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

#include "../catalog/catalog_test_helpers.hpp"
#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace planner_test;

namespace {

//! Folds a comparison of two constants into a BOOLEAN constant.
class FoldConstantComparison : public Rule {
public:
	explicit FoldConstantComparison(ExpressionRewriter &rewriter) : Rule(rewriter) {
		auto comparison = make_uniq<ComparisonExpressionMatcher>();
		comparison->matchers.push_back(make_uniq<ConstantExpressionMatcher>());
		comparison->matchers.push_back(make_uniq<ConstantExpressionMatcher>());
		comparison->policy = SetMatcher::Policy::ALL_IN_ORDER;
		comparison->expr_type = make_uniq<SpecificExpressionTypeMatcher>(ExpressionType::COMPARE_EQUAL);
		root = std::move(comparison);
	}

	unique_ptr<Expression> Apply(LogicalOperator &op, vector<reference<Expression>> &bindings, bool &changes_made,
	                             bool is_root) override {
		auto &left = bindings[1].get().Cast<BoundConstantExpression>().value;
		auto &right = bindings[2].get().Cast<BoundConstantExpression>().value;
		return make_uniq<BoundConstantExpression>(Value::BOOLEAN(left == right));
	}
};

//! Turns constant < column into column > constant, in place.
class ConstantToTheRight : public Rule {
public:
	explicit ConstantToTheRight(ExpressionRewriter &rewriter) : Rule(rewriter) {
		auto comparison = make_uniq<ComparisonExpressionMatcher>();
		comparison->matchers.push_back(make_uniq<ConstantExpressionMatcher>());
		comparison->matchers.push_back(make_uniq<ExpressionMatcher>(ExpressionClass::BOUND_COLUMN_REF));
		comparison->policy = SetMatcher::Policy::ALL_IN_ORDER;
		comparison->expr_type = make_uniq<SpecificExpressionTypeMatcher>(ExpressionType::COMPARE_LESSTHAN);
		root = std::move(comparison);
	}

	unique_ptr<Expression> Apply(LogicalOperator &op, vector<reference<Expression>> &bindings, bool &changes_made,
	                             bool is_root) override {
		auto &comparison = bindings[0].get().Cast<BoundComparisonExpression>();
		std::swap(comparison.left, comparison.right);
		comparison.type = ExpressionType::COMPARE_GREATERTHAN;
		changes_made = true;
		return nullptr;
	}
};

//! Declines everything and records which expressions it saw at the root of a slot.
class RootRecorder : public Rule {
public:
	RootRecorder(ExpressionRewriter &rewriter, vector<std::string> &roots) : Rule(rewriter), roots(roots) {
		root = make_uniq<ExpressionMatcher>();
	}

	unique_ptr<Expression> Apply(LogicalOperator &op, vector<reference<Expression>> &bindings, bool &changes_made,
	                             bool is_root) override {
		if (is_root) {
			roots.push_back(bindings[0].get().ToString());
		}
		return nullptr;
	}

	vector<std::string> &roots;
};

class ExpressionRewriterTest : public ::testing::Test {
protected:
	ExpressionRewriterTest() : context(database.db), rewriter(context) {}

	unique_ptr<LogicalProjection> Projection(unique_ptr<Expression> expr) {
		vector<unique_ptr<Expression>> list;
		list.push_back(std::move(expr));
		auto result = make_uniq<LogicalProjection>(1, std::move(list));
		result->AddChild(make_uniq<TestLeaf>(0, vector<LogicalType> {LogicalType::INTEGER}));
		return result;
	}

	TestDatabase database;
	ClientContext context;
	ExpressionRewriter rewriter;
};

} // namespace

TEST_F(ExpressionRewriterTest, RulesRepeatUntilNothingChanges) {
	rewriter.rules.push_back(make_uniq<FoldConstantComparison>(rewriter));
	rewriter.rules.push_back(make_uniq<ConstantToTheRight>(rewriter));
	// the outer comparison becomes foldable only once both inner ones are folded
	auto nested = Compare(ExpressionType::COMPARE_EQUAL, Compare(ExpressionType::COMPARE_EQUAL, Int(1), Int(1)),
	                      Compare(ExpressionType::COMPARE_EQUAL, Int(2), Int(3)));
	nested->alias = "answer";
	auto projection = Projection(std::move(nested));
	rewriter.VisitOperator(*projection);
	auto &result = *projection->expressions[0];
	EXPECT_EQ(result.Cast<BoundConstantExpression>().value, Value::BOOLEAN(false));
	EXPECT_EQ(result.alias, "answer");

	// an in-place change is seen again from the first rule, and then nothing applies
	auto flipped = Projection(Compare(ExpressionType::COMPARE_LESSTHAN, Int(5), ColumnRef(0, 0)));
	rewriter.VisitOperator(*flipped);
	EXPECT_EQ(flipped->expressions[0]->ToString(), "(#[0.0] > 5)");
}

TEST_F(ExpressionRewriterTest, OnlyTheTopOfASlotIsARoot) {
	vector<std::string> roots;
	rewriter.rules.push_back(make_uniq<RootRecorder>(rewriter, roots));
	auto projection = Projection(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(1)));
	projection->expressions.push_back(Int(7));
	rewriter.VisitOperator(*projection);
	EXPECT_EQ(roots, (vector<std::string> {"(#[0.0] = 1)", "7"}));
}

TEST_F(ExpressionRewriterTest, FilterConjunctionsAreSplitButProjectionsKeepThem) {
	auto filter = make_uniq<LogicalFilter>();
	filter->expressions.push_back(And(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(1)),
	                                  Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(2))));
	filter->AddChild(make_uniq<TestLeaf>(0, vector<LogicalType> {LogicalType::INTEGER}));
	auto projection = Projection(And(Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(1)),
	                                 Compare(ExpressionType::COMPARE_EQUAL, ColumnRef(0, 0), Int(2))));
	rewriter.VisitOperator(*filter);
	rewriter.VisitOperator(*projection);
	EXPECT_EQ(filter->expressions.size(), 2u);
	EXPECT_EQ(projection->expressions.size(), 1u);
}

TEST_F(ExpressionRewriterTest, RulesWithoutAPatternAreInternalErrors) {
	class Empty : public Rule {
	public:
		explicit Empty(ExpressionRewriter &rewriter) : Rule(rewriter) {}
		unique_ptr<Expression> Apply(LogicalOperator &, vector<reference<Expression>> &, bool &, bool) override {
			return nullptr;
		}
	};
	rewriter.rules.push_back(make_uniq<Empty>(rewriter));
	auto projection = Projection(Int(1));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { rewriter.VisitOperator(*projection); }),
	          "Expression rule without a pattern");
	ExpressionRewriter fresh(context);
	auto slot = Int(1);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { fresh.VisitExpression(&slot); }),
	          "Expression rewriter without a current operator");
}

TEST_F(ExpressionRewriterTest, ConstantOrNullCarriesTheValueInFront) {
	vector<unique_ptr<Expression>> children;
	children.push_back(ColumnRef(0, 0));
	children.push_back(ColumnRef(0, 1));
	auto call = ExpressionRewriter::ConstantOrNull(std::move(children), Value::BIGINT(0));
	auto &function = call->Cast<BoundFunctionExpression>();
	EXPECT_EQ(function.function.name, "constant_or_null");
	EXPECT_EQ(function.return_type, LogicalType::BIGINT);
	EXPECT_EQ(function.children.size(), 3u);
	EXPECT_EQ(function.children[0]->ToString(), "0");
	EXPECT_TRUE(ConstantOrNull::IsConstantOrNull(function, Value::BIGINT(0)));
	EXPECT_FALSE(ConstantOrNull::IsConstantOrNull(function, Value::BIGINT(1)));

	auto single = ExpressionRewriter::ConstantOrNull(ColumnRef(0, 0), Value::INTEGER(3));
	auto &single_function = single->Cast<BoundFunctionExpression>();
	ASSERT_EQ(single_function.children.size(), 3u);
	EXPECT_EQ(single_function.children[0]->ToString(), "3");
	EXPECT_EQ(single_function.children[1]->ToString(), "3");
	EXPECT_EQ(single_function.children[2]->ToString(), "#[0.0]");
}

} // namespace vellum
