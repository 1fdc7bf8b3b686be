#pragma once

#include "vellum/common/enums/operator_result_type.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parallel/interrupt.hpp"

#include <mutex>

namespace vellum {

class ExecutionContext;
class PhysicalOperator;

//! What partition information a sink needs from its source: a batch index, and the partition
//! values of some columns.
struct OperatorPartitionInfo {
	OperatorPartitionInfo() = default;
	explicit OperatorPartitionInfo(bool batch_index) : batch_index(batch_index) {}
	explicit OperatorPartitionInfo(vector<column_t> partition_columns)
	    : partition_columns(std::move(partition_columns)) {}

	bool batch_index = false;
	vector<column_t> partition_columns;

	static OperatorPartitionInfo NoPartitionInfo() { return OperatorPartitionInfo(); }
	static OperatorPartitionInfo BatchIndex() { return OperatorPartitionInfo(true); }
	bool RequiresBatchIndex() const { return batch_index; }
	bool RequiresPartitionColumns() const { return !partition_columns.empty(); }
	//! Whether anything at all is required.
	bool AnyRequired() const { return RequiresBatchIndex() || RequiresPartitionColumns(); }
};

//! The smallest and largest value of one partition column within a batch.
struct ColumnPartitionData {
	Value min_val;
	Value max_val;
};

//! What a source reports for one batch, and what a sink's local state holds of its current
//! batch. Both indexes start unset.
struct OperatorPartitionData {
	OperatorPartitionData() = default;
	explicit OperatorPartitionData(idx_t batch_index) : batch_index(batch_index) {}

	optional_idx batch_index;
	optional_idx min_batch_index;
	vector<ColumnPartitionData> partition_data;
};

//! Where a source or sink parks the tasks it cannot serve yet. Under `lock`, an operator that
//! cannot go on appends the caller's interrupt state and answers BLOCKED; it later calls
//! UnblockTasks. Once `can_block` is false (the pipeline has finished), nothing is parked.
class StateWithBlockableTasks {
public:
	//! Parks the caller's interrupt state, unless blocking is no longer allowed; true when
	//! parked (the operator then answers BLOCKED). Requires: `lock` is held.
	bool BlockTask(const std::unique_lock<std::mutex> &guard, const InterruptState &interrupt_state);
	//! Calls back every parked task in order and forgets them. Requires: `lock` is held.
	void UnblockTasks(const std::unique_lock<std::mutex> &guard);
	//! Forbids parking from now on and wakes everything parked so far.
	void PreventBlocking();

	bool can_block = true;
	std::mutex lock;
	vector<InterruptState> blocked_tasks;
};

//! The per-query state of a sink, created once per execution and shared by all threads.
class GlobalSinkState : public StateWithBlockableTasks {
public:
	virtual ~GlobalSinkState();

	//! How many threads may sink at once, given what the source offers.
	virtual idx_t MaxThreads(idx_t source_max_threads) { return source_max_threads; }

	//! The answer of the sink's Finalize, stored once it is READY or NO_OUTPUT_POSSIBLE.
	SinkFinalizeType state = SinkFinalizeType::READY;

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
};

//! The per-thread state of a sink.
class LocalSinkState {
public:
	virtual ~LocalSinkState();

	//! The batch this thread currently sinks, filled by the pipeline executor when the sink
	//! requires partition information.
	OperatorPartitionData partition_info;

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
};

//! The per-query state of a source for one pipeline.
class GlobalSourceState : public StateWithBlockableTasks {
public:
	virtual ~GlobalSourceState();

	//! How many threads may read from the source at once.
	virtual idx_t MaxThreads() { return 1; }

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
};

//! The per-thread state of a source.
class LocalSourceState {
public:
	virtual ~LocalSourceState();

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
};

//! The per-query state of an intermediate operator.
class GlobalOperatorState {
public:
	virtual ~GlobalOperatorState();

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
};

//! The per-thread state of an intermediate operator.
class OperatorState {
public:
	virtual ~OperatorState();

	//! Called once when the thread's work on the pipeline ends.
	virtual void Finalize(const PhysicalOperator &op, ExecutionContext &context) {}

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
};

// The inputs of the source and sink calls: plain records of references, built by the caller
// for each call.

struct OperatorSourceInput {
	GlobalSourceState &global_state;
	LocalSourceState &local_state;
	InterruptState &interrupt_state;
};

struct OperatorSinkInput {
	GlobalSinkState &global_state;
	LocalSinkState &local_state;
	InterruptState &interrupt_state;
};

struct OperatorSinkCombineInput {
	GlobalSinkState &global_state;
	LocalSinkState &local_state;
	InterruptState &interrupt_state;
};

struct OperatorSinkNextBatchInput {
	GlobalSinkState &global_state;
	LocalSinkState &local_state;
	InterruptState &interrupt_state;
};

struct OperatorSinkFinalizeInput {
	GlobalSinkState &global_state;
	InterruptState &interrupt_state;
};

struct OperatorFinalizeInput {
	GlobalOperatorState &global_state;
	InterruptState &interrupt_state;
};

} // namespace vellum
