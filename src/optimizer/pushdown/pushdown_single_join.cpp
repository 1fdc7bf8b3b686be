#include "vellum/optimizer/filter_pushdown.hpp"
#include "vellum/planner/join_side.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

unique_ptr<LogicalOperator> FilterPushdown::PushdownSingleJoin(unique_ptr<LogicalOperator> op,
                                                               std::unordered_set<idx_t> &left_bindings,
                                                               std::unordered_set<idx_t> &right_bindings) {
	// a single join keeps every left row: only filters on the left side may go below it
	FilterPushdown left_pushdown(optimizer, mark_to_semi_allowed);
	FilterPushdown right_pushdown(optimizer, mark_to_semi_allowed);
	idx_t i = 0;
	while (i < filters.size()) {
		if (JoinSide::GetJoinSide(filters[i]->bindings, left_bindings, right_bindings) == JoinSide::LEFT) {
			left_pushdown.filters.push_back(std::move(filters[i]));
			filters.erase(filters.begin() + static_cast<std::ptrdiff_t>(i));
		} else {
			i++;
		}
	}
	op->children[0] = left_pushdown.Rewrite(std::move(op->children[0]));
	op->children[1] = right_pushdown.Rewrite(std::move(op->children[1]));
	return PushFinalFilters(std::move(op));
}

} // namespace vellum
