// Constants: the result becomes a constant vector holding the value.

#include "vellum/execution/expression_executor.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"

namespace vellum {

unique_ptr<ExpressionState> ExpressionExecutor::InitializeState(const BoundConstantExpression &expr,
                                                                ExpressionExecutorState &root) {
	auto result = make_uniq<ExpressionState>(expr, root);
	result->Finalize();
	return result;
}

void ExpressionExecutor::Execute(const BoundConstantExpression &expr, ExpressionState *state,
                                 const SelectionVector *sel, idx_t count, Vector &result) {
	result.Reference(expr.value);
}

} // namespace vellum
