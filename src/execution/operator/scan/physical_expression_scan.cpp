#include "vellum/execution/operator/scan/physical_expression_scan.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/expression_executor.hpp"

namespace vellum {

namespace {

//! Which list comes next for the current input chunk, and the chunk one list is evaluated into
//! before its rows are appended to the output.
class ExpressionScanState : public OperatorState {
public:
	ExpressionScanState(Allocator &allocator, const PhysicalExpressionScan &op) {
		temp_chunk.Initialize(allocator, op.types);
	}

	idx_t expression_index = 0;
	DataChunk temp_chunk;
};

} // namespace

PhysicalExpressionScan::PhysicalExpressionScan(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                               vector<vector<unique_ptr<Expression>>> expressions,
                                               idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::EXPRESSION_SCAN, std::move(types), estimated_cardinality),
      expressions(std::move(expressions)) {}

unique_ptr<OperatorState> PhysicalExpressionScan::GetOperatorState(ExecutionContext &context) const {
	return make_uniq<ExpressionScanState>(Allocator::Get(context.client), *this);
}

OperatorResultType PhysicalExpressionScan::Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
                                                   GlobalOperatorState &gstate, OperatorState &state_p) const {
	auto &state = state_p.Cast<ExpressionScanState>();
	// each list adds as many rows as the input has; stop before the output would overflow
	while (chunk.RowCount() + input.RowCount() <= DEFAULT_VECTOR_CAPACITY &&
	       state.expression_index < expressions.size()) {
		state.temp_chunk.Reset();
		EvaluateExpression(context.client, state.expression_index, &input, chunk, &state.temp_chunk);
		state.expression_index++;
	}
	if (state.expression_index < expressions.size()) {
		return OperatorResultType::HAVE_MORE_OUTPUT;
	}
	state.expression_index = 0;
	return OperatorResultType::NEED_MORE_INPUT;
}

bool PhysicalExpressionScan::ParallelOperator() const {
	return true;
}

bool PhysicalExpressionScan::IsFoldable() const {
	for (auto &expression_list : expressions) {
		for (auto &expression : expression_list) {
			if (!expression->IsFoldable()) {
				return false;
			}
		}
	}
	return true;
}

void PhysicalExpressionScan::EvaluateExpression(ClientContext &context, idx_t expression_index,
                                                optional_ptr<DataChunk> child_chunk, DataChunk &result,
                                                optional_ptr<DataChunk> temp_chunk) const {
	DataChunk own_chunk;
	if (!temp_chunk) {
		own_chunk.Initialize(Allocator::Get(context), types);
		temp_chunk = &own_chunk;
	}
	ExpressionExecutor executor(context, expressions[expression_index]);
	if (child_chunk) {
		executor.Execute(*child_chunk, *temp_chunk);
	} else {
		executor.Execute(*temp_chunk);
	}
	result.Append(*temp_chunk);
}

} // namespace vellum
