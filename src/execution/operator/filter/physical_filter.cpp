#include "vellum/execution/operator/filter/physical_filter.hpp"

#include "vellum/common/constants.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/parallel/thread_context.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"

namespace vellum {

namespace {

class FilterState : public CachingOperatorState {
public:
	FilterState(ExecutionContext &context, const Expression &expression)
	    : executor(context.client, expression), sel(DEFAULT_VECTOR_CAPACITY) {}

	ExpressionExecutor executor;
	SelectionVector sel;

	void Finalize(const PhysicalOperator &op, ExecutionContext &context) override {
		context.thread.profiler.Flush(op);
	}
};

} // namespace

PhysicalFilter::PhysicalFilter(PhysicalPlan &physical_plan, vector<LogicalType> types,
                               vector<unique_ptr<Expression>> select_list, idx_t estimated_cardinality)
    : CachingPhysicalOperator(physical_plan, PhysicalOperatorType::FILTER, std::move(types), estimated_cardinality) {
	if (select_list.size() == 1) {
		expression = std::move(select_list[0]);
		return;
	}
	auto conjunction = make_uniq<BoundConjunctionExpression>(ExpressionType::CONJUNCTION_AND);
	for (auto &child : select_list) {
		conjunction->children.push_back(std::move(child));
	}
	expression = std::move(conjunction);
}

unique_ptr<OperatorState> PhysicalFilter::GetOperatorState(ExecutionContext &context) const {
	return make_uniq<FilterState>(context, *expression);
}

OperatorResultType PhysicalFilter::ExecuteInternal(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
                                                   GlobalOperatorState &gstate, OperatorState &state_p) const {
	auto &state = state_p.Cast<FilterState>();
	auto result_count = state.executor.SelectExpression(input, state.sel);
	if (result_count == input.RowCount()) {
		chunk.Reference(input);
	} else {
		chunk.Slice(input, state.sel, result_count);
	}
	return OperatorResultType::NEED_MORE_INPUT;
}

bool PhysicalFilter::ParallelOperator() const {
	return true;
}

InsertionOrderPreservingMap<std::string> PhysicalFilter::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	result["__expression__"] = expression->GetName();
	SetEstimatedCardinality(result, estimated_cardinality);
	return result;
}

} // namespace vellum
