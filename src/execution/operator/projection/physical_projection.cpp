#include "vellum/execution/operator/projection/physical_projection.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/parallel/thread_context.hpp"

namespace vellum {

namespace {

class ProjectionState : public OperatorState {
public:
	ProjectionState(ExecutionContext &context, const vector<unique_ptr<Expression>> &expressions)
	    : executor(context.client, expressions) {}

	ExpressionExecutor executor;

	void Finalize(const PhysicalOperator &op, ExecutionContext &context) override {
		context.thread.profiler.Flush(op);
	}
};

} // namespace

PhysicalProjection::PhysicalProjection(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                       vector<unique_ptr<Expression>> select_list, idx_t estimated_cardinality)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::PROJECTION, std::move(types), estimated_cardinality),
      select_list(std::move(select_list)) {}

unique_ptr<OperatorState> PhysicalProjection::GetOperatorState(ExecutionContext &context) const {
	return make_uniq<ProjectionState>(context, select_list);
}

OperatorResultType PhysicalProjection::Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
                                               GlobalOperatorState &gstate, OperatorState &state_p) const {
	auto &state = state_p.Cast<ProjectionState>();
	state.executor.Execute(input, chunk);
	return OperatorResultType::NEED_MORE_INPUT;
}

bool PhysicalProjection::ParallelOperator() const {
	return true;
}

InsertionOrderPreservingMap<std::string> PhysicalProjection::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	std::string projections;
	for (idx_t i = 0; i < select_list.size(); i++) {
		if (i > 0) {
			projections += "\n";
		}
		projections += select_list[i]->GetName();
	}
	result["__projections__"] = projections;
	SetEstimatedCardinality(result, estimated_cardinality);
	return result;
}

} // namespace vellum
