#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/execution/physical_operator_states.hpp"

#include <atomic>
#include <mutex>

namespace vellum {

class ClientContext;
class TemporaryMemoryState;

//! Bounds the memory that an order-preserving sink holds back for batches above the pipeline's
//! minimum batch index. Owned by the sink's global state; shared by all its threads.
//!
//! The counters are atomics read without the lock on the fast paths (a thread that holds the
//! minimum batch, or whose data fits, never locks); the decisions that matter (parking a task,
//! waking the parked ones, growing the reservation) are repeated under `lock`. The minimum
//! batch index never decreases, and once growing the reservation bought nothing it is never
//! tried again.
class BatchMemoryManager : public StateWithBlockableTasks {
public:
	//! Registers with the temporary memory manager and asks for `initial_memory_request` bytes.
	BatchMemoryManager(ClientContext &context, idx_t initial_memory_request);
	~BatchMemoryManager();

	//! Asks for a reservation of `size` bytes, capped at a quarter of the query memory limit,
	//! when that is more than is available now. The available memory becomes what is granted,
	//! even when that is less than before. Takes no lock of its own: called only while one
	//! thread owns the state, or under `lock` from OutOfMemory.
	void SetMemorySize(idx_t size);
	idx_t GetAvailableMemory() const { return available_memory.load(); }
	idx_t GetUnflushedMemory() const { return unflushed_memory_usage.load(); }
	idx_t GetMinimumBatchIndex() const { return min_batch_index.load(); }

	void IncreaseUnflushedMemory(idx_t memory_increase);
	//! InternalException when more is returned than is held.
	void ReduceUnflushedMemory(idx_t memory_reduction);

	//! Raises the minimum batch index to `min_batch_index` and, when it rose, wakes every
	//! parked task (they check again whether they may go on).
	void UpdateMinBatchIndex(idx_t min_batch_index);
	//! Whether the batch is the lowest one in progress (or below it): it may always go on.
	bool IsMinimumBatchIndex(idx_t batch_index) const;
	//! Whether a thread working on `batch_index` must stop buffering: the unflushed memory
	//! reached the available memory, the batch is above the minimum, and growing the
	//! reservation did not make room.
	bool OutOfMemory(idx_t batch_index);

	//! A held guard on `lock`, for BlockSink and UnblockTasks.
	std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(lock); }
	//! Parks the sink's task and answers BLOCKED. When blocking is no longer allowed it parks
	//! nothing and answers NEED_MORE_INPUT: the caller must then go on with its chunk.
	//! Requires: the guard from Lock is held.
	SinkResultType BlockSink(const std::unique_lock<std::mutex> &guard, const InterruptState &interrupt_state);

	//! InternalException unless every buffered byte was returned.
	void FinalCheck() const;

private:
	ClientContext &context;
	unique_ptr<TemporaryMemoryState> temporary_memory_state;
	std::atomic<idx_t> unflushed_memory_usage;
	std::atomic<idx_t> min_batch_index;
	std::atomic<idx_t> available_memory;
	std::atomic<bool> can_increase_memory;
};

} // namespace vellum
