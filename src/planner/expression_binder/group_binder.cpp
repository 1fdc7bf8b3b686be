#include "vellum/planner/expression_binder/group_binder.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression_binder/select_bind_state.hpp"

namespace vellum {

GroupBinder::GroupBinder(Binder &binder, ClientContext &context, SelectNode &node, idx_t group_index,
                         SelectBindState &bind_state, case_insensitive_map_t<idx_t> &alias_map)
    : ExpressionBinder(binder, context), bind_index(DConstants::INVALID_INDEX), node(node), bind_state(bind_state),
      alias_map(alias_map), group_index(group_index) {}

BindResult GroupBinder::BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) {
	auto &expr = *expr_ptr;
	if (root_expression && depth == 0) {
		switch (expr.expression_class) {
		case ExpressionClass::COLUMN_REF:
			return BindColumnRef(expr.Cast<ColumnRefExpression>());
		case ExpressionClass::CONSTANT:
			return BindConstant(expr.Cast<ConstantExpression>());
		case ExpressionClass::PARAMETER:
			throw ParameterNotAllowedException("Parameter not supported in GROUP BY clause");
		default:
			break;
		}
	}
	switch (expr.expression_class) {
	case ExpressionClass::DEFAULT:
		return BindUnsupportedExpression(expr, depth, "GROUP BY clause cannot contain DEFAULT clause");
	case ExpressionClass::WINDOW:
		return BindUnsupportedExpression(expr, depth, "GROUP BY clause cannot contain window functions!");
	default:
		return ExpressionBinder::BindExpression(expr_ptr, depth, false);
	}
}

std::string GroupBinder::UnsupportedAggregateMessage() {
	return "GROUP BY clause cannot contain aggregates!";
}

BindResult GroupBinder::BindSelectRef(idx_t entry) {
	if (used_aliases.find(entry) != used_aliases.end()) {
		// grouping twice by one entry adds nothing: a constant group stands in for the repeat
		return BindResult(make_uniq<BoundConstantExpression>(Value::INTEGER(42)));
	}
	if (entry >= node.select_list.size()) {
		throw BinderException("GROUP BY term out of range - should be between 1 and %d",
		                      static_cast<int32_t>(node.select_list.size()));
	}
	unbound_expression = node.select_list[entry]->Copy();
	auto select_entry = std::move(node.select_list[entry]);
	auto bound = Bind(select_entry, nullptr, false);
	auto position_name = std::to_string(entry);
	alias_map[position_name] = bind_index;
	// the select-list entry now reads the group instead of computing it again
	node.select_list[entry] = make_uniq<ColumnRefExpression>(position_name);
	used_aliases.insert(entry);
	return BindResult(std::move(bound));
}

BindResult GroupBinder::BindConstant(ConstantExpression &constant) {
	if (!constant.value.type().IsIntegral()) {
		return ExpressionBinder::BindExpression(constant, 0);
	}
	// a whole integer group is a select-list position; 0 and negatives wrap out of range
	auto position = constant.value;
	if (!position.DefaultTryCastAs(LogicalType::BIGINT)) {
		return BindSelectRef(DConstants::INVALID_INDEX);
	}
	return BindSelectRef(static_cast<idx_t>(position.GetValue<int64_t>()) - 1);
}

bool GroupBinder::TryBindAlias(ColumnRefExpression &colref, bool root_expression, BindResult &result) {
	auto &alias_name = colref.GetColumnName();
	auto entry = bind_state.alias_positions.find(alias_name);
	if (entry == bind_state.alias_positions.end()) {
		return false;
	}
	if (!root_expression) {
		result = BindResult(ErrorData(BinderException(
		    colref, "Alias with name \"%s\" exists, but aliases cannot be used as part of an expression in the GROUP BY",
		    alias_name)));
		return true;
	}
	result = BindSelectRef(entry->second);
	if (!result.HasError()) {
		alias_map[alias_name] = bind_index;
	}
	return true;
}

BindResult GroupBinder::BindColumnRef(ColumnRefExpression &colref) {
	// FROM columns first; only an unknown unqualified name is tried as an alias
	return ExpressionBinder::BindExpression(colref, 0, true);
}

} // namespace vellum
