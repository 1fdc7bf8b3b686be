#pragma once

#include "vellum/execution/operator/join/physical_join.hpp"

namespace vellum {

class Expression;

//! The join of last resort: one arbitrary condition over the left columns followed by the right
//! columns. The right input is collected whole; every left chunk is crossed with it block by
//! block and the condition selects the qualifying pairs of each block at once.
class PhysicalBlockwiseNLJoin : public PhysicalJoin {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::BLOCKWISE_NL_JOIN;

	PhysicalBlockwiseNLJoin(PhysicalPlan &physical_plan, LogicalOperator &op, PhysicalOperator &left,
	                        PhysicalOperator &right, unique_ptr<Expression> condition, JoinType join_type,
	                        idx_t estimated_cardinality);
	~PhysicalBlockwiseNLJoin() override;

	unique_ptr<Expression> condition;

public:
	//! "Join Type", then "Condition".
	InsertionOrderPreservingMap<std::string> ParamsToString() const override;

	unique_ptr<OperatorState> GetOperatorState(ExecutionContext &context) const override;
	bool ParallelOperator() const override { return true; }

	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const override;
	unique_ptr<LocalSourceState> GetLocalSourceState(ExecutionContext &context,
	                                                 GlobalSourceState &gstate) const override;
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override;
	bool ParallelSource() const override { return true; }

	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override;
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	SinkFinalizeType Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
	                          OperatorSinkFinalizeInput &input) const override;
	bool IsSink() const override { return true; }
	bool ParallelSink() const override { return true; }

protected:
	OperatorResultType ExecuteInternal(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                                   GlobalOperatorState &gstate, OperatorState &state) const override;
};

} // namespace vellum
