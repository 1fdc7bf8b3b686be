// UPDATE, through the catalog of the updated table.
//
// Known compromise: the operators this routine creates are not built yet; until they are, the
// routine reports that the operator cannot be planned.

#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_update.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalUpdate &op) {
	ThrowNotPlanned(op);
}

} // namespace vellum
