#include "vellum/execution/operator/schema/physical_alter.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/parser/parsed_data/alter_info.hpp"

namespace vellum {

PhysicalAlter::PhysicalAlter(PhysicalPlan &physical_plan, vector<LogicalType> types, unique_ptr<AlterInfo> info_p,
                             idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::ALTER, std::move(types), estimated_cardinality),
      info(std::move(info_p)) {}

PhysicalAlter::~PhysicalAlter() = default;

SourceResultType PhysicalAlter::GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const {
	auto &catalog = Catalog::GetCatalog(context.client, info->catalog);
	catalog.Alter(context.client, *info);
	return SourceResultType::FINISHED;
}

} // namespace vellum
