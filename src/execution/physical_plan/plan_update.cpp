// UPDATE, through the catalog of the table: the native catalog builds the
// update operator over the planned input, which delivers the new values and,
// last, the row ids.

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/execution/operator/persistent/physical_update.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/planner/operator/logical_update.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalUpdate &op) {
	return op.table.catalog.PlanUpdate(context, *this, op);
}

PhysicalOperator &Catalog::PlanUpdate(ClientContext &context, PhysicalPlanGenerator &planner, LogicalUpdate &op) {
	auto &plan = planner.CreatePlan(*op.children[0]);
	return PlanUpdate(context, planner, op, plan);
}

PhysicalOperator &VellCatalog::PlanUpdate(ClientContext &context, PhysicalPlanGenerator &planner, LogicalUpdate &op,
                                          PhysicalOperator &plan) {
	auto &update = planner
	                   .Make<PhysicalUpdate>(op.types, op.table, op.table.GetStorage(), op.columns,
	                                         std::move(op.expressions), std::move(op.bound_defaults),
	                                         std::move(op.bound_constraints), op.estimated_cardinality, op.return_chunk)
	                   .Cast<PhysicalUpdate>();
	update.update_is_del_and_insert = op.update_is_del_and_insert;
	update.children.push_back(plan);
	return update;
}

} // namespace vellum
