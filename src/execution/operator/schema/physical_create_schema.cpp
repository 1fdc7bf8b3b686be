#include "vellum/execution/operator/schema/physical_create_schema.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"

namespace vellum {

PhysicalCreateSchema::PhysicalCreateSchema(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                           unique_ptr<CreateSchemaInfo> info_p, idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::CREATE_SCHEMA, std::move(types), estimated_cardinality),
      info(std::move(info_p)) {}

PhysicalCreateSchema::~PhysicalCreateSchema() = default;

SourceResultType PhysicalCreateSchema::GetData(ExecutionContext &context, DataChunk &chunk,
                                               OperatorSourceInput &input) const {
	auto &catalog = Catalog::GetCatalog(context.client, info->catalog);
	if (catalog.IsSystemCatalog()) {
		throw BinderException("Cannot create schema in system catalog");
	}
	catalog.CreateSchema(context.client, *info);
	return SourceResultType::FINISHED;
}

} // namespace vellum
