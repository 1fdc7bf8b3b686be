// DELETE, through the catalog of the table: the native catalog builds the
// delete operator over the planned input, which delivers the row ids.

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/execution/operator/persistent/physical_delete.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/operator/logical_delete.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalDelete &op) {
	return op.table.catalog.PlanDelete(context, *this, op);
}

PhysicalOperator &Catalog::PlanDelete(ClientContext &context, PhysicalPlanGenerator &planner, LogicalDelete &op) {
	auto &plan = planner.CreatePlan(*op.children[0]);
	return PlanDelete(context, planner, op, plan);
}

PhysicalOperator &VellCatalog::PlanDelete(ClientContext &context, PhysicalPlanGenerator &planner, LogicalDelete &op,
                                          PhysicalOperator &plan) {
	auto &bound_ref = op.expressions[0]->Cast<BoundReferenceExpression>();
	auto &del = planner.Make<PhysicalDelete>(op.types, op.table, op.table.GetStorage(), std::move(op.bound_constraints),
	                                         bound_ref.index, op.estimated_cardinality, op.return_chunk);
	del.children.push_back(plan);
	return del;
}

} // namespace vellum
