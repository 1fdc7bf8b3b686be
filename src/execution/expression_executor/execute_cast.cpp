// Casts, TRY_CAST included: the child's result converted by the bound cast function.

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/cast/cast_parameters.hpp"
#include "vellum/function/function.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"

#include <string>

namespace vellum {

unique_ptr<ExpressionState> ExpressionExecutor::InitializeState(const BoundCastExpression &expr,
                                                                ExpressionExecutorState &root) {
	auto result = make_uniq<ExecuteFunctionState>(expr, root);
	result->AddChild(*expr.child);
	result->Finalize();
	if (expr.bound_cast.init_local_state) {
		optional_ptr<ClientContext> context;
		if (root.executor && root.executor->HasContext()) {
			context = &root.executor->GetContext();
		}
		CastLocalStateParameters parameters(context, expr.bound_cast.bound_data.get());
		result->local_state = expr.bound_cast.init_local_state(parameters);
	}
	return std::move(result);
}

void ExpressionExecutor::Execute(const BoundCastExpression &expr, ExpressionState *state, const SelectionVector *sel,
                                 idx_t count, Vector &result) {
	auto &cast_state = state->Cast<ExecuteFunctionState>();
	cast_state.intermediate_chunk.Reset();
	auto &child = cast_state.intermediate_chunk.columns[0];
	Execute(*expr.child, cast_state.child_states[0].get(), sel, count, child);

	// with an error slot a failing row becomes NULL; without one it raises the conversion error
	std::string error_message;
	CastParameters parameters(expr.bound_cast.bound_data.get(), false, expr.try_cast ? &error_message : nullptr,
	                          cast_state.local_state.get());
	parameters.cast_source = expr.child.get();
	parameters.cast_target = &expr;
	parameters.query_location = expr.query_location;
	expr.bound_cast.function(child, result, count, parameters);
}

} // namespace vellum
