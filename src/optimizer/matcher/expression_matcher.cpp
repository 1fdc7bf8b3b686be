#include "vellum/optimizer/matcher/expression_matcher.hpp"

#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"

namespace vellum {

namespace {

vector<reference<Expression>> ChildReferences(vector<unique_ptr<Expression>> &children) {
	vector<reference<Expression>> result;
	result.reserve(children.size());
	for (auto &child : children) {
		result.emplace_back(*child);
	}
	return result;
}

} // namespace

bool ExpressionMatcher::Match(Expression &expr, vector<reference<Expression>> &bindings) {
	if (type && !type->Match(expr.return_type)) {
		return false;
	}
	if (expr_type && !expr_type->Match(expr.type)) {
		return false;
	}
	if (expr_class != ExpressionClass::INVALID && expr_class != expr.GetExpressionClass()) {
		return false;
	}
	bindings.emplace_back(expr);
	return true;
}

bool CastExpressionMatcher::Match(Expression &expr, vector<reference<Expression>> &bindings) {
	if (!ExpressionMatcher::Match(expr, bindings)) {
		return false;
	}
	if (!matcher) {
		return true;
	}
	auto &cast = expr.Cast<BoundCastExpression>();
	return matcher->Match(*cast.child, bindings);
}

bool ComparisonExpressionMatcher::Match(Expression &expr, vector<reference<Expression>> &bindings) {
	if (!ExpressionMatcher::Match(expr, bindings)) {
		return false;
	}
	auto &comparison = expr.Cast<BoundComparisonExpression>();
	vector<reference<Expression>> entries {*comparison.left, *comparison.right};
	return SetMatcher::Match(matchers, entries, bindings, policy);
}

bool ConjunctionExpressionMatcher::Match(Expression &expr, vector<reference<Expression>> &bindings) {
	if (!ExpressionMatcher::Match(expr, bindings)) {
		return false;
	}
	auto entries = ChildReferences(expr.Cast<BoundConjunctionExpression>().children);
	return SetMatcher::Match(matchers, entries, bindings, policy);
}

bool InClauseExpressionMatcher::Match(Expression &expr, vector<reference<Expression>> &bindings) {
	if (!ExpressionMatcher::Match(expr, bindings)) {
		return false;
	}
	auto &operation = expr.Cast<BoundOperatorExpression>();
	if (operation.type != ExpressionType::COMPARE_IN) {
		return false;
	}
	auto entries = ChildReferences(operation.children);
	return SetMatcher::Match(matchers, entries, bindings, policy);
}

bool FunctionExpressionMatcher::Match(Expression &expr, vector<reference<Expression>> &bindings) {
	if (!ExpressionMatcher::Match(expr, bindings)) {
		return false;
	}
	auto &call = expr.Cast<BoundFunctionExpression>();
	if (function && !function->Match(call.function.name)) {
		return false;
	}
	auto entries = ChildReferences(call.children);
	return SetMatcher::Match(matchers, entries, bindings, policy);
}

bool AggregateExpressionMatcher::Match(Expression &expr, vector<reference<Expression>> &bindings) {
	if (!ExpressionMatcher::Match(expr, bindings)) {
		return false;
	}
	auto &aggregate = expr.Cast<BoundAggregateExpression>();
	if (function && !function->Match(aggregate.function.name)) {
		return false;
	}
	if (aggregate.filter || aggregate.order_bys || aggregate.aggregate_type != AggregateType::NON_DISTINCT) {
		return false;
	}
	auto entries = ChildReferences(aggregate.children);
	return SetMatcher::Match(matchers, entries, bindings, policy);
}

bool FoldableConstantMatcher::Match(Expression &expr, vector<reference<Expression>> &bindings) {
	if (!expr.IsFoldable()) {
		return false;
	}
	bindings.emplace_back(expr);
	return true;
}

bool ConstantFoldingExpressionMatcher::Match(Expression &expr, vector<reference<Expression>> &bindings) {
	if (expr.type == ExpressionType::VALUE_CONSTANT) {
		return false;
	}
	return FoldableConstantMatcher::Match(expr, bindings);
}

bool StableExpressionMatcher::Match(Expression &expr, vector<reference<Expression>> &bindings) {
	if (expr.IsVolatile()) {
		return false;
	}
	bindings.emplace_back(expr);
	return true;
}

bool ExpressionEqualityMatcher::Match(Expression &expr, vector<reference<Expression>> &bindings) {
	if (!expr.Equals(expression)) {
		return false;
	}
	bindings.emplace_back(expr);
	return true;
}

} // namespace vellum
