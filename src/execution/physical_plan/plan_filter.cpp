// Filters, with a projection for their projection map.

#include "vellum/execution/operator/filter/physical_filter.hpp"
#include "vellum/execution/operator/projection/physical_projection.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/operator/logical_filter.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalFilter &op) {
	auto &plan = CreatePlan(*op.children[0]);
	optional_ptr<PhysicalOperator> current = &plan;
	if (!op.expressions.empty()) {
		auto &filter = Make<PhysicalFilter>(plan.types, std::move(op.expressions), op.estimated_cardinality);
		filter.children.push_back(plan);
		current = &filter;
	}
	if (op.HasProjectionMap()) {
		vector<unique_ptr<Expression>> select_list;
		for (idx_t i = 0; i < op.projection_map.size(); i++) {
			select_list.push_back(make_uniq<BoundReferenceExpression>(op.types[i], op.projection_map[i]));
		}
		auto &projection = Make<PhysicalProjection>(op.types, std::move(select_list), op.estimated_cardinality);
		projection.children.push_back(*current);
		current = &projection;
	}
	return *current;
}

} // namespace vellum
