#include "vellum/storage/buffer/buffer_pool.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer/eviction_queue.hpp"
#include "vellum/storage/temporary_memory_manager.hpp"

#include <chrono>
#include <cstdlib>

namespace vellum {

namespace {

idx_t FileBufferTypeToEvictionQueueTypeIdx(FileBufferType type) {
	switch (type) {
	case FileBufferType::BLOCK:
	case FileBufferType::EXTERNAL_FILE:
		return 0;
	case FileBufferType::MANAGED_BUFFER:
		return 1;
	case FileBufferType::TINY_BUFFER:
		return 2;
	default:
		throw InternalException("Unknown FileBufferType in FileBufferTypeToEvictionQueueTypeIdx");
	}
}

} // namespace

BufferPool::MemoryUsage::MemoryUsage() {
	for (auto &total : totals) {
		total = 0;
	}
	for (auto &cache : caches) {
		for (auto &slot : cache.slots) {
			slot = 0;
		}
	}
}

void BufferPool::MemoryUsage::UpdateSlot(CacheLine &cache, idx_t slot, int64_t delta) {
	auto new_value = cache.slots[slot].fetch_add(delta, std::memory_order_relaxed) + delta;
	if (std::llabs(new_value) >= MEMORY_USAGE_CACHE_THRESHOLD) {
		auto moved = cache.slots[slot].exchange(0, std::memory_order_relaxed);
		totals[slot].fetch_add(moved, std::memory_order_relaxed);
	}
}

void BufferPool::MemoryUsage::UpdateUsedMemory(MemoryTag tag, int64_t delta) {
	auto tag_index = idx_t(tag);
	if (std::llabs(delta) >= MEMORY_USAGE_CACHE_THRESHOLD) {
		totals[tag_index].fetch_add(delta, std::memory_order_relaxed);
		totals[TOTAL_MEMORY_USAGE_INDEX].fetch_add(delta, std::memory_order_relaxed);
		return;
	}
	// Small changes go to a per-CPU cache so that allocations on many threads do not contend
	// on one counter; a non-flushing read is therefore off by less than 64 x 32 KiB.
	auto &cache = caches[TaskScheduler::GetEstimatedCPUId() % MEMORY_USAGE_CACHE_COUNT];
	UpdateSlot(cache, tag_index, delta);
	UpdateSlot(cache, TOTAL_MEMORY_USAGE_INDEX, delta);
}

idx_t BufferPool::MemoryUsage::GetUsedMemory(idx_t slot, bool flush) {
	int64_t result;
	if (flush) {
		int64_t cached = 0;
		for (auto &cache : caches) {
			cached += cache.slots[slot].exchange(0, std::memory_order_relaxed);
		}
		result = totals[slot].fetch_add(cached, std::memory_order_relaxed) + cached;
	} else {
		result = totals[slot].load(std::memory_order_relaxed);
	}
	return result < 0 ? 0 : idx_t(result);
}

BufferPool::BufferPool(idx_t max_memory_p, bool record_queue_times_p,
                       idx_t allocator_bulk_deallocation_flush_threshold_p)
    : queue_counts {1, 6, 1}, max_memory(max_memory_p),
      allocator_bulk_deallocation_flush_threshold(allocator_bulk_deallocation_flush_threshold_p),
      record_queue_times(record_queue_times_p), temporary_memory_manager(make_uniq<TemporaryMemoryManager>()) {
	queues.push_back(make_uniq<EvictionQueue>(vector<FileBufferType> {FileBufferType::BLOCK,
	                                                                   FileBufferType::EXTERNAL_FILE}));
	for (idx_t i = 0; i < queue_counts[1]; i++) {
		queues.push_back(make_uniq<EvictionQueue>(vector<FileBufferType> {FileBufferType::MANAGED_BUFFER}));
	}
	queues.push_back(make_uniq<EvictionQueue>(vector<FileBufferType> {FileBufferType::TINY_BUFFER}));
}

BufferPool::~BufferPool() = default;

idx_t BufferPool::GetUsedMemory(bool flush) {
	return memory_usage.GetUsedMemory(MemoryUsage::TOTAL_MEMORY_USAGE_INDEX, flush);
}

idx_t BufferPool::GetUsedMemory(MemoryTag tag, bool flush) {
	return memory_usage.GetUsedMemory(idx_t(tag), flush);
}

idx_t BufferPool::GetMaxMemory() const {
	return max_memory;
}

idx_t BufferPool::GetQueryMaxMemory() const {
	return GetMaxMemory();
}

TemporaryMemoryManager &BufferPool::GetTemporaryMemoryManager() {
	return *temporary_memory_manager;
}

void BufferPool::SetAllocatorBulkDeallocationFlushThreshold(idx_t threshold) {
	allocator_bulk_deallocation_flush_threshold = threshold;
}

idx_t BufferPool::GetAllocatorBulkDeallocationFlushThreshold() const {
	return allocator_bulk_deallocation_flush_threshold;
}

void BufferPool::UpdateUsedMemory(MemoryTag tag, int64_t delta) {
	memory_usage.UpdateUsedMemory(tag, delta);
}

EvictionQueue &BufferPool::GetEvictionQueueForBlockHandle(const BlockHandle &handle) {
	auto group = FileBufferTypeToEvictionQueueTypeIdx(handle.GetBufferType());
	idx_t queue_index = 0;
	for (idx_t i = 0; i < group; i++) {
		queue_index += queue_counts[i];
	}
	// Within the group a lower preferred index means a later queue, which is evicted later.
	auto group_size = queue_counts[group];
	auto preferred = handle.GetEvictionQueueIndex();
	if (preferred.IsValid() && preferred.GetIndex() < group_size) {
		queue_index += group_size - 1 - preferred.GetIndex();
	}
	return *queues[queue_index];
}

bool BufferPool::AddToEvictionQueue(shared_ptr<BlockHandle> &handle) {
	auto &queue = GetEvictionQueueForBlockHandle(*handle);
	auto sequence_number = handle->NextEvictionSequenceNumber();
	if (record_queue_times) {
		auto now = std::chrono::steady_clock::now().time_since_epoch();
		handle->SetLastQueuedMsec(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
	}
	if (sequence_number != 1) {
		// the block's previous entry, if still queued, is stale now
		queue.IncrementDeadNodes();
	}
	return queue.AddToEvictionQueue(BufferEvictionNode(weak_ptr<BlockHandle>(handle), sequence_number));
}

void BufferPool::IncrementDeadNodes(const BlockHandle &handle) {
	GetEvictionQueueForBlockHandle(handle).IncrementDeadNodes();
}

void BufferPool::PurgeQueue(const BlockHandle &handle) {
	GetEvictionQueueForBlockHandle(handle).Purge();
}

} // namespace vellum
