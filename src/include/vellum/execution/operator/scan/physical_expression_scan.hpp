#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! The rows of a VALUES list: every input row of its one child (a dummy scan, or the plans of
//! the subqueries inside the values over one) yields one output row per list of expressions,
//! list after list. Runs on any number of threads, each with its own ExpressionScanState.
//!
//! Lists of foldable expressions never run here: the planner evaluates them once and scans the
//! result instead (see IsFoldable).
class PhysicalExpressionScan : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::EXPRESSION_SCAN;

	//! Requires: every list has one expression per output type.
	PhysicalExpressionScan(PhysicalPlan &physical_plan, vector<LogicalType> types,
	                       vector<vector<unique_ptr<Expression>>> expressions, idx_t estimated_cardinality);

	//! One list per output row; expression i of a list yields column i.
	vector<vector<unique_ptr<Expression>>> expressions;

public:
	unique_ptr<OperatorState> GetOperatorState(ExecutionContext &context) const override;
	//! Appends the rows of as many lists as fit into one chunk of 2048 rows; HAVE_MORE_OUTPUT
	//! while lists remain for this input chunk, NEED_MORE_INPUT once all were evaluated.
	OperatorResultType Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                           GlobalOperatorState &gstate, OperatorState &state) const override;
	bool ParallelOperator() const override;

	//! Whether every expression of every list is foldable (true without lists).
	bool IsFoldable() const;
	//! Evaluates list `expression_index` over the input (one row without one) and appends the
	//! rows to `result`, which must have room for them. Uses `temp_chunk` as scratch space, or a
	//! chunk of its own when none is given. InternalException for an index past the lists.
	void EvaluateExpression(ClientContext &context, idx_t expression_index, optional_ptr<DataChunk> child_chunk,
	                        DataChunk &result, optional_ptr<DataChunk> temp_chunk = nullptr) const;
};

} // namespace vellum
