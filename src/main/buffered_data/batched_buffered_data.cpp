#include "vellum/main/buffered_data/batched_buffered_data.hpp"

#include "vellum/main/stream_query_result.hpp"

#include <vector>

namespace vellum {

BatchedBufferedData::BatchedBufferedData(weak_ptr<ClientContext> context)
    : BufferedData(Type::BATCHED, std::move(context)), pending_bytes(0), ready_bytes(0), minimum_batch(0),
      last_moved_batch(0), has_admitted_batch(false), admitted_batch(0) {
	ready_capacity = static_cast<idx_t>(static_cast<double>(buffer_limit) * 0.6);
	pending_capacity = static_cast<idx_t>(static_cast<double>(buffer_limit) * 0.4);
}

BatchedBufferedData::~BatchedBufferedData() = default;

bool BatchedBufferedData::IsMinimumBatchIndex(std::unique_lock<std::mutex> &guard, idx_t batch) {
	return batch == minimum_batch;
}

bool BatchedBufferedData::BatchLimitReached(std::unique_lock<std::mutex> &guard, idx_t batch) {
	if (IsMinimumBatchIndex(guard, batch)) {
		return ready_bytes >= ready_capacity;
	}
	return pending_bytes >= pending_capacity;
}

bool BatchedBufferedData::ShouldBlockBatch(idx_t batch) {
	std::unique_lock<std::mutex> guard(buffer_lock);
	if (has_admitted_batch && admitted_batch == batch) {
		return false;
	}
	return BatchLimitReached(guard, batch);
}

bool BatchedBufferedData::BufferIsEmpty() {
	std::lock_guard<std::mutex> guard(buffer_lock);
	return ready_queue.empty();
}

void BatchedBufferedData::BlockSink(const InterruptState &blocked_sink, idx_t batch) {
	std::lock_guard<std::mutex> guard(buffer_lock);
	waiting_sinks.emplace(batch, blocked_sink);
}

void BatchedBufferedData::UnblockSinks() {
	std::unique_lock<std::mutex> guard(buffer_lock);
	std::vector<idx_t> resumed;
	for (auto &entry : waiting_sinks) {
		if (!BatchLimitReached(guard, entry.first)) {
			entry.second.Callback();
			resumed.push_back(entry.first);
		}
	}
	for (auto batch : resumed) {
		waiting_sinks.erase(batch);
	}
	if (!resumed.empty() || !ready_queue.empty() || waiting_sinks.empty() || has_admitted_batch) {
		return;
	}
	// Nothing to read and no parked sink has room: the lowest parked batch is the lowest in
	// flight unless a running thread holds a lower one, so letting it pass its limit by one chunk
	// cannot reorder rows and guarantees progress (a limit below one chunk stalls every time).
	auto lowest = waiting_sinks.begin();
	has_admitted_batch = true;
	admitted_batch = lowest->first;
	lowest->second.Callback();
	waiting_sinks.erase(lowest);
}

void BatchedBufferedData::MoveCompletedBatches(std::unique_lock<std::mutex> &guard) {
	auto entry = pending_batches.begin();
	for (; entry != pending_batches.end() && entry->first <= minimum_batch; entry++) {
		auto &chunks = entry->second.chunks;
		idx_t chunk_count = chunks.size();
		idx_t moved_bytes = 0;
		while (!chunks.empty()) {
			auto chunk = std::move(chunks.front());
			chunks.pop();
			moved_bytes += chunk->GetAllocationSize();
			ready_queue.push(std::move(chunk));
		}
		if (entry->first < last_moved_batch) {
			throw InternalException("Lowest moved batch is %d, attempted to move %d afterwards\nAttempted to move %d "
			                        "chunks, of %d bytes in total\nmin_batch is %d",
			                        last_moved_batch.load(), entry->first, chunk_count, moved_bytes, minimum_batch);
		}
		last_moved_batch = entry->first;
		pending_bytes -= moved_bytes;
		ready_bytes += moved_bytes;
	}
	pending_batches.erase(pending_batches.begin(), entry);
}

void BatchedBufferedData::UpdateMinBatchIndex(idx_t min_batch) {
	std::unique_lock<std::mutex> guard(buffer_lock);
	if (min_batch <= minimum_batch) {
		return;
	}
	minimum_batch = min_batch;
	MoveCompletedBatches(guard);
}

void BatchedBufferedData::CompleteBatch(idx_t batch) {
	std::lock_guard<std::mutex> guard(buffer_lock);
	auto entry = pending_batches.find(batch);
	if (entry != pending_batches.end()) {
		entry->second.completed = true;
	}
}

void BatchedBufferedData::Append(const DataChunk &chunk, idx_t batch) {
	idx_t allocation_size;
	auto copy = CopyChunk(chunk, allocation_size);
	std::unique_lock<std::mutex> guard(buffer_lock);
	if (has_admitted_batch && admitted_batch == batch) {
		has_admitted_batch = false;
	}
	if (IsMinimumBatchIndex(guard, batch)) {
		// Rows of the minimum batch must not overtake a held batch below it.
		if (!pending_batches.empty() && pending_batches.begin()->first < batch) {
			throw InternalException("Batches remaining in buffer");
		}
		ready_queue.push(std::move(copy));
		ready_bytes += allocation_size;
		return;
	}
	auto &pending = pending_batches[batch];
	pending.completed = false;
	pending_bytes += allocation_size;
	pending.chunks.push(std::move(copy));
}

StreamExecutionResult BatchedBufferedData::ExecuteTaskInternal(StreamQueryResult &result,
                                                               ClientContextLock &context_lock) {
	if (ContextIsGone()) {
		return StreamExecutionResult::EXECUTION_CANCELLED;
	}
	if (!BufferIsEmpty()) {
		return StreamExecutionResult::CHUNK_READY;
	}
	UnblockSinks();
	auto execution_result = ExecuteQueryTask(result, context_lock);
	if (execution_result != StreamExecutionResult::EXECUTION_ERROR && !BufferIsEmpty()) {
		return StreamExecutionResult::CHUNK_READY;
	}
	return execution_result;
}

unique_ptr<DataChunk> BatchedBufferedData::Scan() {
	std::lock_guard<std::mutex> guard(buffer_lock);
	if (ready_queue.empty()) {
		Close();
		return nullptr;
	}
	auto chunk = std::move(ready_queue.front());
	ready_queue.pop();
	ready_bytes -= chunk->GetAllocationSize();
	return chunk;
}

} // namespace vellum
