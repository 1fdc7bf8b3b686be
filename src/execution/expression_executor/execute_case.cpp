// CASE: the state with every WHEN, THEN and ELSE child and the two selections each WHEN splits
// the rows into.
//
// Known compromise: evaluating CASE (each branch only on the rows it decides, filled into one
// result) is not built yet and reports so.

#include "vellum/common/exception.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/planner/expression/bound_case_expression.hpp"

namespace vellum {

unique_ptr<ExpressionState> ExpressionExecutor::InitializeState(const BoundCaseExpression &expr,
                                                                ExpressionExecutorState &root) {
	auto result = make_uniq<CaseExpressionState>(expr, root);
	for (auto &case_check : expr.case_checks) {
		result->AddChild(*case_check.when_expr);
		result->AddChild(*case_check.then_expr);
	}
	result->AddChild(*expr.else_expr);
	result->Finalize();
	return std::move(result);
}

void ExpressionExecutor::Execute(const BoundCaseExpression &expr, ExpressionState *state, const SelectionVector *sel,
                                 idx_t count, Vector &result) {
	throw NotImplementedException("Evaluating CASE expressions is not implemented yet");
}

} // namespace vellum
