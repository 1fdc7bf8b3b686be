// CASE: each WHEN sees only the rows no earlier WHEN accepted, each THEN only the rows its WHEN
// accepted and the ELSE only the rows left over; the branches are filled into one result.

#include "vellum/common/exception.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/vector.hpp"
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

void ExpressionExecutor::Execute(const BoundCaseExpression &expr, ExpressionState *state_p, const SelectionVector *sel,
                                 idx_t count, Vector &result) {
	auto &state = state_p->Cast<CaseExpressionState>();
	state.intermediate_chunk.Reset();

	// While branches are filled, result is addressed by input row index; a given sel is
	// applied by the slice at the end.
	const SelectionVector *current_sel = sel;
	idx_t current_count = count;
	for (idx_t i = 0; i < expr.case_checks.size(); i++) {
		auto &case_check = expr.case_checks[i];
		auto when_state = state.child_states[i * 2].get();
		auto then_state = state.child_states[i * 2 + 1].get();
		// the false selection is both the rows still undecided and where the next WHEN puts
		// the rows it rejects
		auto true_count = Select(*case_check.when_expr, when_state, current_sel, current_count, &state.true_selection,
		                         &state.false_selection);
		if (true_count == 0) {
			continue;
		}
		if (true_count == current_count && current_count == count) {
			// the first WHEN to accept a row accepts all: no fill, no slice
			Execute(*case_check.then_expr, then_state, sel, count, result);
			return;
		}
		auto &then_result = state.intermediate_chunk.columns[i * 2 + 1];
		Execute(*case_check.then_expr, then_state, &state.true_selection, true_count, then_result);
		FillSwitch(then_result, result, state.true_selection, static_cast<sel_t>(true_count));
		current_sel = &state.false_selection;
		current_count -= true_count;
		if (current_count == 0) {
			break;
		}
	}
	if (current_count > 0) {
		auto else_state = state.child_states.back().get();
		if (current_count == count) {
			// no WHEN accepted a row
			Execute(*expr.else_expr, else_state, sel, count, result);
			return;
		}
		auto &else_result = state.intermediate_chunk.columns[expr.case_checks.size() * 2];
		Execute(*expr.else_expr, else_state, current_sel, current_count, else_result);
		FillSwitch(else_result, result, *current_sel, static_cast<sel_t>(current_count));
	}
	if (sel) {
		result.Slice(*sel, count);
	}
}

} // namespace vellum
