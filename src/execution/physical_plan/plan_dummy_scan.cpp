// The one-row source of queries without FROM.

#include "vellum/execution/operator/scan/physical_dummy_scan.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_dummy_scan.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalDummyScan &op) {
	return Make<PhysicalDummyScan>(op.types, op.estimated_cardinality);
}

} // namespace vellum
