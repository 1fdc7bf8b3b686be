// Recursive and materialized CTEs.
//
// Known compromise: the operators these routines create are not built yet; until they are, the
// routines report that the operator cannot be planned.

#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_cte.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalRecursiveCTE &op) {
	ThrowNotPlanned(op);
}

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalMaterializedCTE &op) {
	ThrowNotPlanned(op);
}

} // namespace vellum
