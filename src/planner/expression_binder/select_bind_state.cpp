#include "vellum/planner/expression_binder/select_bind_state.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

void SelectBindState::ThrowSideEffects(idx_t position) const {
	throw BinderException("Alias \"%s\" referenced - but the expression has side effects. This is not yet supported.",
	                      unbound_select_list[position]->alias);
}

unique_ptr<ParsedExpression> SelectBindState::BindAlias(idx_t position) {
	if (volatile_positions.find(position) != volatile_positions.end()) {
		ThrowSideEffects(position);
	}
	referenced_positions.insert(position);
	return unbound_select_list[position]->Copy();
}

void SelectBindState::SetExpressionIsVolatile(idx_t position) {
	// a volatile entry must not have been copied through its alias: the copy would be evaluated
	// separately and could yield another value
	if (referenced_positions.find(position) != referenced_positions.end()) {
		ThrowSideEffects(position);
	}
	volatile_positions.insert(position);
}

void SelectBindState::SetExpressionHasSubquery(idx_t position) {
	subquery_positions.insert(position);
}

bool SelectBindState::AliasHasSubquery(idx_t position) const {
	return subquery_positions.find(position) != subquery_positions.end();
}

void SelectBindState::AddExpandedColumn(idx_t expanded) {
	if (final_column_offsets.empty()) {
		final_column_offsets.push_back(0);
	}
	final_column_offsets.push_back(final_column_offsets.back() + expanded);
}

void SelectBindState::AddRegularColumn() {
	AddExpandedColumn(1);
}

idx_t SelectBindState::GetFinalIndex(idx_t position) const {
	if (position < final_column_offsets.size()) {
		return final_column_offsets[position];
	}
	return position;
}

} // namespace vellum
