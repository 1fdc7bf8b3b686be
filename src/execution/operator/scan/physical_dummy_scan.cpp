#include "vellum/execution/operator/scan/physical_dummy_scan.hpp"

#include "vellum/common/types/data_chunk.hpp"

namespace vellum {

PhysicalDummyScan::PhysicalDummyScan(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                     idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::DUMMY_SCAN, std::move(types), estimated_cardinality) {}

SourceResultType PhysicalDummyScan::GetData(ExecutionContext &context, DataChunk &chunk,
                                            OperatorSourceInput &input) const {
	// The columns stay unwritten: the operators above a dummy scan never read them, only count
	// the one row.
	chunk.SetRowCount(1);
	return SourceResultType::FINISHED;
}

bool PhysicalDummyScan::IsSource() const {
	return true;
}

} // namespace vellum
