// CREATE TABLE and CREATE TABLE ... AS. The query of a CREATE TABLE AS runs only when the table
// will really be created by it: when a table of that name exists and is not replaced, the create
// operator alone applies the statement's on-conflict rule.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/execution/operator/schema/physical_create_table.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/planner/operator/logical_create_table.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"

namespace vellum {

PhysicalOperator &PhysicalPlanGenerator::CreatePlan(LogicalCreateTable &op) {
	auto &create_info = op.info->Base();
	auto &catalog = op.schema.ParentCatalog();
	auto existing = catalog.GetEntry(context, CatalogType::TABLE_ENTRY, create_info.schema, create_info.table,
	                                 OnEntryNotFound::RETURN_NULL);
	bool replace = create_info.on_conflict == OnCreateConflict::REPLACE_ON_CONFLICT;
	if ((!existing || replace) && !op.children.empty()) {
		auto &plan = CreatePlan(*op.children[0]);
		return catalog.PlanCreateTableAs(context, *this, op, plan);
	}
	return Make<PhysicalCreateTable>(op.types, op.schema, std::move(op.info), op.estimated_cardinality);
}

} // namespace vellum
