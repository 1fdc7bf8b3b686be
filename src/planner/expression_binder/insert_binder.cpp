#include "vellum/planner/expression_binder/insert_binder.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

InsertBinder::InsertBinder(Binder &binder, ClientContext &context) : ExpressionBinder(binder, context) {}

BindResult InsertBinder::BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) {
	auto &expr = *expr_ptr;
	switch (expr.expression_class) {
	case ExpressionClass::DEFAULT:
		return BindResult(ErrorData(BinderException::Unsupported(expr, "DEFAULT is not allowed here!")));
	case ExpressionClass::WINDOW:
		return BindResult(
		    ErrorData(BinderException::Unsupported(expr, "INSERT statement cannot contain window functions!")));
	default:
		return ExpressionBinder::BindExpression(expr_ptr, depth, false);
	}
}

std::string InsertBinder::UnsupportedAggregateMessage() {
	return "INSERT statement cannot contain aggregates!";
}

} // namespace vellum
