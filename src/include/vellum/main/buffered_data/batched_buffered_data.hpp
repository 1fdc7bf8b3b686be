#pragma once

#include "vellum/main/buffered_data/buffered_data.hpp"
#include "vellum/parallel/interrupt.hpp"

#include <atomic>
#include <map>
#include <queue>

namespace vellum {

//! The chunks of one batch that is not the minimum batch yet.
struct InProgressBatch {
	std::queue<unique_ptr<DataChunk>> chunks;
	bool completed = false;
};

//! The buffer of an order-preserving streaming result: the chunks of the minimum batch index go
//! straight to the client's queue, every later batch is held apart until the minimum batch index
//! passes it, so the client reads the batches in ascending order. The read queue may hold 60 %
//! of the limit and the held batches 40 %; sinks park per batch when their part is full.
//!
//! The minimum batch index a sink reports is the one its thread saw when it began its batch, so
//! it can lag behind: every thread may then park on a full held part while the lowest batch in
//! flight is really the minimum, and the client has nothing to read. `UnblockSinks` resolves
//! that stall by letting the lowest parked batch append one chunk past its limit.
class BatchedBufferedData : public BufferedData {
public:
	static constexpr const BufferedData::Type TYPE = BufferedData::Type::BATCHED;

	explicit BatchedBufferedData(weak_ptr<ClientContext> context);
	~BatchedBufferedData() override;

public:
	//! Raises the minimum batch index to `min_batch` when that is higher, moving every held
	//! batch up to it into the read queue. InternalException when a batch would overtake one
	//! already moved.
	void UpdateMinBatchIndex(idx_t min_batch);
	//! Whether a sink of the batch must wait: for the minimum batch the read queue is full,
	//! for another batch the held batches are; never for a batch let through by a stall.
	bool ShouldBlockBatch(idx_t batch);
	//! Stores a copy of the chunk: in the read queue for the minimum batch, else with its batch.
	void Append(const DataChunk &chunk, idx_t batch);
	//! Parks the sink of a batch, unless one is parked for it already.
	void BlockSink(const InterruptState &blocked_sink, idx_t batch);
	//! Marks a held batch complete.
	void CompleteBatch(idx_t batch);
	bool BufferIsEmpty();

	StreamExecutionResult ExecuteTaskInternal(StreamQueryResult &result, ClientContextLock &context_lock) override;
	unique_ptr<DataChunk> Scan() override;
	void UnblockSinks() override;

private:
	//! Moves the held batches up to the minimum into the read queue. Requires: `buffer_lock` is
	//! held.
	void MoveCompletedBatches(std::unique_lock<std::mutex> &guard);
	//! Requires: `buffer_lock` is held.
	bool IsMinimumBatchIndex(std::unique_lock<std::mutex> &guard, idx_t batch);
	//! Whether the part the batch appends to is full. Requires: `buffer_lock` is held.
	bool BatchLimitReached(std::unique_lock<std::mutex> &guard, idx_t batch);

	//! The batches above the minimum, by batch index.
	std::map<idx_t, InProgressBatch> pending_batches;
	idx_t pending_capacity;
	std::atomic<idx_t> pending_bytes;
	//! What the client reads next, in order.
	std::queue<unique_ptr<DataChunk>> ready_queue;
	idx_t ready_capacity;
	std::atomic<idx_t> ready_bytes;
	//! At most one parked sink per batch index.
	std::map<idx_t, InterruptState> waiting_sinks;
	idx_t minimum_batch;
	std::atomic<idx_t> last_moved_batch;
	//! The batch whose next chunk may pass its limit, to resolve a stall; consumed by its append.
	bool has_admitted_batch;
	idx_t admitted_batch;
};

} // namespace vellum
