// Comparison joins. A join without conditions is a cross product and a join with an equality
// condition a hash join, whatever its other conditions. Joins on range or inequality
// conditions alone need the merge, IE and nested-loop joins, which are not built yet; delim
// and AsOf joins are not planned yet either.

#include "vellum/common/exception.hpp"
#include "vellum/execution/operator/join/physical_cross_product.hpp"
#include "vellum/execution/operator/join/join_filter_pushdown.hpp"
#include "vellum/execution/operator/join/physical_hash_join.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalComparisonJoin &op) {
	if (op.type != LogicalOperatorType::LOGICAL_COMPARISON_JOIN) {
		ThrowNotPlanned(op);
	}
	if (op.predicate) {
		throw NotImplementedException("Comparison joins with an extra predicate are not implemented yet");
	}
	auto left_estimate = op.children[0]->EstimateCardinality(context);
	auto right_estimate = op.children[1]->EstimateCardinality(context);
	auto &left = CreatePlan(*op.children[0]);
	auto &right = CreatePlan(*op.children[1]);
	left.estimated_cardinality = left_estimate;
	right.estimated_cardinality = right_estimate;
	if (op.conditions.empty()) {
		return Make<PhysicalCrossProduct>(op.types, left, right, op.estimated_cardinality);
	}
	idx_t range_count = 0;
	if (!op.HasEquality(range_count)) {
		throw NotImplementedException("Comparison joins without an equality condition are not implemented yet");
	}
	return Make<PhysicalHashJoin>(op, left, right, std::move(op.conditions), op.join_type, op.left_projection_map,
	                              op.right_projection_map, op.estimated_cardinality, std::move(op.filter_pushdown));
}

} // namespace vellum
