#include "vellum/execution/operator/persistent/batch_memory_manager.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/temporary_memory_manager.hpp"

#include <algorithm>

namespace vellum {

BatchMemoryManager::BatchMemoryManager(ClientContext &context_p, idx_t initial_memory_request)
    : context(context_p), unflushed_memory_usage(0), min_batch_index(0), available_memory(0),
      can_increase_memory(true) {
	temporary_memory_state = TemporaryMemoryManager::Get(context).Register(context);
	SetMemorySize(initial_memory_request);
}

BatchMemoryManager::~BatchMemoryManager() = default;

void BatchMemoryManager::SetMemorySize(idx_t size) {
	// one order-preserving sink must leave room for the rest of the query
	auto max_size = BufferManager::GetBufferManager(context).GetQueryMaxMemory() / 4;
	size = std::min(max_size, size);
	if (size <= available_memory) {
		return;
	}
	temporary_memory_state->SetRemainingSizeAndUpdateReservation(context, size);
	auto next_reservation = temporary_memory_state->GetReservation();
	if (available_memory >= next_reservation) {
		// asking again would only cost the temporary memory manager's lock
		can_increase_memory = false;
	}
	available_memory = next_reservation;
}

void BatchMemoryManager::IncreaseUnflushedMemory(idx_t memory_increase) {
	unflushed_memory_usage += memory_increase;
}

void BatchMemoryManager::ReduceUnflushedMemory(idx_t memory_reduction) {
	if (unflushed_memory_usage < memory_reduction) {
		throw InternalException("Reducing unflushed memory usage below zero!?");
	}
	unflushed_memory_usage -= memory_reduction;
}

void BatchMemoryManager::UpdateMinBatchIndex(idx_t new_min_batch_index) {
	if (min_batch_index >= new_min_batch_index) {
		return;
	}
	auto guard = Lock();
	auto new_index = std::max(min_batch_index.load(), new_min_batch_index);
	if (new_index != min_batch_index) {
		// the parked tasks check again whether their batch may go on now
		min_batch_index = new_index;
		UnblockTasks(guard);
	}
}

bool BatchMemoryManager::IsMinimumBatchIndex(idx_t batch_index) const {
	return batch_index <= min_batch_index;
}

bool BatchMemoryManager::OutOfMemory(idx_t batch_index) {
	if (unflushed_memory_usage < available_memory) {
		return false;
	}
	auto guard = Lock();
	if (batch_index > min_batch_index) {
		// under the lock, so that two threads do not both double the reservation
		if (can_increase_memory) {
			SetMemorySize(available_memory * 2);
		}
		if (unflushed_memory_usage >= available_memory) {
			return true;
		}
	}
	return false;
}

SinkResultType BatchMemoryManager::BlockSink(const std::unique_lock<std::mutex> &guard,
                                             const InterruptState &interrupt_state) {
	if (!BlockTask(guard, interrupt_state)) {
		// blocking is no longer allowed: the caller goes on and tries again
		return SinkResultType::NEED_MORE_INPUT;
	}
	return SinkResultType::BLOCKED;
}

void BatchMemoryManager::FinalCheck() const {
	if (unflushed_memory_usage != 0) {
		throw InternalException("Unflushed memory usage is not zero at finalize but %llu",
		                        static_cast<uint64_t>(unflushed_memory_usage.load()));
	}
}

} // namespace vellum
