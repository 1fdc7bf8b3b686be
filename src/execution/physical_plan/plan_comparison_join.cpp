// Comparison joins. Joins with an equality condition become hash joins; the range, nested-loop,
// delim and AsOf joins are not built yet and report that they cannot be planned.

#include "vellum/common/exception.hpp"
#include "vellum/execution/operator/join/physical_hash_join.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalComparisonJoin &op) {
	if (op.type != LogicalOperatorType::LOGICAL_COMPARISON_JOIN) {
		ThrowNotPlanned(op);
	}
	idx_t range_count = 0;
	if (!op.HasEquality(range_count)) {
		throw NotImplementedException("Comparison joins without an equality condition are not implemented yet");
	}
	if (op.predicate) {
		throw NotImplementedException("Comparison joins with an extra predicate are not implemented yet");
	}
	auto &left = CreatePlan(*op.children[0]);
	auto &right = CreatePlan(*op.children[1]);
	return Make<PhysicalHashJoin>(op, left, right, std::move(op.conditions), op.join_type, op.left_projection_map,
	                              op.right_projection_map, op.estimated_cardinality);
}

} // namespace vellum
