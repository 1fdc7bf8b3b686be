#include "vellum/planner/expression_binder/select_binder.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/planner/expression_binder/select_bind_state.hpp"
#include "vellum/planner/query_node/bound_select_node.hpp"

namespace vellum {

SelectBinder::SelectBinder(Binder &binder, ClientContext &context, BoundSelectNode &node, BoundGroupInformation &info)
    : BaseSelectBinder(binder, context, node, info) {}

bool SelectBinder::QualifyColumnAlias(const ColumnRefExpression &colref) {
	if (colref.IsQualified()) {
		return false;
	}
	return node.bind_state.alias_positions.find(colref.GetColumnName()) != node.bind_state.alias_positions.end();
}

unique_ptr<ParsedExpression> SelectBinder::GetSQLValueFunction(const std::string &column_name) {
	// an alias of the select list wins over current_date and its kin
	if (node.bind_state.alias_positions.find(column_name) != node.bind_state.alias_positions.end()) {
		return nullptr;
	}
	return ExpressionBinder::GetSQLValueFunction(column_name);
}

BindResult SelectBinder::BindColumnRef(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) {
	auto result = BaseSelectBinder::BindColumnRef(expr_ptr, depth, root_expression);
	if (!result.HasError()) {
		return result;
	}
	auto &colref = expr_ptr->Cast<ColumnRefExpression>();
	if (colref.IsQualified()) {
		return result;
	}
	auto &bind_state = node.bind_state;
	auto entry = bind_state.alias_positions.find(colref.GetColumnName());
	if (entry == bind_state.alias_positions.end()) {
		return result;
	}
	auto position = entry->second;
	if (position >= node.bound_column_count) {
		throw BinderException("Column \"%s\" referenced that exists in the SELECT clause - but this column cannot be "
		                      "referenced before it is defined",
		                      colref.GetColumnName());
	}
	if (bind_state.AliasHasSubquery(position)) {
		throw BinderException("Alias \"%s\" referenced in a SELECT clause - but the expression has a subquery. This "
		                      "is not yet supported.",
		                      colref.GetColumnName());
	}
	auto copy = bind_state.BindAlias(position);
	return BindExpression(copy, depth, false);
}

BindResult SelectBinder::BindUnnest(FunctionExpression &expr, idx_t depth, bool root_expression) {
	// the select list is where UNNEST is allowed; its binding has not been built yet
	throw NotImplementedException("Binding UNNEST in the select list is not implemented yet");
}

} // namespace vellum
