#include "vellum/execution/operator/helper/physical_pragma.hpp"

#include "vellum/execution/execution_context.hpp"
#include "vellum/function/function_parameters.hpp"

namespace vellum {

PhysicalPragma::PhysicalPragma(PhysicalPlan &physical_plan, unique_ptr<BoundPragmaInfo> info_p,
                               idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, TYPE, {LogicalType::BOOLEAN}, estimated_cardinality), info(std::move(info_p)) {}

SourceResultType PhysicalPragma::GetData(ExecutionContext &context, DataChunk &chunk,
                                         OperatorSourceInput &input) const {
	FunctionParameters parameters {info->parameters, info->named_parameters};
	info->function.function(context.client, parameters);
	return SourceResultType::FINISHED;
}

} // namespace vellum
