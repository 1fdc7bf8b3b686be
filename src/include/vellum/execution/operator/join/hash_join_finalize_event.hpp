#pragma once

#include "vellum/parallel/base_pipeline_event.hpp"

namespace vellum {

class JoinHashTable;

//! Fills the pointer table of a hash join after its build side is complete: clears the slots,
//! then enters the stored rows by tasks over disjoint chunk ranges (lock-free when there are
//! several), and marks the table finalized when every task is done.
class HashJoinFinalizeEvent : public BasePipelineEvent {
public:
	//! Below this many rows one task fills the table without atomics.
	static constexpr idx_t PARALLEL_CONSTRUCT_THRESHOLD = 1048576;

	HashJoinFinalizeEvent(Pipeline &pipeline, JoinHashTable &ht, idx_t thread_count);

	void Schedule() override;
	void FinishEvent() override;

private:
	JoinHashTable &ht;
	idx_t thread_count;
};

} // namespace vellum
