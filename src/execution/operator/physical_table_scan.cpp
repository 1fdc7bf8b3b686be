#include "vellum/execution/operator/scan/physical_table_scan.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

PhysicalTableScan::PhysicalTableScan(PhysicalPlan &physical_plan, vector<LogicalType> types, TableFunction function,
                                     unique_ptr<FunctionData> bind_data, idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::TABLE_SCAN, std::move(types), estimated_cardinality),
      function(std::move(function)), bind_data(std::move(bind_data)) {}

PhysicalTableScan::~PhysicalTableScan() = default;

bool PhysicalTableScan::IsSource() const {
	return true;
}

SourceResultType PhysicalTableScan::GetData(ExecutionContext &context, DataChunk &chunk,
                                            OperatorSourceInput &input) const {
	throw NotImplementedException("Scanning table function \"%s\" is not implemented yet", function.name);
}

} // namespace vellum
