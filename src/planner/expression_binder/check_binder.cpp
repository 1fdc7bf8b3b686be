#include "vellum/planner/expression_binder/check_binder.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/table_binding.hpp"

namespace vellum {

CheckBinder::CheckBinder(Binder &binder, ClientContext &context, std::string table_p, const ColumnList &columns_p,
                         physical_index_set_t &bound_columns_p)
    : ExpressionBinder(binder, context), table(std::move(table_p)), columns(columns_p),
      bound_columns(bound_columns_p) {
	target_type = LogicalType::INTEGER;
}

BindResult CheckBinder::BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) {
	auto &expr = *expr_ptr;
	switch (expr.GetExpressionClass()) {
	case ExpressionClass::SUBQUERY:
		return BindResult("cannot use subquery in check constraint");
	case ExpressionClass::WINDOW:
		return BindResult("window functions are not allowed in check constraints");
	case ExpressionClass::COLUMN_REF:
		return BindCheckColumn(expr.Cast<ColumnRefExpression>());
	default:
		return ExpressionBinder::BindExpression(expr_ptr, depth, false);
	}
}

std::string CheckBinder::UnsupportedAggregateMessage() {
	return "aggregate functions are not allowed in check constraints";
}

BindResult CheckBinder::BindCheckColumn(ColumnRefExpression &colref) {
	if (!colref.IsQualified() && lambda_params) {
		for (idx_t i = lambda_params->size(); i > 0; i--) {
			if ((*lambda_params)[i - 1].HasMatchingBinding(colref.GetColumnName())) {
				throw NotImplementedException("Lambda functions are currently not supported in CHECK constraints.");
			}
		}
	}
	if (colref.IsQualified()) {
		return BindQualifiedColumnName(colref, table);
	}
	auto &name = colref.GetColumnName();
	if (!columns.ColumnExists(name)) {
		throw BinderException("Table does not contain column %s referenced in check constraint!", name);
	}
	auto &column = columns.GetColumn(name);
	if (column.Generated()) {
		// a CHECK over a generated column checks the expression that generates it
		auto generated = column.GeneratedExpression().Copy();
		return BindExpression(generated, 0, false);
	}
	bound_columns.insert(column.Physical());
	return BindResult(make_uniq<BoundReferenceExpression>(column.Type(), column.StorageOid()));
}

} // namespace vellum
