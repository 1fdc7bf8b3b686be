// BETWEEN: two comparisons ANDed when evaluated, one ternary kernel when selected.

#include "vellum/common/exception.hpp"
#include "vellum/common/operator/between_operators.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/vector_operations/ternary_executor.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/planner/expression/bound_between_expression.hpp"

namespace vellum {

namespace {

template <class OP>
idx_t BetweenSelect(Vector &input, Vector &lower, Vector &upper, const SelectionVector *sel, idx_t count,
                    SelectionVector *true_sel, SelectionVector *false_sel) {
	// the kernel reads all three operands as the input's element type
	switch (input.GetType().InternalType()) {
	case PhysicalType::BOOL:
	case PhysicalType::INT8:
		return TernaryExecutor::Select<int8_t, int8_t, int8_t, OP>(input, lower, upper, sel, count, true_sel,
		                                                           false_sel);
	case PhysicalType::UINT8:
		return TernaryExecutor::Select<uint8_t, uint8_t, uint8_t, OP>(input, lower, upper, sel, count, true_sel,
		                                                              false_sel);
	case PhysicalType::INT16:
		return TernaryExecutor::Select<int16_t, int16_t, int16_t, OP>(input, lower, upper, sel, count, true_sel,
		                                                              false_sel);
	case PhysicalType::UINT16:
		return TernaryExecutor::Select<uint16_t, uint16_t, uint16_t, OP>(input, lower, upper, sel, count, true_sel,
		                                                                 false_sel);
	case PhysicalType::INT32:
		return TernaryExecutor::Select<int32_t, int32_t, int32_t, OP>(input, lower, upper, sel, count, true_sel,
		                                                              false_sel);
	case PhysicalType::UINT32:
		return TernaryExecutor::Select<uint32_t, uint32_t, uint32_t, OP>(input, lower, upper, sel, count, true_sel,
		                                                                 false_sel);
	case PhysicalType::INT64:
		return TernaryExecutor::Select<int64_t, int64_t, int64_t, OP>(input, lower, upper, sel, count, true_sel,
		                                                              false_sel);
	case PhysicalType::UINT64:
		return TernaryExecutor::Select<uint64_t, uint64_t, uint64_t, OP>(input, lower, upper, sel, count, true_sel,
		                                                                 false_sel);
	case PhysicalType::INT128:
		return TernaryExecutor::Select<hugeint_t, hugeint_t, hugeint_t, OP>(input, lower, upper, sel, count, true_sel,
		                                                                    false_sel);
	case PhysicalType::UINT128:
		return TernaryExecutor::Select<uhugeint_t, uhugeint_t, uhugeint_t, OP>(input, lower, upper, sel, count,
		                                                                       true_sel, false_sel);
	case PhysicalType::FLOAT:
		return TernaryExecutor::Select<float, float, float, OP>(input, lower, upper, sel, count, true_sel, false_sel);
	case PhysicalType::DOUBLE:
		return TernaryExecutor::Select<double, double, double, OP>(input, lower, upper, sel, count, true_sel,
		                                                           false_sel);
	case PhysicalType::INTERVAL:
		return TernaryExecutor::Select<interval_t, interval_t, interval_t, OP>(input, lower, upper, sel, count,
		                                                                       true_sel, false_sel);
	case PhysicalType::VARCHAR:
		return TernaryExecutor::Select<string_t, string_t, string_t, OP>(input, lower, upper, sel, count, true_sel,
		                                                                 false_sel);
	default:
		throw InvalidTypeException("Invalid Type [" + input.GetType().ToString() + "]: Invalid type for BETWEEN");
	}
}

} // namespace

unique_ptr<ExpressionState> ExpressionExecutor::InitializeState(const BoundBetweenExpression &expr,
                                                                ExpressionExecutorState &root) {
	auto result = make_uniq<ExpressionState>(expr, root);
	result->AddChild(*expr.input);
	result->AddChild(*expr.lower);
	result->AddChild(*expr.upper);
	result->Finalize();
	return result;
}

void ExpressionExecutor::Execute(const BoundBetweenExpression &expr, ExpressionState *state, const SelectionVector *sel,
                                 idx_t count, Vector &result) {
	state->intermediate_chunk.Reset();
	auto &input = state->intermediate_chunk.columns[0];
	auto &lower = state->intermediate_chunk.columns[1];
	auto &upper = state->intermediate_chunk.columns[2];
	Execute(*expr.input, state->child_states[0].get(), sel, count, input);
	Execute(*expr.lower, state->child_states[1].get(), sel, count, lower);
	Execute(*expr.upper, state->child_states[2].get(), sel, count, upper);

	Vector above_lower(LogicalType::BOOLEAN);
	Vector below_upper(LogicalType::BOOLEAN);
	if (expr.lower_inclusive) {
		VectorOperations::GreaterThanEquals(input, lower, above_lower, count);
	} else {
		VectorOperations::GreaterThan(input, lower, above_lower, count);
	}
	if (expr.upper_inclusive) {
		VectorOperations::LessThanEquals(input, upper, below_upper, count);
	} else {
		VectorOperations::LessThan(input, upper, below_upper, count);
	}
	VectorOperations::And(above_lower, below_upper, result, count);
}

idx_t ExpressionExecutor::Select(const BoundBetweenExpression &expr, ExpressionState *state, const SelectionVector *sel,
                                 idx_t count, SelectionVector *true_sel, SelectionVector *false_sel) {
	// the children write into references, so that the intermediate columns keep their own
	// buffers; the reset undoes whatever an evaluation of the same state left in them
	state->intermediate_chunk.Reset();
	Vector input(state->intermediate_chunk.columns[0]);
	Vector lower(state->intermediate_chunk.columns[1]);
	Vector upper(state->intermediate_chunk.columns[2]);
	Execute(*expr.input, state->child_states[0].get(), sel, count, input);
	Execute(*expr.lower, state->child_states[1].get(), sel, count, lower);
	Execute(*expr.upper, state->child_states[2].get(), sel, count, upper);
	if (expr.lower_inclusive && expr.upper_inclusive) {
		return BetweenSelect<BothInclusiveBetweenOperator>(input, lower, upper, sel, count, true_sel, false_sel);
	}
	if (expr.lower_inclusive) {
		return BetweenSelect<LowerInclusiveBetweenOperator>(input, lower, upper, sel, count, true_sel, false_sel);
	}
	if (expr.upper_inclusive) {
		return BetweenSelect<UpperInclusiveBetweenOperator>(input, lower, upper, sel, count, true_sel, false_sel);
	}
	return BetweenSelect<ExclusiveBetweenOperator>(input, lower, upper, sel, count, true_sel, false_sel);
}

} // namespace vellum
