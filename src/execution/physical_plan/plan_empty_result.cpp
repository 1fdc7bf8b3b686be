// Subplans proven to produce no rows.

#include "vellum/execution/operator/scan/physical_empty_result.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_empty_result.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalEmptyResult &op) {
	return Make<PhysicalEmptyResult>(op.types, op.estimated_cardinality);
}

} // namespace vellum
