#include "vellum/planner/expression_binder/returning_binder.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

ReturningBinder::ReturningBinder(Binder &binder, ClientContext &context) : ExpressionBinder(binder, context) {}

BindResult ReturningBinder::BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
                                           bool root_expression) {
	auto &expr = *expr_ptr;
	switch (expr.expression_class) {
	case ExpressionClass::SUBQUERY:
		return BindResult(
		    ErrorData(BinderException::Unsupported(expr, "SUBQUERY is not supported in returning statements")));
	case ExpressionClass::BOUND_SUBQUERY:
		return BindResult(
		    ErrorData(BinderException::Unsupported(expr, "BOUND SUBQUERY is not supported in returning statements")));
	default:
		return ExpressionBinder::BindExpression(expr_ptr, depth, false);
	}
}

} // namespace vellum
