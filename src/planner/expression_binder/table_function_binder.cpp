#include "vellum/planner/expression_binder/table_function_binder.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/table_binding.hpp"

namespace vellum {

TableFunctionBinder::TableFunctionBinder(Binder &binder, ClientContext &context, std::string table_function_name_p,
                                         std::string clause_name_p)
    : ExpressionBinder(binder, context), table_function_name(std::move(table_function_name_p)),
      clause_name(std::move(clause_name_p)) {}

BindResult TableFunctionBinder::BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
                                               bool root_expression) {
	auto &expr = *expr_ptr;
	switch (expr.GetExpressionClass()) {
	case ExpressionClass::COLUMN_REF:
		return BindColumnReference(expr_ptr, depth, root_expression);
	case ExpressionClass::DEFAULT:
		return BindResult(clause_name + " cannot contain DEFAULT clause");
	case ExpressionClass::SUBQUERY:
		throw BinderException(clause_name + " cannot contain subqueries");
	case ExpressionClass::WINDOW:
		return BindResult(clause_name + " cannot contain window functions!");
	default:
		return ExpressionBinder::BindExpression(expr_ptr, depth, false);
	}
}

std::string TableFunctionBinder::UnsupportedAggregateMessage() {
	return clause_name + " cannot contain aggregates!";
}

BindResult TableFunctionBinder::BindColumnReference(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
                                                    bool root_expression) {
	auto &colref = expr_ptr->Cast<ColumnRefExpression>();
	if (!colref.IsQualified()) {
		if (lambda_params) {
			for (idx_t i = lambda_params->size(); i > 0; i--) {
				auto &lambda_binding = (*lambda_params)[i - 1];
				if (lambda_binding.HasMatchingBinding(colref.GetColumnName())) {
					return lambda_binding.Bind(colref, depth);
				}
			}
		}
		if (macro_binding && macro_binding->HasMatchingBinding(colref.GetName())) {
			throw ParameterNotResolvedException();
		}
	} else if (colref.column_names[0].find(DummyBinding::DUMMY_NAME_PREFIX) != std::string::npos && macro_binding &&
	           macro_binding->HasMatchingBinding(colref.GetName())) {
		throw ParameterNotResolvedException();
	}

	auto dotted_name = StringUtil::Join(colref.column_names, ".");
	if (!table_function_name.empty()) {
		// a column of an enclosing query is a lateral reference, which these values cannot be
		unique_ptr<ParsedExpression> attempt = colref.Copy();
		auto correlated = BindCorrelatedColumns(attempt, ErrorData(ExceptionType::BINDER, "not a correlated column"));
		if (!correlated.HasError()) {
			throw BinderException(colref,
			                      "Table function \"%s\" does not support lateral join column parameters - cannot use "
			                      "column \"%s\" in this context.\nThe function only supports literals as parameters.",
			                      table_function_name, dotted_name);
		}
	}
	auto value_function = GetSQLValueFunction(colref.column_names.back());
	if (value_function) {
		return ExpressionBinder::BindExpression(value_function, depth, root_expression);
	}
	if (table_function_name.empty()) {
		throw BinderException(colref, "Failed to bind \"%s\" - COLUMNS expression can only contain lambda parameters",
		                      dotted_name);
	}
	return BindResult(make_uniq<BoundConstantExpression>(Value(dotted_name)));
}

} // namespace vellum
