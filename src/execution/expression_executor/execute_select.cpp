// Selection: a condition splits rows into true and false selections. Comparisons, BETWEEN, AND
// and OR select directly; every other condition is evaluated into a boolean buffer on the stack
// and split by one specialised loop.

#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression/bound_between_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"

namespace vellum {

idx_t ExpressionExecutor::SelectExpression(DataChunk &input, SelectionVector &selection) {
	return SelectExpression(input, &selection, nullptr, nullptr, input.RowCount());
}

idx_t ExpressionExecutor::SelectExpression(DataChunk &input, SelectionVector &result_sel,
                                           optional_ptr<SelectionVector> current_sel, idx_t current_count) {
	return SelectExpression(input, &result_sel, nullptr, current_sel, current_count);
}

idx_t ExpressionExecutor::SelectExpression(DataChunk &input, optional_ptr<SelectionVector> true_sel,
                                           optional_ptr<SelectionVector> false_sel,
                                           optional_ptr<SelectionVector> current_sel, idx_t current_count) {
	chunk = &input;
	auto &expr = *expressions[0];
	auto &state = *states[0];
	if (!state.root_state) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return Select(expr, state.root_state.get(), current_sel.get(), current_count, true_sel.get(), false_sel.get());
}

idx_t ExpressionExecutor::Select(const Expression &expr, ExpressionState *state, const SelectionVector *sel,
                                 idx_t count, SelectionVector *true_sel, SelectionVector *false_sel) {
	if (count == 0) {
		return 0;
	}
	switch (expr.expression_class) {
	case ExpressionClass::BOUND_BETWEEN:
		return Select(expr.Cast<BoundBetweenExpression>(), state, sel, count, true_sel, false_sel);
	case ExpressionClass::BOUND_COMPARISON:
		return Select(expr.Cast<BoundComparisonExpression>(), state, sel, count, true_sel, false_sel);
	case ExpressionClass::BOUND_CONJUNCTION:
		return Select(expr.Cast<BoundConjunctionExpression>(), state, sel, count, true_sel, false_sel);
	default:
		return DefaultSelect(expr, state, sel, count, true_sel, false_sel);
	}
}

namespace {

//! Index access specialised on whether the selection has an index array, so that the loop
//! below tests nothing else per row.
template <bool HAS_BUFFER>
inline idx_t SelectionIndex(const sel_t *data, idx_t i) {
	return HAS_BUFFER ? data[i] : i;
}

template <bool NO_NULL, bool RESULT_SEL_SET, bool INPUT_SEL_SET, bool HAS_TRUE_SEL, bool HAS_FALSE_SEL>
idx_t DefaultSelectLoop(const uint8_t *data, const ValidityMask &validity, const sel_t *result_sel,
                        const sel_t *input_sel, idx_t count, SelectionVector *true_sel, SelectionVector *false_sel) {
	idx_t true_count = 0;
	idx_t false_count = 0;
	for (idx_t i = 0; i < count; i++) {
		auto position = SelectionIndex<RESULT_SEL_SET>(result_sel, i);
		auto row = SelectionIndex<INPUT_SEL_SET>(input_sel, i);
		bool is_true = (NO_NULL || validity.RowIsValidUnsafe(position)) && data[position] != 0;
		// unconditional stores: a position is only ever written after its row was read
		if (HAS_TRUE_SEL) {
			true_sel->SetIndex(true_count, row);
			true_count += is_true;
		}
		if (HAS_FALSE_SEL) {
			false_sel->SetIndex(false_count, row);
			false_count += !is_true;
		}
	}
	return HAS_TRUE_SEL ? true_count : count - false_count;
}

template <bool NO_NULL, bool RESULT_SEL_SET, bool INPUT_SEL_SET>
idx_t DefaultSelectOutputSwitch(const uint8_t *data, const ValidityMask &validity, const sel_t *result_sel,
                                const sel_t *input_sel, idx_t count, SelectionVector *true_sel,
                                SelectionVector *false_sel) {
	if (true_sel && false_sel) {
		return DefaultSelectLoop<NO_NULL, RESULT_SEL_SET, INPUT_SEL_SET, true, true>(
		    data, validity, result_sel, input_sel, count, true_sel, false_sel);
	}
	if (true_sel) {
		return DefaultSelectLoop<NO_NULL, RESULT_SEL_SET, INPUT_SEL_SET, true, false>(
		    data, validity, result_sel, input_sel, count, true_sel, false_sel);
	}
	return DefaultSelectLoop<NO_NULL, RESULT_SEL_SET, INPUT_SEL_SET, false, true>(data, validity, result_sel, input_sel,
	                                                                              count, true_sel, false_sel);
}

template <bool NO_NULL, bool RESULT_SEL_SET>
idx_t DefaultSelectInputSwitch(const uint8_t *data, const ValidityMask &validity, const sel_t *result_sel,
                               const SelectionVector &input_sel, idx_t count, SelectionVector *true_sel,
                               SelectionVector *false_sel) {
	if (input_sel.IsSet()) {
		return DefaultSelectOutputSwitch<NO_NULL, RESULT_SEL_SET, true>(data, validity, result_sel, input_sel.GetData(),
		                                                                count, true_sel, false_sel);
	}
	return DefaultSelectOutputSwitch<NO_NULL, RESULT_SEL_SET, false>(data, validity, result_sel, nullptr, count,
	                                                                 true_sel, false_sel);
}

template <bool NO_NULL>
idx_t DefaultSelectResultSwitch(const UnifiedVectorFormat &format, const SelectionVector &input_sel, idx_t count,
                                SelectionVector *true_sel, SelectionVector *false_sel) {
	auto data = UnifiedVectorFormat::GetData<uint8_t>(format);
	if (format.sel->IsSet()) {
		return DefaultSelectInputSwitch<NO_NULL, true>(data, format.validity, format.sel->GetData(), input_sel, count,
		                                               true_sel, false_sel);
	}
	return DefaultSelectInputSwitch<NO_NULL, false>(data, format.validity, nullptr, input_sel, count, true_sel,
	                                                false_sel);
}

} // namespace

idx_t ExpressionExecutor::DefaultSelect(const Expression &expr, ExpressionState *state, const SelectionVector *sel,
                                        idx_t count, SelectionVector *true_sel, SelectionVector *false_sel) {
	// a scratch buffer in this frame: no allocation unless the expression adds NULLs
	uint8_t scratch[DEFAULT_VECTOR_CAPACITY];
	Vector intermediate(LogicalType::BOOLEAN, scratch);
	Execute(expr, state, sel, count, intermediate);

	UnifiedVectorFormat format;
	intermediate.ToUnifiedFormat(count, format);
	auto &input_sel = sel ? *sel : *FlatVector::IncrementalSelectionVector();
	if (format.validity.AllValid()) {
		return DefaultSelectResultSwitch<true>(format, input_sel, count, true_sel, false_sel);
	}
	return DefaultSelectResultSwitch<false>(format, input_sel, count, true_sel, false_sel);
}

} // namespace vellum
