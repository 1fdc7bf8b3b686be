#include "vellum/execution/operator/helper/physical_vacuum.hpp"

namespace vellum {

PhysicalVacuum::PhysicalVacuum(PhysicalPlan &physical_plan, unique_ptr<VacuumInfo> info_p,
                               idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, TYPE, {LogicalType::BOOLEAN}, estimated_cardinality), info(std::move(info_p)) {}

SourceResultType PhysicalVacuum::GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const {
	return SourceResultType::FINISHED;
}

} // namespace vellum
