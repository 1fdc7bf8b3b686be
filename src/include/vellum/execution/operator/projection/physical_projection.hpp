#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! Computes the select list over each chunk, one output column per expression, vector at a
//! time. Runs on any number of threads, each with its own ProjectionState.
class PhysicalProjection : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::PROJECTION;

	PhysicalProjection(PhysicalPlan &physical_plan, vector<LogicalType> types,
	                   vector<unique_ptr<Expression>> select_list, idx_t estimated_cardinality);

	vector<unique_ptr<Expression>> select_list;

public:
	unique_ptr<OperatorState> GetOperatorState(ExecutionContext &context) const override;
	OperatorResultType Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                           GlobalOperatorState &gstate, OperatorState &state) const override;
	bool ParallelOperator() const override;
	//! "__projections__" (the expressions' names, one per line) and the estimate.
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;
};

} // namespace vellum
