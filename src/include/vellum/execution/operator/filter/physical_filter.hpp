#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/execution/caching_physical_operator.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! Keeps the rows of each chunk for which the predicate holds. Copies no data: a chunk whose
//! rows all pass is handed on by reference, any other as a selection over the input's vectors;
//! small outputs are gathered into fuller chunks by the caching base. Runs on any number of
//! threads, each with its own FilterState.
class PhysicalFilter : public CachingPhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::FILTER;

	//! One expression is the predicate; several (or none) are combined into one AND.
	PhysicalFilter(PhysicalPlan &physical_plan, vector<LogicalType> types, vector<unique_ptr<Expression>> select_list,
	               idx_t estimated_cardinality);

	//! The predicate.
	unique_ptr<Expression> expression;

public:
	unique_ptr<OperatorState> GetOperatorState(ExecutionContext &context) const override;
	bool ParallelOperator() const override;
	//! "__expression__" (the predicate's name) and the estimate.
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;

protected:
	OperatorResultType ExecuteInternal(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                                   GlobalOperatorState &gstate, OperatorState &state) const override;
};

} // namespace vellum
