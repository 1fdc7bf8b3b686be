#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parallel/base_pipeline_event.hpp"

namespace vellum {

class HashJoinGlobalSinkState;
class JoinHashTable;
class PhysicalHashJoin;

// The events that finish the build side of a hash join before probing starts. Each splits its
// work into tasks over disjoint ranges.

//! Clears the slots of the global table's pointer table.
class HashJoinTableInitEvent : public BasePipelineEvent {
public:
	HashJoinTableInitEvent(Pipeline &pipeline, HashJoinGlobalSinkState &sink);

	void Schedule() override;

private:
	HashJoinGlobalSinkState &sink;
};

//! Enters the stored rows into the pointer table (lock-free when several tasks share it) and
//! marks the table finalized when every task is done.
class HashJoinFinalizeEvent : public BasePipelineEvent {
public:
	//! From this many rows on, a join is large: several tasks fill its pointer table.
	static constexpr idx_t PARALLEL_CONSTRUCT_THRESHOLD = 1048576;

	HashJoinFinalizeEvent(Pipeline &pipeline, HashJoinGlobalSinkState &sink);

	void Schedule() override;
	void FinishEvent() override;

private:
	HashJoinGlobalSinkState &sink;
};

//! Moves the rows of the thread-local tables into the global table under its raised radix
//! bits, then loads the first pass of the external join and schedules its pointer table.
class HashJoinRepartitionEvent : public BasePipelineEvent {
public:
	HashJoinRepartitionEvent(Pipeline &pipeline, const PhysicalHashJoin &op, HashJoinGlobalSinkState &sink,
	                         vector<unique_ptr<JoinHashTable>> &local_tables);

	void Schedule() override;
	void FinishEvent() override;

private:
	const PhysicalHashJoin &op;
	HashJoinGlobalSinkState &sink;
	vector<unique_ptr<JoinHashTable>> &local_tables;
};

} // namespace vellum
