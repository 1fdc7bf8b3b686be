#include "vellum/parser/parsed_expression_iterator.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/between_expression.hpp"
#include "vellum/parser/expression/case_expression.hpp"
#include "vellum/parser/expression/cast_expression.hpp"
#include "vellum/parser/expression/collate_expression.hpp"
#include "vellum/parser/expression/comparison_expression.hpp"
#include "vellum/parser/expression/conjunction_expression.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/expression/lambda_expression.hpp"
#include "vellum/parser/expression/operator_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/expression/subquery_expression.hpp"
#include "vellum/parser/expression/window_expression.hpp"
#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

// The expression classes join this switch as they are built; a class without
// a case is refused rather than silently treated as a leaf.

void ParsedExpressionIterator::EnumerateChildren(const ParsedExpression &expression,
                                                 const std::function<void(const ParsedExpression &child)> &callback) {
	EnumerateChildren(const_cast<ParsedExpression &>(expression), [&](unique_ptr<ParsedExpression> &child) {
		D_ASSERT(child);
		callback(*child);
	});
}

void ParsedExpressionIterator::EnumerateChildren(
    ParsedExpression &expression, const std::function<void(unique_ptr<ParsedExpression> &child)> &callback) {
	switch (expression.expression_class) {
	case ExpressionClass::BETWEEN: {
		auto &between_expr = expression.Cast<BetweenExpression>();
		callback(between_expr.input);
		callback(between_expr.lower);
		callback(between_expr.upper);
		break;
	}
	case ExpressionClass::CASE: {
		auto &case_expr = expression.Cast<CaseExpression>();
		for (auto &check : case_expr.case_checks) {
			callback(check.when_expr);
			callback(check.then_expr);
		}
		callback(case_expr.else_expr);
		break;
	}
	case ExpressionClass::CAST: {
		auto &cast_expr = expression.Cast<CastExpression>();
		callback(cast_expr.child);
		break;
	}
	case ExpressionClass::COLLATE: {
		auto &collate_expr = expression.Cast<CollateExpression>();
		callback(collate_expr.child);
		break;
	}
	case ExpressionClass::COMPARISON: {
		auto &comparison_expr = expression.Cast<ComparisonExpression>();
		callback(comparison_expr.left);
		callback(comparison_expr.right);
		break;
	}
	case ExpressionClass::CONJUNCTION: {
		for (auto &child : expression.Cast<ConjunctionExpression>().children) {
			callback(child);
		}
		break;
	}
	case ExpressionClass::OPERATOR: {
		for (auto &child : expression.Cast<OperatorExpression>().children) {
			callback(child);
		}
		break;
	}
	case ExpressionClass::FUNCTION: {
		auto &function_expr = expression.Cast<FunctionExpression>();
		for (auto &child : function_expr.children) {
			callback(child);
		}
		if (function_expr.filter) {
			callback(function_expr.filter);
		}
		if (function_expr.order_bys) {
			for (auto &order : function_expr.order_bys->orders) {
				callback(order.expression);
			}
		}
		break;
	}
	case ExpressionClass::LAMBDA: {
		auto &lambda_expr = expression.Cast<LambdaExpression>();
		callback(lambda_expr.lhs);
		callback(lambda_expr.expr);
		break;
	}
	case ExpressionClass::STAR: {
		auto &star_expr = expression.Cast<StarExpression>();
		if (star_expr.expr) {
			callback(star_expr.expr);
		}
		for (auto &entry : star_expr.replace_list) {
			callback(entry.second);
		}
		break;
	}
	case ExpressionClass::SUBQUERY: {
		auto &subquery_expr = expression.Cast<SubqueryExpression>();
		if (subquery_expr.child) {
			callback(subquery_expr.child);
		}
		break;
	}
	case ExpressionClass::WINDOW: {
		auto &window_expr = expression.Cast<WindowExpression>();
		for (auto &partition : window_expr.partitions) {
			callback(partition);
		}
		for (auto &order : window_expr.orders) {
			callback(order.expression);
		}
		for (auto &child : window_expr.children) {
			callback(child);
		}
		for (auto *optional_child : {&window_expr.filter_expr, &window_expr.start_expr, &window_expr.end_expr,
		                             &window_expr.offset_expr, &window_expr.default_expr}) {
			if (*optional_child) {
				callback(*optional_child);
			}
		}
		for (auto &order : window_expr.arg_orders) {
			callback(order.expression);
		}
		break;
	}
	case ExpressionClass::COLUMN_REF:
	case ExpressionClass::CONSTANT:
	case ExpressionClass::DEFAULT:
	case ExpressionClass::PARAMETER:
	case ExpressionClass::POSITIONAL_REFERENCE:
	case ExpressionClass::LAMBDA_REF:
	case ExpressionClass::BOUND_EXPRESSION:
		// leaves
		break;
	default:
		throw NotImplementedException("Unimplemented expression class");
	}
}

void ParsedExpressionIterator::VisitExpressionClass(const ParsedExpression &expression,
                                                    ExpressionClass expression_class,
                                                    const std::function<void(const ParsedExpression &node)> &callback) {
	if (expression.expression_class == expression_class) {
		callback(expression);
	}
	EnumerateChildren(expression,
	                  [&](const ParsedExpression &child) { VisitExpressionClass(child, expression_class, callback); });
}

void ParsedExpressionIterator::VisitExpressionClassMutable(
    unique_ptr<ParsedExpression> &expression, ExpressionClass expression_class,
    const std::function<void(unique_ptr<ParsedExpression> &node)> &callback) {
	if (expression->expression_class == expression_class) {
		// the callback may replace the node: what it puts there is not walked
		callback(expression);
		return;
	}
	EnumerateChildren(*expression, [&](unique_ptr<ParsedExpression> &child) {
		VisitExpressionClassMutable(child, expression_class, callback);
	});
}

} // namespace vellum
