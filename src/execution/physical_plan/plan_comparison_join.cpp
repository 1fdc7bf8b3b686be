// Comparison, delim and AsOf joins: hash, IE, piecewise merge, nested-loop and AsOf joins.
//
// Known compromise: the operators this routine creates are not built yet; until they are, the
// routine reports that the operator cannot be planned.

#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalComparisonJoin &op) {
	ThrowNotPlanned(op);
}

} // namespace vellum
