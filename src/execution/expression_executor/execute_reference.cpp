// Column references: the result refers to (or, under a selection, slices) the input column.

#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"

namespace vellum {

unique_ptr<ExpressionState> ExpressionExecutor::InitializeState(const BoundReferenceExpression &expr,
                                                                ExpressionExecutorState &root) {
	auto result = make_uniq<ExpressionState>(expr, root);
	result->Finalize();
	return result;
}

void ExpressionExecutor::Execute(const BoundReferenceExpression &expr, ExpressionState *state,
                                 const SelectionVector *sel, idx_t count, Vector &result) {
	idx_t column_count = chunk ? chunk->ColumnCount() : 0;
	if (expr.index >= column_count) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", expr.index, column_count);
	}
	auto &column = chunk->columns[expr.index];
	if (sel) {
		result.Slice(column, *sel, count);
	} else {
		result.Reference(column);
	}
}

} // namespace vellum
