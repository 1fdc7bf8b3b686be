#pragma once

#include "vellum/execution/operator/join/physical_comparison_join.hpp"

namespace vellum {

class LogicalComparisonJoin;

//! The equi-join. As a sink it hashes the build side (child 1) into one JoinHashTable per
//! thread, merged into a global table whose pointer table is filled by parallel tasks; as an
//! operator it probes that table with every probe chunk (child 0); as a source it emits the
//! build rows that probing left unmatched (or matched) for RIGHT, FULL, RIGHT_SEMI and
//! RIGHT_ANTI, and runs the further passes of a build side larger than its memory reservation.
class PhysicalHashJoin : public PhysicalComparisonJoin {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::HASH_JOIN;

	//! Columns of one side by index into the child's columns, with their types.
	struct JoinProjectionColumns {
		vector<idx_t> column_indexes;
		vector<LogicalType> column_types;
	};

	//! An empty projection map means all columns of that side, in order.
	PhysicalHashJoin(PhysicalPlan &physical_plan, LogicalOperator &op, PhysicalOperator &left,
	                 PhysicalOperator &right, vector<JoinCondition> conditions, JoinType join_type,
	                 const vector<idx_t> &left_projection_map, const vector<idx_t> &right_projection_map,
	                 idx_t estimated_cardinality, unique_ptr<JoinFilterPushdownInfo> filter_pushdown = nullptr);

	//! The type of each condition's left expression: the key columns on both sides.
	vector<LogicalType> key_types;
	//! Build columns stored besides the keys.
	JoinProjectionColumns build_payload_columns;
	//! Probe columns the join outputs, in output order.
	JoinProjectionColumns probe_output_columns;
	//! Build columns the join outputs: indexes into the hash table's columns (keys first).
	JoinProjectionColumns build_output_columns;
	//! The layout columns of build_output_columns, as the hash table reads them.
	vector<idx_t> output_layout_columns;

public:
	// Operator
	unique_ptr<OperatorState> GetOperatorState(ExecutionContext &context) const override;
	bool ParallelOperator() const override { return true; }

	// Source
	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const override;
	unique_ptr<LocalSourceState> GetLocalSourceState(ExecutionContext &context,
	                                                 GlobalSourceState &gstate) const override;
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }
	bool ParallelSource() const override { return true; }
	ProgressData GetProgress(ClientContext &context, GlobalSourceState &gstate) const override;

	// Sink
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const override;
	void PrepareFinalize(ClientContext &context, GlobalSinkState &global_state) const override;
	SinkFinalizeType Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
	                          OperatorSinkFinalizeInput &input) const override;
	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override;
	bool IsSink() const override { return true; }
	bool ParallelSink() const override { return true; }

	InsertionOrderPreservingMap<std::string> ParamsToString() const override;

protected:
	OperatorResultType ExecuteInternal(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                                   GlobalOperatorState &gstate, OperatorState &state) const override;
};

} // namespace vellum
