// Joins with an arbitrary condition: block-wise nested-loop joins.
//
// Known compromise: the operators this routine creates are not built yet; until they are, the
// routine reports that the operator cannot be planned.

#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_any_join.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalAnyJoin &op) {
	ThrowNotPlanned(op);
}

} // namespace vellum
