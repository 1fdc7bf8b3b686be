#include "vellum/planner/expression_binder/aggregate_binder.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

AggregateBinder::AggregateBinder(Binder &binder, ClientContext &context) : ExpressionBinder(binder, context, true) {}

BindResult AggregateBinder::BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) {
	auto &expr = *expr_ptr;
	if (expr.expression_class == ExpressionClass::WINDOW) {
		throw BinderException::Unsupported(expr, "aggregate function calls cannot contain window function calls");
	}
	return ExpressionBinder::BindExpression(expr_ptr, depth, false);
}

std::string AggregateBinder::UnsupportedAggregateMessage() {
	return "aggregate function calls cannot be nested";
}

} // namespace vellum
