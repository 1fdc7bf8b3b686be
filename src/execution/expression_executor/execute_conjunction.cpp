// AND and OR: evaluated with three-valued logic over every child, and selected child by child
// on the rows still undecided, in the order the adaptive filter keeps.

#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/execution/adaptive_filter.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"

namespace vellum {

unique_ptr<ExpressionState> ExpressionExecutor::InitializeState(const BoundConjunctionExpression &expr,
                                                                ExpressionExecutorState &root) {
	auto result = make_uniq<ConjunctionState>(expr, root);
	for (auto &child : expr.children) {
		result->AddChild(*child);
	}
	result->Finalize();
	return std::move(result);
}

void ExpressionExecutor::Execute(const BoundConjunctionExpression &expr, ExpressionState *state,
                                 const SelectionVector *sel, idx_t count, Vector &result) {
	state->intermediate_chunk.Reset();
	// every child is evaluated, without shortcut: the value of each row needs all of them
	for (idx_t i = 0; i < expr.children.size(); i++) {
		auto &current = state->intermediate_chunk.columns[i];
		Execute(*expr.children[i], state->child_states[i].get(), sel, count, current);
		if (i == 0) {
			result.Reference(current);
			continue;
		}
		Vector combined(LogicalType::BOOLEAN);
		switch (expr.type) {
		case ExpressionType::CONJUNCTION_AND:
			VectorOperations::And(current, result, combined, count);
			break;
		case ExpressionType::CONJUNCTION_OR:
			VectorOperations::Or(current, result, combined, count);
			break;
		default:
			throw InternalException("Unknown conjunction type!");
		}
		result.Reference(combined);
	}
}

namespace {

void AppendSelection(SelectionVector &target, idx_t target_offset, const SelectionVector &source, idx_t count) {
	for (idx_t i = 0; i < count; i++) {
		target.SetIndex(target_offset + i, source.GetIndex(i));
	}
}

} // namespace

idx_t ExpressionExecutor::Select(const BoundConjunctionExpression &expr, ExpressionState *state_p,
                                 const SelectionVector *sel, idx_t count, SelectionVector *true_sel,
                                 SelectionVector *false_sel) {
	auto &state = state_p->Cast<ConjunctionState>();
	auto &filter = *state.adaptive_filter;
	auto &temporary_true = state.temporary_true_sel;
	auto &temporary_false = state.temporary_false_sel;

	auto filter_state = filter.BeginFilter();
	if (expr.type == ExpressionType::CONJUNCTION_AND) {
		// each child sees only the rows every earlier child accepted; the rejected rows are
		// gathered child by child
		SelectionVector *child_false = false_sel ? &temporary_false : nullptr;
		if (!true_sel) {
			true_sel = &temporary_true;
		}
		const SelectionVector *current_sel = sel;
		idx_t current_count = count;
		idx_t false_count = 0;
		for (idx_t i = 0; i < expr.children.size(); i++) {
			auto child_index = filter.permutation[i];
			auto true_count = Select(*expr.children[child_index], state.child_states[child_index].get(), current_sel,
			                         current_count, true_sel, child_false);
			auto rejected = current_count - true_count;
			if (rejected > 0 && false_sel) {
				AppendSelection(*false_sel, false_count, temporary_false, rejected);
				false_count += rejected;
			}
			current_count = true_count;
			if (current_count == 0) {
				break;
			}
			if (current_count < count) {
				current_sel = true_sel;
			}
		}
		filter.EndFilter(filter_state);
		return current_count;
	}
	// OR: each child sees only the rows no earlier child accepted
	SelectionVector *child_true = true_sel ? &temporary_true : nullptr;
	if (!false_sel) {
		false_sel = &temporary_false;
	}
	const SelectionVector *current_sel = sel;
	idx_t current_count = count;
	idx_t result_count = 0;
	for (idx_t i = 0; i < expr.children.size(); i++) {
		auto child_index = filter.permutation[i];
		auto true_count = Select(*expr.children[child_index], state.child_states[child_index].get(), current_sel,
		                         current_count, child_true, false_sel);
		if (true_count > 0) {
			if (true_sel) {
				AppendSelection(*true_sel, result_count, temporary_true, true_count);
			}
			result_count += true_count;
			current_count -= true_count;
			current_sel = false_sel;
		}
	}
	if (true_sel) {
		true_sel->Sort(result_count);
	}
	filter.EndFilter(filter_state);
	return result_count;
}

} // namespace vellum
