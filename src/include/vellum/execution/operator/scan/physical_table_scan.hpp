#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/function/table_function.hpp"

namespace vellum {

//! A scan through a table function.
//!
//! This holds only what the scheduler reads: the table function, whose global-initialization
//! mode decides when the scan's global state is made, and its bind data. The scan itself comes
//! with the operators, together with the full constructor (column ids, projections, filters);
//! until then reading from it raises NotImplementedException.
class PhysicalTableScan : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::TABLE_SCAN;

	PhysicalTableScan(PhysicalPlan &physical_plan, vector<LogicalType> types, TableFunction function,
	                  unique_ptr<FunctionData> bind_data, idx_t estimated_cardinality);
	~PhysicalTableScan() override;

	TableFunction function;
	unique_ptr<FunctionData> bind_data;

public:
	bool IsSource() const override;
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
};

} // namespace vellum
