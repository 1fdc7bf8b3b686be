#pragma once

#include "vellum/execution/physical_operator.hpp"
#include "vellum/planner/bound_result_modifier.hpp"

namespace vellum {

//! LIMIT and OFFSET cut as chunks pass through the pipeline. One shared atomic counter hands
//! each chunk a disjoint range of positions in arrival order, so exactly the rows at positions
//! offset to offset + limit - 1 pass. Without `parallel` the pipeline runs on one thread and
//! arrival order is input order; with it, whichever rows arrive there pass, which the planner
//! allows only where order need not be kept.
class PhysicalStreamingLimit : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::STREAMING_LIMIT;

	PhysicalStreamingLimit(PhysicalPlan &physical_plan, vector<LogicalType> types, BoundLimitNode limit_val,
	                       BoundLimitNode offset_val, idx_t estimated_cardinality, bool parallel);

	BoundLimitNode limit_val;
	BoundLimitNode offset_val;
	bool parallel;

public:
	unique_ptr<OperatorState> GetOperatorState(ExecutionContext &context) const override;
	unique_ptr<GlobalOperatorState> GetGlobalOperatorState(ClientContext &context) const override;
	OperatorResultType Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                           GlobalOperatorState &gstate, OperatorState &state) const override;
	OrderPreservationType OperatorOrder() const override;
	bool ParallelOperator() const override;
};

} // namespace vellum
