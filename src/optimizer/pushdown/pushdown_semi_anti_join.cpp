#include "vellum/optimizer/filter_pushdown.hpp"
#include "vellum/planner/operator/logical_empty_result.hpp"
#include "vellum/planner/operator/logical_join.hpp"

namespace vellum {

unique_ptr<LogicalOperator> FilterPushdown::PushdownSemiAntiJoin(unique_ptr<LogicalOperator> op) {
	if (op->type == LogicalOperatorType::LOGICAL_DELIM_JOIN) {
		return FinishPushdown(std::move(op));
	}
	// the join outputs left rows only: every filter reads the left side
	op->children[0] = Rewrite(std::move(op->children[0]));
	FilterPushdown right_pushdown(optimizer, mark_to_semi_allowed);
	op->children[1] = right_pushdown.Rewrite(std::move(op->children[1]));

	bool left_empty = op->children[0]->type == LogicalOperatorType::LOGICAL_EMPTY_RESULT;
	bool right_empty = op->children[1]->type == LogicalOperatorType::LOGICAL_EMPTY_RESULT;
	if (left_empty) {
		return make_uniq<LogicalEmptyResult>(std::move(op));
	}
	if (right_empty) {
		if (op->Cast<LogicalJoin>().join_type == JoinType::ANTI) {
			// nothing to match against: every left row survives
			return std::move(op->children[0]);
		}
		return make_uniq<LogicalEmptyResult>(std::move(op));
	}
	return op;
}

} // namespace vellum
