#pragma once

#include "vellum/execution/physical_operator.hpp"

namespace vellum {

//! No rows, with the column types of the subplan it replaces (one the optimizer proved empty).
//! Stateless, so any thread may run it.
class PhysicalEmptyResult : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::EMPTY_RESULT;

	PhysicalEmptyResult(PhysicalPlan &physical_plan, vector<LogicalType> types, idx_t estimated_cardinality);

public:
	//! Leaves the chunk empty and is done.
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override;
};

} // namespace vellum
