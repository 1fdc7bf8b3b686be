#include "vellum/planner/expression_iterator.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_between_expression.hpp"
#include "vellum/planner/expression/bound_case_expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"
#include "vellum/planner/expression/bound_subquery_expression.hpp"
#include "vellum/planner/expression/bound_unnest_expression.hpp"
#include "vellum/planner/expression/bound_window_expression.hpp"

namespace vellum {

void ExpressionIterator::EnumerateChildren(Expression &expr,
                                           const std::function<void(unique_ptr<Expression> &child)> &callback) {
	switch (expr.expression_class) {
	case ExpressionClass::BOUND_AGGREGATE: {
		auto &aggregate = expr.Cast<BoundAggregateExpression>();
		for (auto &child : aggregate.children) {
			callback(child);
		}
		if (aggregate.filter) {
			callback(aggregate.filter);
		}
		if (aggregate.order_bys) {
			for (auto &order : aggregate.order_bys->orders) {
				callback(order.expression);
			}
		}
		break;
	}
	case ExpressionClass::BOUND_BETWEEN: {
		auto &between = expr.Cast<BoundBetweenExpression>();
		callback(between.input);
		callback(between.lower);
		callback(between.upper);
		break;
	}
	case ExpressionClass::BOUND_CASE: {
		auto &case_expr = expr.Cast<BoundCaseExpression>();
		for (auto &check : case_expr.case_checks) {
			callback(check.when_expr);
			callback(check.then_expr);
		}
		callback(case_expr.else_expr);
		break;
	}
	case ExpressionClass::BOUND_CAST:
		callback(expr.Cast<BoundCastExpression>().child);
		break;
	case ExpressionClass::BOUND_COMPARISON: {
		auto &comparison = expr.Cast<BoundComparisonExpression>();
		callback(comparison.left);
		callback(comparison.right);
		break;
	}
	case ExpressionClass::BOUND_CONJUNCTION:
		for (auto &child : expr.Cast<BoundConjunctionExpression>().children) {
			callback(child);
		}
		break;
	case ExpressionClass::BOUND_FUNCTION:
		for (auto &child : expr.Cast<BoundFunctionExpression>().children) {
			callback(child);
		}
		break;
	case ExpressionClass::BOUND_OPERATOR:
		for (auto &child : expr.Cast<BoundOperatorExpression>().children) {
			callback(child);
		}
		break;
	case ExpressionClass::BOUND_SUBQUERY:
		// the subquery itself is planned separately; only the ANY operands are children
		for (auto &child : expr.Cast<BoundSubqueryExpression>().children) {
			callback(child);
		}
		break;
	case ExpressionClass::BOUND_WINDOW: {
		auto &window = expr.Cast<BoundWindowExpression>();
		for (auto &partition : window.partitions) {
			callback(partition);
		}
		for (auto &order : window.orders) {
			callback(order.expression);
		}
		for (auto &child : window.children) {
			callback(child);
		}
		if (window.filter_expr) {
			callback(window.filter_expr);
		}
		if (window.start_expr) {
			callback(window.start_expr);
		}
		if (window.end_expr) {
			callback(window.end_expr);
		}
		if (window.offset_expr) {
			callback(window.offset_expr);
		}
		if (window.default_expr) {
			callback(window.default_expr);
		}
		for (auto &order : window.arg_orders) {
			callback(order.expression);
		}
		break;
	}
	case ExpressionClass::BOUND_UNNEST:
		callback(expr.Cast<BoundUnnestExpression>().child);
		break;
	case ExpressionClass::BOUND_COLUMN_REF:
	case ExpressionClass::BOUND_LAMBDA_REF:
	case ExpressionClass::BOUND_CONSTANT:
	case ExpressionClass::BOUND_DEFAULT:
	case ExpressionClass::BOUND_PARAMETER:
	case ExpressionClass::BOUND_REF:
		// leaves
		break;
	default:
		throw InternalException("ExpressionIterator used on unbound expression");
	}
}

void ExpressionIterator::EnumerateChildren(Expression &expr, const std::function<void(Expression &child)> &callback) {
	EnumerateChildren(expr, [&](unique_ptr<Expression> &child) { callback(*child); });
}

void ExpressionIterator::EnumerateChildren(const Expression &expr,
                                           const std::function<void(const Expression &child)> &callback) {
	// the mutable walk hands out slots; this form only reads through them
	EnumerateChildren(const_cast<Expression &>(expr), [&](unique_ptr<Expression> &child) { callback(*child); });
}

void ExpressionIterator::EnumerateExpression(unique_ptr<Expression> &expr,
                                             const std::function<void(Expression &child)> &callback) {
	if (!expr) {
		return;
	}
	callback(*expr);
	EnumerateChildren(*expr, [&](unique_ptr<Expression> &child) { EnumerateExpression(child, callback); });
}

void ExpressionIterator::EnumerateExpression(unique_ptr<Expression> &expr,
                                             const std::function<void(unique_ptr<Expression> &child)> &callback) {
	if (!expr) {
		return;
	}
	callback(expr);
	// read the slot again: the callback may have replaced the expression
	EnumerateChildren(*expr, [&](unique_ptr<Expression> &child) { EnumerateExpression(child, callback); });
}

void ExpressionIterator::VisitExpressionClass(const Expression &expr, ExpressionClass expression_class,
                                              const std::function<void(const Expression &child)> &callback) {
	if (expr.expression_class == expression_class) {
		callback(expr);
		return;
	}
	EnumerateChildren(expr, [&](const Expression &child) { VisitExpressionClass(child, expression_class, callback); });
}

void ExpressionIterator::VisitExpressionClassMutable(
    unique_ptr<Expression> &expr, ExpressionClass expression_class,
    const std::function<void(unique_ptr<Expression> &child)> &callback) {
	if (expr->expression_class == expression_class) {
		callback(expr);
		return;
	}
	EnumerateChildren(
	    *expr, [&](unique_ptr<Expression> &child) { VisitExpressionClassMutable(child, expression_class, callback); });
}

} // namespace vellum
