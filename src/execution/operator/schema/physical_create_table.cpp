#include "vellum/execution/operator/schema/physical_create_table.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"

namespace vellum {

PhysicalCreateTable::PhysicalCreateTable(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                         SchemaCatalogEntry &schema, unique_ptr<BoundCreateTableInfo> info_p,
                                         idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::CREATE_TABLE, std::move(types), estimated_cardinality),
      schema(schema), info(std::move(info_p)) {}

PhysicalCreateTable::~PhysicalCreateTable() = default;

SourceResultType PhysicalCreateTable::GetData(ExecutionContext &context, DataChunk &chunk,
                                              OperatorSourceInput &input) const {
	auto &catalog = schema.ParentCatalog();
	catalog.CreateTable(catalog.GetCatalogTransaction(context.client), schema, *info);
	return SourceResultType::FINISHED;
}

} // namespace vellum
