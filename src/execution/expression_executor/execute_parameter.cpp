// Prepared-statement parameters: the value bound at the time of the call, as a constant.

#include "vellum/execution/expression_executor.hpp"
#include "vellum/planner/expression/bound_parameter_expression.hpp"

namespace vellum {

unique_ptr<ExpressionState> ExpressionExecutor::InitializeState(const BoundParameterExpression &expr,
                                                                ExpressionExecutorState &root) {
	auto result = make_uniq<ExpressionState>(expr, root);
	result->Finalize();
	return result;
}

void ExpressionExecutor::Execute(const BoundParameterExpression &expr, ExpressionState *state,
                                 const SelectionVector *sel, idx_t count, Vector &result) {
	// read at every call: values bound after the state was built are the ones used
	result.Reference(expr.parameter_data->value);
}

} // namespace vellum
