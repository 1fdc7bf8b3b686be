// Top-N.
//
// Known compromise: the operators this routine creates are not built yet; until they are, the
// routine reports that the operator cannot be planned.

#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_top_n.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalTopN &op) {
	ThrowNotPlanned(op);
}

} // namespace vellum
