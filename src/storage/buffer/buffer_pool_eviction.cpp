#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer/buffer_pool.hpp"
#include "vellum/storage/buffer/eviction_queue.hpp"

#include <chrono>

namespace vellum {

namespace {

int64_t SteadyClockMilliseconds() {
	auto now = std::chrono::steady_clock::now().time_since_epoch();
	return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

//! Takes the next node of the queue; when the lock-free attempt finds nothing, one more attempt
//! under the purge mutex waits for a purge that holds nodes outside the queue.
bool DequeueNode(EvictionQueue &queue, BufferEvictionNode &node) {
	return queue.TryDequeue(node) || queue.TryDequeueWithLock(node);
}

} // namespace

EvictionResult BufferPool::EvictBlocks(MemoryTag tag, idx_t extra_memory, idx_t memory_limit,
                                       unique_ptr<FileBuffer> *buffer) {
	// persistent blocks first: they are simply dropped and read again, while in-memory buffers
	// must be written to temporary storage
	for (idx_t queue_index = 0; queue_index < queues.size(); queue_index++) {
		auto result = EvictBlocksInternal(*queues[queue_index], tag, extra_memory, memory_limit, buffer);
		if (result.success || queue_index + 1 == queues.size()) {
			return result;
		}
		result.reservation.Resize(0);
	}
	throw InternalException("Exited BufferPool::EvictBlocksInternal without obtaining BufferPool::EvictionResult");
}

EvictionResult BufferPool::EvictBlocksInternal(EvictionQueue &queue, MemoryTag tag, idx_t extra_memory,
                                               idx_t memory_limit, unique_ptr<FileBuffer> *buffer) {
	// the requested bytes are charged before anything is evicted, so that concurrent requests
	// see each other
	TempBufferPoolReservation reservation(tag, *this, extra_memory);
	bool found = GetUsedMemory(false) <= memory_limit;
	BufferEvictionNode node;
	while (!found) {
		if (!DequeueNode(queue, node)) {
			reservation.Resize(0);
			return EvictionResult {false, std::move(reservation)};
		}
		auto handle = node.TryGetBlockHandle();
		if (!handle) {
			queue.DecrementDeadNodes();
			continue;
		}
		std::unique_lock<std::mutex> lock(handle->GetLock());
		if (!node.CanUnload(*handle)) {
			// pinned or re-queued since it was looked at
			queue.DecrementDeadNodes();
			continue;
		}
		auto &handle_buffer = handle->GetBuffer(lock);
		if (buffer && handle_buffer && handle_buffer->AllocSize() == extra_memory) {
			// the caller reuses this memory instead of freeing one buffer and allocating another
			*buffer = handle->UnloadAndTakeBlock(lock);
			found = true;
			break;
		}
		handle->Unload(lock);
		found = GetUsedMemory(false) <= memory_limit;
	}
	if (Allocator::SupportsFlush() && extra_memory > allocator_bulk_deallocation_flush_threshold) {
		Allocator::FlushAll();
	}
	return EvictionResult {true, std::move(reservation)};
}

idx_t BufferPool::PurgeAgedBlocks(uint32_t max_age_sec) {
	auto now = SteadyClockMilliseconds();
	auto limit = now - int64_t(max_age_sec) * 1000;
	idx_t purged_bytes = 0;
	for (auto &queue : queues) {
		BufferEvictionNode node;
		while (DequeueNode(*queue, node)) {
			auto handle = node.TryGetBlockHandle();
			if (!handle) {
				queue->DecrementDeadNodes();
				continue;
			}
			std::unique_lock<std::mutex> lock(handle->GetLock());
			if (!node.CanUnload(*handle)) {
				queue->DecrementDeadNodes();
				continue;
			}
			auto queued = handle->GetLastQueuedMsec();
			bool fresh = queued >= limit && queued <= now;
			purged_bytes += handle->GetMemoryUsage();
			handle->Unload(lock);
			if (fresh) {
				break;
			}
		}
	}
	return purged_bytes;
}

void BufferPool::SetLimit(idx_t limit, const std::string &exception_postscript) {
	std::lock_guard<std::mutex> guard(limit_mutex);
	auto fail = [&]() {
		return OutOfMemoryException(
		    "Failed to change memory limit to %lld: could not free up enough memory for the new limit%s", limit,
		    exception_postscript);
	};
	{
		auto result = EvictBlocks(MemoryTag::EXTENSION, 0, limit);
		result.reservation.Resize(0);
		if (!result.success) {
			throw fail();
		}
	}
	auto old_limit = max_memory.load();
	max_memory = limit;
	{
		// other threads may have allocated against the old limit meanwhile
		auto result = EvictBlocks(MemoryTag::EXTENSION, 0, limit);
		result.reservation.Resize(0);
		if (!result.success) {
			max_memory = old_limit;
			throw fail();
		}
	}
	if (Allocator::SupportsFlush()) {
		Allocator::FlushAll();
	}
}

} // namespace vellum
