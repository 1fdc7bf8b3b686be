#include "vellum/common/exception.hpp"
#include "vellum/execution/operator/helper/physical_vacuum.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_vacuum.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalVacuum &op) {
	if (!op.children.empty()) {
		// the distinct-value sketches cannot be built or installed into a table yet
		throw NotImplementedException("VACUUM and ANALYZE of a table are not implemented yet");
	}
	return Make<PhysicalVacuum>(std::move(op.info), op.estimated_cardinality);
}

} // namespace vellum
