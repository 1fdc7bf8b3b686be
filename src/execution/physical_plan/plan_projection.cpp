// Projections of the select list.

#include "vellum/execution/operator/projection/physical_projection.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/operator/logical_projection.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalProjection &op) {
	auto &plan = CreatePlan(*op.children[0]);
	if (plan.types.size() == op.types.size()) {
		// A projection that forwards every input column in order does nothing.
		bool omit_projection = true;
		for (idx_t i = 0; i < op.types.size(); i++) {
			if (op.expressions[i]->GetExpressionClass() != ExpressionClass::BOUND_REF) {
				omit_projection = false;
				break;
			}
			if (op.expressions[i]->Cast<BoundReferenceExpression>().index != i) {
				omit_projection = false;
				break;
			}
		}
		if (omit_projection) {
			return plan;
		}
	}
	auto &projection = Make<PhysicalProjection>(op.types, std::move(op.expressions), op.estimated_cardinality);
	projection.children.push_back(plan);
	return projection;
}

} // namespace vellum
