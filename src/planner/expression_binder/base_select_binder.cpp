#include "vellum/planner/expression_binder/base_select_binder.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/operator_expression.hpp"
#include "vellum/parser/expression/window_expression.hpp"
#include "vellum/planner/expression/bound_case_expression.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"
#include "vellum/planner/expression_binder/bound_group_information.hpp"
#include "vellum/planner/query_node/bound_select_node.hpp"

namespace vellum {

BaseSelectBinder::BaseSelectBinder(Binder &binder, ClientContext &context, BoundSelectNode &node,
                                   BoundGroupInformation &info)
    : ExpressionBinder(binder, context), node(node), info(info) {}

BindResult BaseSelectBinder::BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
                                            bool root_expression) {
	auto &expr = *expr_ptr;
	// a sub-expression that is a group reads the group, before its parts are looked at
	auto group_index = TryBindGroup(expr);
	if (group_index != DConstants::INVALID_INDEX) {
		return BindGroup(expr, depth, group_index);
	}
	switch (expr.expression_class) {
	case ExpressionClass::DEFAULT:
		return BindResult(ErrorData(BinderException::Unsupported(expr, "SELECT clause cannot contain DEFAULT clause")));
	case ExpressionClass::WINDOW:
		return BindWindow(expr.Cast<WindowExpression>(), depth);
	case ExpressionClass::COLUMN_REF:
		return BindColumnRef(expr_ptr, depth, root_expression);
	default:
		return ExpressionBinder::BindExpression(expr_ptr, depth, root_expression);
	}
}

BindResult BaseSelectBinder::BindColumnRef(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) {
	return ExpressionBinder::BindExpression(expr_ptr, depth, false);
}

BindResult BaseSelectBinder::BindWindow(WindowExpression &expr, idx_t depth) {
	throw NotImplementedException("Binding window functions is not implemented yet");
}

idx_t BaseSelectBinder::TryBindGroup(ParsedExpression &expr) {
	if (expr.type == ExpressionType::COLUMN_REF) {
		auto &colref = expr.Cast<ColumnRefExpression>();
		if (!colref.IsQualified()) {
			auto alias_entry = info.alias_map.find(colref.column_names[0]);
			if (alias_entry != info.alias_map.end()) {
				return alias_entry->second;
			}
		}
	}
	auto entry = info.map.find(expr);
	if (entry != info.map.end()) {
		return entry->second;
	}
	return DConstants::INVALID_INDEX;
}

BindResult BaseSelectBinder::BindGroup(ParsedExpression &expr, idx_t depth, idx_t group_index) {
	auto &group = node.groups.group_expressions[group_index];
	auto collated = info.collated_groups.find(group_index);
	if (collated == info.collated_groups.end()) {
		return BindResult(make_uniq<BoundColumnRefExpression>(expr.GetName(), group->return_type,
		                                                      ColumnBinding(node.group_index, group_index), depth));
	}
	// a collated group shows one uncollated value of the group, read through a `first` aggregate
	auto aggregate_index = collated->second;
	auto &aggregate = node.aggregates[aggregate_index];
	auto first_ref = make_uniq<BoundColumnRefExpression>(expr.GetName(), aggregate->return_type,
	                                                     ColumnBinding(node.aggregate_index, aggregate_index), depth);
	if (node.groups.grouping_sets.size() <= 1) {
		return BindResult(std::move(first_ref));
	}
	// in a grouping set without the group, the group is NULL and so is its value
	auto group_ref = make_uniq<BoundColumnRefExpression>(expr.GetName(), group->return_type,
	                                                     ColumnBinding(node.group_index, group_index), depth);
	auto is_null = make_uniq<BoundOperatorExpression>(ExpressionType::OPERATOR_IS_NULL, LogicalType::BOOLEAN);
	is_null->children.push_back(std::move(group_ref));
	auto null_value = make_uniq<BoundConstantExpression>(Value(first_ref->return_type));
	return BindResult(make_uniq<BoundCaseExpression>(std::move(is_null), std::move(null_value), std::move(first_ref)));
}

BindResult BaseSelectBinder::BindGroupingFunction(OperatorExpression &op, idx_t depth) {
	if (op.children.empty()) {
		throw InternalException("GROUPING requires at least one child");
	}
	if (node.groups.group_expressions.empty()) {
		return BindResult(ErrorData(BinderException(op, "GROUPING statement cannot be used without groups")));
	}
	if (op.children.size() >= 64) {
		return BindResult(ErrorData(BinderException(op, "GROUPING statement cannot have more than 64 groups")));
	}
	vector<idx_t> group_indexes;
	for (auto &child : op.children) {
		ExpressionBinder::QualifyColumnNames(*this, child);
		auto group_index = TryBindGroup(*child);
		if (group_index == DConstants::INVALID_INDEX) {
			return BindResult(ErrorData(
			    BinderException(op, "GROUPING child \"%s\" must be a grouping column", child->GetName())));
		}
		group_indexes.push_back(group_index);
	}
	auto grouping_index = node.grouping_functions.size();
	node.grouping_functions.push_back(std::move(group_indexes));
	return BindResult(make_uniq<BoundColumnRefExpression>(op.GetName(), LogicalType::BIGINT,
	                                                      ColumnBinding(node.groupings_index, grouping_index), depth));
}

} // namespace vellum
