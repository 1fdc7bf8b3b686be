#include "vellum/optimizer/filter_pushdown.hpp"
#include "vellum/planner/column_binding.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_window_expression.hpp"
#include "vellum/planner/operator/logical_window.hpp"

#include <unordered_set>

namespace vellum {

using column_binding_set_t = std::unordered_set<ColumnBinding, ColumnBindingHashFunction>;

//! A filter passes a window when every column it reads partitions every window function: then
//! it keeps or drops whole partitions, which leaves each remaining row's window result alone.
static bool CanPushdownFilter(vector<column_binding_set_t> partition_sets, const vector<ColumnBinding> &bindings) {
	for (auto &set : partition_sets) {
		for (auto &binding : bindings) {
			if (set.find(binding) == set.end()) {
				return false;
			}
		}
	}
	return true;
}

unique_ptr<LogicalOperator> FilterPushdown::PushdownWindow(unique_ptr<LogicalOperator> op) {
	vector<column_binding_set_t> partition_sets;
	for (auto &expr : op->expressions) {
		if (expr->GetExpressionClass() != ExpressionClass::BOUND_WINDOW) {
			continue;
		}
		auto &window = expr->Cast<BoundWindowExpression>();
		if (window.partitions.empty()) {
			return FinishPushdown(std::move(op));
		}
		column_binding_set_t set;
		for (auto &partition : window.partitions) {
			if (partition->GetExpressionType() == ExpressionType::BOUND_COLUMN_REF) {
				set.insert(partition->Cast<BoundColumnRefExpression>().binding);
			}
		}
		partition_sets.push_back(std::move(set));
	}
	if (partition_sets.empty()) {
		return FinishPushdown(std::move(op));
	}
	FilterPushdown child_pushdown(optimizer, mark_to_semi_allowed);
	vector<unique_ptr<Filter>> leftover;
	for (auto &filter : filters) {
		vector<ColumnBinding> bindings;
		ExtractFilterBindings(*filter->filter, bindings);
		if (CanPushdownFilter(partition_sets, bindings)) {
			child_pushdown.filters.push_back(std::move(filter));
		} else {
			leftover.push_back(std::move(filter));
		}
	}
	op->children[0] = child_pushdown.Rewrite(std::move(op->children[0]));
	filters = std::move(leftover);
	return FinishPushdown(std::move(op));
}

} // namespace vellum
