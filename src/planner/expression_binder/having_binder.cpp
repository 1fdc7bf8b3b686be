#include "vellum/planner/expression_binder/having_binder.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/lambdaref_expression.hpp"
#include "vellum/parser/expression/window_expression.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression_binder/select_bind_state.hpp"
#include "vellum/planner/query_node/bound_select_node.hpp"
#include "vellum/planner/table_binding.hpp"

namespace vellum {

HavingBinder::HavingBinder(Binder &binder, ClientContext &context, BoundSelectNode &node, BoundGroupInformation &info,
                           AggregateHandling aggregate_handling)
    : BaseSelectBinder(binder, context, node, info), column_alias_binder(node.bind_state),
      aggregate_handling(aggregate_handling) {
	target_type = LogicalType(LogicalTypeId::BOOLEAN);
}

unique_ptr<ParsedExpression> HavingBinder::QualifyColumnName(ColumnRefExpression &colref, ErrorData &error) {
	auto qualified = ExpressionBinder::QualifyColumnName(colref, error);
	if (!qualified) {
		return nullptr;
	}
	if (TryBindGroup(*qualified) != DConstants::INVALID_INDEX) {
		return qualified;
	}
	// a FROM column that is no group loses to a select-list alias of the same name
	if (column_alias_binder.QualifyColumnAlias(colref)) {
		return nullptr;
	}
	return qualified;
}

BindResult HavingBinder::BindWindow(WindowExpression &expr, idx_t depth) {
	throw BinderException::Unsupported(expr,
	                                   "HAVING clause cannot contain window functions!");
}

BindResult HavingBinder::BindColumnRef(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) {
	auto &colref = expr_ptr->Cast<ColumnRefExpression>();
	auto column_name = colref.GetColumnName();
	if (!colref.IsQualified()) {
		if (lambda_params) {
			for (idx_t i = lambda_params->size(); i > 0; i--) {
				if ((*lambda_params)[i - 1].HasMatchingBinding(column_name)) {
					LambdaRefExpression lambda_ref(i - 1, column_name);
					return (*lambda_params)[i - 1].Bind(lambda_ref, depth);
				}
			}
		}
		auto value_function = GetSQLValueFunction(column_name);
		if (value_function) {
			return BindExpression(value_function, depth, false);
		}
	}
	BindResult alias_result;
	if (column_alias_binder.BindAlias(*this, expr_ptr, depth, root_expression, alias_result)) {
		if (depth > 0) {
			throw BinderException("Having clause cannot reference alias \"%s\" in correlated subquery", column_name);
		}
		return alias_result;
	}
	if (aggregate_handling == AggregateHandling::FORCE_AGGREGATES) {
		if (depth > 0) {
			throw BinderException("Having clause cannot reference column \"%s\" in correlated subquery and group by "
			                      "all",
			                      column_name);
		}
		auto column = ExpressionBinder::BindExpression(expr_ptr, 0, false);
		if (column.HasError()) {
			return column;
		}
		// GROUP BY ALL: a column HAVING needs becomes one more group
		auto group_ref = make_uniq<BoundColumnRefExpression>(
		    column.expression->return_type, ColumnBinding(node.group_index, node.groups.group_expressions.size()));
		node.groups.group_expressions.push_back(std::move(column.expression));
		return BindResult(std::move(group_ref));
	}
	return BindResult(ErrorData(ExceptionType::BINDER,
	                            StringUtil::Format("column %s must appear in the GROUP BY clause or be used in an "
	                                               "aggregate function",
	                                               column_name)));
}

} // namespace vellum
