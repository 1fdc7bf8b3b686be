// Operators: IN and NOT IN, IS NULL, IS NOT NULL, NOT, COALESCE and TRY.

#include "vellum/common/error_data.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/planner/expression/bound_operator_expression.hpp"

#include <algorithm>

namespace vellum {

unique_ptr<ExpressionState> ExpressionExecutor::InitializeState(const BoundOperatorExpression &expr,
                                                                ExpressionExecutorState &root) {
	auto result = make_uniq<ExpressionState>(expr, root);
	for (auto &child : expr.children) {
		result->AddChild(*child);
	}
	result->Finalize();
	return result;
}

void ExpressionExecutor::Execute(const BoundOperatorExpression &expr, ExpressionState *state,
                                 const SelectionVector *sel, idx_t count, Vector &result) {
	switch (expr.type) {
	case ExpressionType::COMPARE_IN:
	case ExpressionType::COMPARE_NOT_IN:
		ExecuteIn(expr, state, sel, count, result);
		return;
	case ExpressionType::OPERATOR_COALESCE:
		ExecuteCoalesce(expr, state, sel, count, result);
		return;
	case ExpressionType::OPERATOR_TRY:
		ExecuteTry(expr, state, sel, count, result);
		return;
	default:
		break;
	}
	if (expr.children.size() != 1) {
		throw NotImplementedException("operator");
	}
	state->intermediate_chunk.Reset();
	auto &child = state->intermediate_chunk.columns[0];
	Execute(*expr.children[0], state->child_states[0].get(), sel, count, child);
	switch (expr.type) {
	case ExpressionType::OPERATOR_IS_NULL:
		VectorOperations::IsNull(child, result, count);
		break;
	case ExpressionType::OPERATOR_IS_NOT_NULL:
		VectorOperations::IsNotNull(child, result, count);
		break;
	case ExpressionType::OPERATOR_NOT:
		VectorOperations::Not(child, result, count);
		break;
	default:
		throw NotImplementedException("Unsupported operator type with 1 child!");
	}
}

void ExpressionExecutor::ExecuteIn(const BoundOperatorExpression &expr, ExpressionState *state,
                                   const SelectionVector *sel, idx_t count, Vector &result) {
	if (expr.children.size() < 2) {
		throw InvalidInputException("IN needs at least two children");
	}
	Vector tested(expr.children[0]->return_type);
	Execute(*expr.children[0], state->child_states[0].get(), sel, count, tested);
	// one equality per list element, ORed in list order: NULLs follow from three-valued logic
	Vector answer(LogicalType::BOOLEAN);
	for (idx_t i = 1; i < expr.children.size(); i++) {
		Vector element(expr.children[i]->return_type);
		Vector equal(LogicalType::BOOLEAN);
		Execute(*expr.children[i], state->child_states[i].get(), sel, count, element);
		VectorOperations::Equals(tested, element, equal, count);
		if (i == 1) {
			answer.Reference(equal);
		} else {
			Vector combined(LogicalType::BOOLEAN);
			VectorOperations::Or(answer, equal, combined, count);
			answer.Reference(combined);
		}
	}
	if (expr.type == ExpressionType::COMPARE_NOT_IN) {
		VectorOperations::Not(answer, result, count);
	} else {
		result.Reference(answer);
	}
}

void ExpressionExecutor::ExecuteCoalesce(const BoundOperatorExpression &expr, ExpressionState *state,
                                        const SelectionVector *sel, idx_t count, Vector &result) {
	// two lists of still-NULL rows take turns, so that one is read while the other is written
	SelectionVector null_rows_a(count);
	SelectionVector null_rows_b(count);
	SelectionVector slice_sel(count);
	SelectionVector result_sel(count);
	const SelectionVector *current_sel = sel;
	SelectionVector *next_sel = &null_rows_a;
	idx_t remaining_count = count;
	for (idx_t child_index = 0; child_index < expr.children.size(); child_index++) {
		auto &child = *expr.children[child_index];
		Vector child_result(child.return_type);
		Execute(child, state->child_states[child_index].get(), current_sel, remaining_count, child_result);
		UnifiedVectorFormat format;
		child_result.ToUnifiedFormat(remaining_count, format);

		idx_t valid_count = 0;
		idx_t next_count = 0;
		for (idx_t i = 0; i < remaining_count; i++) {
			auto row = current_sel ? current_sel->GetIndex(i) : i;
			if (format.validity.RowIsValid(format.sel->GetIndex(i))) {
				slice_sel.SetIndex(valid_count, i);
				result_sel.SetIndex(valid_count++, row);
			} else {
				next_sel->SetIndex(next_count++, row);
			}
		}
		if (valid_count > 0) {
			child_result.Slice(slice_sel, valid_count);
			FillSwitch(child_result, result, result_sel, static_cast<sel_t>(valid_count));
		}
		current_sel = next_sel;
		next_sel = next_sel == &null_rows_a ? &null_rows_b : &null_rows_a;
		remaining_count = next_count;
		if (remaining_count == 0) {
			break;
		}
	}
	// rows NULL in every child
	for (idx_t i = 0; i < remaining_count; i++) {
		FlatVector::SetNull(result, current_sel->GetIndex(i), true);
	}
	if (sel) {
		result.Slice(*sel, count);
	} else if (count == 1) {
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
	}
}

namespace {

//! Rethrows the error in flight unless it is one that TRY turns into NULL.
void RethrowUnlessExecutionError(std::exception &ex) {
	ErrorData error(ex);
	if (!Exception::IsExecutionError(error.Type())) {
		throw;
	}
}

} // namespace

void ExpressionExecutor::ExecuteTry(const BoundOperatorExpression &expr, ExpressionState *state,
                                    const SelectionVector *sel, idx_t count, Vector &result) {
	auto &child = *expr.children[0];
	auto child_state = state->child_states[0].get();
	try {
		Execute(child, child_state, sel, count, result);
		return;
	} catch (std::exception &ex) {
		RethrowUnlessExecutionError(ex);
	}
	// Some row failed: evaluate row by row, so that only the failing rows become NULL. The
	// failed attempt may have left result referring to other data, so the rows are gathered in
	// a vector of their own.
	Vector rows(result.GetType(), std::max<idx_t>(count, DEFAULT_VECTOR_CAPACITY));
	SelectionVector single_row(1);
	DataChunk row_chunk;
	row_chunk.Initialize(GetAllocator(), {result.GetType()}, 1);
	for (idx_t i = 0; i < count; i++) {
		row_chunk.Reset();
		row_chunk.SetRowCount(1);
		single_row.SetIndex(0, sel ? sel->GetIndex(i) : i);
		Value value(result.GetType());
		try {
			Execute(child, child_state, &single_row, 1, row_chunk.columns[0]);
			value = row_chunk.GetValue(0, 0);
		} catch (std::exception &ex) {
			RethrowUnlessExecutionError(ex);
		}
		rows.SetValue(i, value);
	}
	if (count == 1) {
		rows.SetVectorType(VectorType::CONSTANT_VECTOR);
	}
	result.Reference(rows);
}

} // namespace vellum
