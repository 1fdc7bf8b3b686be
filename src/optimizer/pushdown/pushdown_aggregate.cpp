#include "vellum/optimizer/filter_pushdown.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"
#include "vellum/planner/operator/logical_aggregate.hpp"
#include "vellum/planner/operator/logical_empty_result.hpp"

namespace vellum {

static unique_ptr<Expression> ReplaceGroupBindings(LogicalAggregate &aggr, unique_ptr<Expression> filter) {
	ExpressionIterator::VisitExpressionClassMutable(
	    filter, ExpressionClass::BOUND_COLUMN_REF, [&](unique_ptr<Expression> &child) {
		    auto index = child->Cast<BoundColumnRefExpression>().binding.column_index;
		    if (index >= aggr.groups.size()) {
			    throw InternalException("Attempted to access index %ld within vector of size %ld", index,
			                            aggr.groups.size());
		    }
		    child = aggr.groups[index]->Copy();
	    });
	return filter;
}

//! Whether the filter must stay above the aggregate.
static bool FilterStaysAbove(LogicalAggregate &aggr, FilterPushdown::Filter &filter) {
	if (filter.bindings.count(aggr.aggregate_index) || filter.bindings.count(aggr.groupings_index)) {
		return true;
	}
	if (aggr.groups.empty()) {
		// without GROUP BY an empty input still gives one row
		return true;
	}
	vector<ColumnBinding> bindings;
	FilterPushdown::ExtractFilterBindings(*filter.filter, bindings);
	if (bindings.empty()) {
		return true;
	}
	// a grouping set without the column outputs NULL for it: the filter's verdict differs there
	for (auto &grouping_set : aggr.grouping_sets) {
		for (auto &binding : bindings) {
			if (grouping_set.find(binding.column_index) == grouping_set.end()) {
				return true;
			}
		}
	}
	return false;
}

unique_ptr<LogicalOperator> FilterPushdown::PushdownAggregate(unique_ptr<LogicalOperator> op) {
	auto &aggr = op->Cast<LogicalAggregate>();
	FilterPushdown child_pushdown(optimizer, mark_to_semi_allowed);
	idx_t i = 0;
	while (i < filters.size()) {
		auto &filter = *filters[i];
		if (FilterStaysAbove(aggr, filter)) {
			i++;
			continue;
		}
		auto rebound = ReplaceGroupBindings(aggr, std::move(filter.filter));
		if (child_pushdown.AddFilter(std::move(rebound)) == FilterOutcome::NEVER_TRUE) {
			return make_uniq<LogicalEmptyResult>(std::move(op));
		}
		filters.erase(filters.begin() + static_cast<std::ptrdiff_t>(i));
	}
	child_pushdown.GenerateFilters();
	op->children[0] = child_pushdown.Rewrite(std::move(op->children[0]));
	return FinishPushdown(std::move(op));
}

} // namespace vellum
