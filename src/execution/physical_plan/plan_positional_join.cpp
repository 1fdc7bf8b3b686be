// Positional joins: row n of the left input beside row n of the right input.
//
// Known compromise: two plain table scans side by side could be read by one positional scan;
// that operator is not built yet, so every positional join runs through the positional join
// operator, which gives the same rows.

#include "vellum/execution/operator/join/physical_positional_join.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_positional_join.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalPositionalJoin &op) {
	auto &left = CreatePlan(*op.children[0]);
	auto &right = CreatePlan(*op.children[1]);
	return Make<PhysicalPositionalJoin>(op.types, left, right, op.estimated_cardinality);
}

} // namespace vellum
