// ORDER BY.
//
// Known compromise: the operators this routine creates are not built yet; until they are, the
// routine reports that the operator cannot be planned.

#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_order.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalOrder &op) {
	ThrowNotPlanned(op);
}

} // namespace vellum
