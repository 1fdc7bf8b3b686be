#include "vellum/planner/expression_binder/constant_binder.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"

namespace vellum {

ConstantBinder::ConstantBinder(Binder &binder, ClientContext &context, std::string clause_p)
    : ExpressionBinder(binder, context), clause(std::move(clause_p)) {}

BindResult ConstantBinder::BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) {
	auto &expr = *expr_ptr;
	switch (expr.expression_class) {
	case ExpressionClass::COLUMN_REF: {
		auto &colref = expr.Cast<ColumnRefExpression>();
		if (!colref.IsQualified()) {
			// current_date and its kin are no columns
			auto value_function = GetSQLValueFunction(colref.GetColumnName());
			if (value_function) {
				value_function->query_location = colref.query_location;
				expr_ptr = std::move(value_function);
				return BindExpression(expr_ptr, depth, root_expression);
			}
		}
		return BindResult(ErrorData(BinderException::Unsupported(expr, clause + " cannot contain column names")));
	}
	case ExpressionClass::DEFAULT:
		return BindUnsupportedExpression(expr, depth, clause + " cannot contain DEFAULT clause");
	case ExpressionClass::SUBQUERY:
		throw BinderException(clause + " cannot contain subqueries");
	case ExpressionClass::WINDOW:
		return BindUnsupportedExpression(expr, depth, clause + " cannot contain window functions!");
	default:
		return ExpressionBinder::BindExpression(expr_ptr, depth, false);
	}
}

std::string ConstantBinder::UnsupportedAggregateMessage() {
	return clause + " cannot contain aggregates!";
}

} // namespace vellum
