// ORDER BY.

#include "vellum/execution/operator/order/physical_order.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_order.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalOrder &op) {
	auto &plan = CreatePlan(*op.children[0]);
	if (op.orders.empty()) {
		return plan;
	}
	vector<idx_t> projections;
	if (op.HasProjectionMap()) {
		projections = std::move(op.projections);
	} else {
		for (idx_t i = 0; i < plan.types.size(); i++) {
			projections.push_back(i);
		}
	}
	auto &order = Make<PhysicalOrder>(op.types, std::move(op.orders), std::move(projections), op.estimated_cardinality,
	                                  false);
	order.children.push_back(plan);
	return order;
}

} // namespace vellum
