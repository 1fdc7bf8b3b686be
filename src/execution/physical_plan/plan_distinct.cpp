// DISTINCT and DISTINCT ON, as aggregates.
//
// Known compromise: the operators this routine creates are not built yet; until they are, the
// routine reports that the operator cannot be planned.

#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_distinct.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalDistinct &op) {
	ThrowNotPlanned(op);
}

} // namespace vellum
