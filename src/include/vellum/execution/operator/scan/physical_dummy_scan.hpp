#pragma once

#include "vellum/execution/physical_operator.hpp"

namespace vellum {

//! Exactly one row without column values: the source of queries without FROM and of VALUES
//! lists. Stateless, so any thread may run it.
class PhysicalDummyScan : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::DUMMY_SCAN;

	PhysicalDummyScan(PhysicalPlan &physical_plan, vector<LogicalType> types, idx_t estimated_cardinality);

public:
	//! Sets the row count to 1 without writing a column, and is done.
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override;
};

} // namespace vellum
