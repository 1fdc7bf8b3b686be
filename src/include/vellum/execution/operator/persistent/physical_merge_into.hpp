#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/parser/statement/merge_into_statement.hpp"
#include "vellum/planner/expression.hpp"

#include <map>

namespace vellum {

//! One action of a MERGE INTO as planned: its condition, the operator that
//! carries it out (none for DO NOTHING and ERROR, the operator lives in the
//! plan) and its expressions (the inserted row for INSERT, the message for
//! ERROR).
class MergeIntoOperator {
public:
	MergeActionType action_type;
	unique_ptr<Expression> condition;
	optional_ptr<PhysicalOperator> op;
	vector<unique_ptr<Expression>> expressions;
};

//! The actions of one match condition: entries [start, end) of the operator's
//! actions.
struct MergeActionRange {
	MergeActionCondition condition;
	idx_t start = 0;
	idx_t end = 0;
};

//! MERGE INTO (also INSERT ... ON CONFLICT): routes each row of the joined
//! input to the first action of its match condition whose condition holds, and
//! drives the actions' operators through their sink and source interfaces
//! itself (they are in no pipeline). Returns the count of rows handed to
//! actions with an operator, or their RETURNING rows with the action's name. A
//! blocked action makes Sink, Combine and Finalize resumable through the local
//! and global states. Takes no lock: the action operators guard their own
//! shared states.
class PhysicalMergeInto : public PhysicalOperator {
public:
	static constexpr PhysicalOperatorType TYPE = PhysicalOperatorType::MERGE_INTO;

	PhysicalMergeInto(PhysicalPlan &physical_plan, vector<LogicalType> types,
	                  std::map<MergeActionCondition, vector<unique_ptr<MergeIntoOperator>>> actions, idx_t row_id_index,
	                  optional_idx source_marker, bool parallel, bool return_chunk);
	~PhysicalMergeInto() override;

	//! Grouped by condition in ascending value, in clause order within a
	//! condition.
	vector<unique_ptr<MergeIntoOperator>> actions;
	//! The routing order: matched, not matched by target, not matched by source.
	vector<MergeActionCondition> match_conditions;
	vector<MergeActionRange> action_ranges;
	idx_t row_id_index;
	optional_idx source_marker;
	bool parallel;
	bool return_chunk;

public:
	//! The position of the condition in `match_conditions`.
	idx_t GetIndex(MergeActionCondition condition) const;

	unique_ptr<LocalSourceState> GetLocalSourceState(ExecutionContext &context,
	                                                 GlobalSourceState &gstate) const override;
	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const override;
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override;
	bool IsSource() const override { return true; }

	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const override;
	SinkFinalizeType Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
	                          OperatorSinkFinalizeInput &input) const override;
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override;
	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	bool IsSink() const override { return true; }
	bool ParallelSink() const override { return parallel; }
};

} // namespace vellum
