#include "vellum/optimizer/filter_pushdown.hpp"
#include "vellum/planner/operator/logical_distinct.hpp"
#include "vellum/planner/operator/logical_empty_result.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_limit.hpp"
#include "vellum/planner/operator/logical_unnest.hpp"

// The rules of the operators that pass or stop filters without rewriting them: DISTINCT, UNNEST,
// filters and LIMIT.

namespace vellum {

unique_ptr<LogicalOperator> FilterPushdown::PushdownDistinct(unique_ptr<LogicalOperator> op) {
	auto &distinct = op->Cast<LogicalDistinct>();
	if (distinct.order_by) {
		// DISTINCT ON with ORDER BY keeps the first row of each group: filtering first could
		// make another row the first
		return FinishPushdown(std::move(op));
	}
	op->children[0] = Rewrite(std::move(op->children[0]));
	return op;
}

unique_ptr<LogicalOperator> FilterPushdown::PushdownUnnest(unique_ptr<LogicalOperator> op) {
	auto &unnest = op->Cast<LogicalUnnest>();
	FilterPushdown child_pushdown(optimizer, mark_to_semi_allowed);
	vector<unique_ptr<Expression>> remaining;
	for (auto &filter : filters) {
		if (filter->bindings.count(unnest.unnest_index)) {
			remaining.push_back(std::move(filter->filter));
			continue;
		}
		if (child_pushdown.AddFilter(std::move(filter->filter)) == FilterOutcome::NEVER_TRUE) {
			return make_uniq<LogicalEmptyResult>(std::move(op));
		}
	}
	filters.clear();
	child_pushdown.GenerateFilters();
	op->children[0] = child_pushdown.Rewrite(std::move(op->children[0]));
	if (op->children[0]->type == LogicalOperatorType::LOGICAL_EMPTY_RESULT) {
		return make_uniq<LogicalEmptyResult>(std::move(op));
	}
	return AddLogicalFilter(std::move(op), std::move(remaining));
}

unique_ptr<LogicalOperator> FilterPushdown::PushdownFilter(unique_ptr<LogicalOperator> op) {
	auto &filter = op->Cast<LogicalFilter>();
	if (filter.HasProjectionMap()) {
		return FinishPushdown(std::move(op));
	}
	for (auto &expr : filter.expressions) {
		if (AddFilter(std::move(expr)) == FilterOutcome::NEVER_TRUE) {
			return make_uniq<LogicalEmptyResult>(std::move(op));
		}
	}
	GenerateFilters();
	return Rewrite(std::move(op->children[0]));
}

unique_ptr<LogicalOperator> FilterPushdown::PushdownLimit(unique_ptr<LogicalOperator> op) {
	auto &limit = op->Cast<LogicalLimit>();
	if (limit.limit_val.Type() == LimitNodeType::CONSTANT_VALUE && limit.limit_val.GetConstantValue() == 0) {
		return make_uniq<LogicalEmptyResult>(std::move(op));
	}
	// filtering first would let other rows into the limit
	return FinishPushdown(std::move(op));
}

} // namespace vellum
