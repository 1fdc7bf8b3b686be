#pragma once

#include "vellum/execution/operator/join/physical_comparison_join.hpp"

namespace vellum {

class PhysicalNestedLoopJoinState;

//! A join on comparison conditions that neither hashes nor sorts: the build side's keys and
//! payload are collected whole, and each probe chunk is compared with every build chunk by the
//! nested-loop kernels, 2048 pairs at a time.
class PhysicalNestedLoopJoin : public PhysicalComparisonJoin {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::NESTED_LOOP_JOIN;

	PhysicalNestedLoopJoin(PhysicalPlan &physical_plan, LogicalOperator &op, PhysicalOperator &left,
	                       PhysicalOperator &right, vector<JoinCondition> cond, JoinType join_type,
	                       idx_t estimated_cardinality);

public:
	//! Whether the kernels can evaluate these conditions for this join type.
	static bool IsSupported(const vector<JoinCondition> &conditions, JoinType join_type);
	//! The types of the conditions' right expressions, in condition order.
	vector<LogicalType> GetJoinTypes() const;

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

private:
	void ResolveSimpleJoin(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                       OperatorState &state) const;
	OperatorResultType ResolveComplexJoin(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                                      OperatorState &state) const;
};

} // namespace vellum
