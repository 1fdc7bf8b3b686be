// LIMIT and OFFSET: streaming, batch or percentage limits.
//
// Known compromise: the operators this routine creates are not built yet; until they are, the
// routine reports that the operator cannot be planned.

#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_limit.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalLimit &op) {
	ThrowNotPlanned(op);
}

} // namespace vellum
