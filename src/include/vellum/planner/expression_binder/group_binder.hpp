#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/planner/expression_binder.hpp"

#include <unordered_set>

namespace vellum {

class ConstantExpression;
class SelectBindState;
class SelectNode;

//! Binds the GROUP BY expressions of one SELECT node: a whole group that is an integer constant
//! or a select-list alias names a select-list entry, which then becomes a reference to the group.
class GroupBinder : public ExpressionBinder {
public:
	GroupBinder(Binder &binder, ClientContext &context, SelectNode &node, idx_t group_index,
	            SelectBindState &bind_state, case_insensitive_map_t<idx_t> &alias_map);

	//! The unbound group expression being bound; the caller sets it before each group and takes
	//! it back afterwards (a select-list reference replaces it).
	unique_ptr<ParsedExpression> unbound_expression;
	//! The index of the group being bound.
	idx_t bind_index;

protected:
	BindResult BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
	                          bool root_expression = false) override;
	bool TryBindAlias(ColumnRefExpression &colref, bool root_expression, BindResult &result) override;
	std::string UnsupportedAggregateMessage() override;

	BindResult BindSelectRef(idx_t entry);
	BindResult BindColumnRef(ColumnRefExpression &expr);
	BindResult BindConstant(ConstantExpression &expr);

	SelectNode &node;
	SelectBindState &bind_state;
	case_insensitive_map_t<idx_t> &alias_map;
	std::unordered_set<idx_t> used_aliases;
	idx_t group_index;
};

} // namespace vellum
