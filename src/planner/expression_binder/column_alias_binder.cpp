#include "vellum/planner/expression_binder/column_alias_binder.hpp"

#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/planner/expression_binder.hpp"
#include "vellum/planner/expression_binder/select_bind_state.hpp"

namespace vellum {

ColumnAliasBinder::ColumnAliasBinder(SelectBindState &bind_state) : bind_state(bind_state) {}

bool ColumnAliasBinder::QualifyColumnAlias(const ColumnRefExpression &colref) const {
	if (colref.IsQualified()) {
		return false;
	}
	return bind_state.alias_positions.find(colref.GetColumnName()) != bind_state.alias_positions.end();
}

bool ColumnAliasBinder::BindAlias(ExpressionBinder &enclosing_binder, unique_ptr<ParsedExpression> &expr_ptr,
                                  idx_t depth, bool root_expression, BindResult &result) {
	auto &colref = expr_ptr->Cast<ColumnRefExpression>();
	if (colref.IsQualified()) {
		return false;
	}
	auto entry = bind_state.alias_positions.find(colref.GetColumnName());
	if (entry == bind_state.alias_positions.end()) {
		return false;
	}
	auto position = entry->second;
	// an alias used inside its own expression refers to something else (a column of that name)
	if (positions_in_expansion.find(position) != positions_in_expansion.end()) {
		return false;
	}
	expr_ptr = bind_state.BindAlias(position);
	positions_in_expansion.insert(position);
	try {
		result = enclosing_binder.BindExpression(expr_ptr, depth, root_expression);
	} catch (...) {
		positions_in_expansion.erase(position);
		throw;
	}
	positions_in_expansion.erase(position);
	return true;
}

} // namespace vellum
