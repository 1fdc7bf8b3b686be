#include "vellum/execution/operator/scan/physical_empty_result.hpp"

namespace vellum {

PhysicalEmptyResult::PhysicalEmptyResult(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                         idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::EMPTY_RESULT, std::move(types), estimated_cardinality) {}

SourceResultType PhysicalEmptyResult::GetData(ExecutionContext &context, DataChunk &chunk,
                                              OperatorSourceInput &input) const {
	return SourceResultType::FINISHED;
}

bool PhysicalEmptyResult::IsSource() const {
	return true;
}

} // namespace vellum
