#include "vellum/execution/operator/schema/physical_create_function.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/parser/parsed_data/create_function_info.hpp"

namespace vellum {

PhysicalCreateFunction::PhysicalCreateFunction(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                               unique_ptr<CreateFunctionInfo> info_p, idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::CREATE_MACRO, std::move(types), estimated_cardinality),
      info(std::move(info_p)) {}

PhysicalCreateFunction::~PhysicalCreateFunction() = default;

SourceResultType PhysicalCreateFunction::GetData(ExecutionContext &context, DataChunk &chunk,
                                                 OperatorSourceInput &input) const {
	auto &catalog = Catalog::GetCatalog(context.client, info->catalog);
	catalog.CreateFunction(context.client, *info);
	return SourceResultType::FINISHED;
}

} // namespace vellum
