#pragma once

#include "vellum/common/enums/memory_tag.hpp"
#include "vellum/common/file_buffer.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/buffer/buffer_pool_reservation.hpp"

#include <array>
#include <atomic>
#include <mutex>
#include <string>

namespace vellum {

class BlockHandle;
class EvictionQueue;
class TemporaryMemoryManager;

//! The outcome of an eviction: on success the reservation holds the requested bytes.
struct EvictionResult {
	bool success;
	TempBufferPoolReservation reservation;
};

//! The memory account of a database instance: it knows the memory limit, counts every byte
//! that the buffer manager hands out per memory tag, and evicts unpinned blocks from its eight
//! eviction queues when a new allocation would exceed the limit.
//!
//! Every operation may run on any thread at once. Counting and the queues are lock-free;
//! `limit_mutex` serialises limit changes and is taken before any block handle's lock.
class BufferPool {
public:
	BufferPool(idx_t max_memory, bool record_queue_times, idx_t allocator_bulk_deallocation_flush_threshold);
	virtual ~BufferPool();
	BufferPool(const BufferPool &) = delete;
	BufferPool &operator=(const BufferPool &) = delete;

	//! The bytes used by all tags; with `flush` the per-CPU caches are folded in first, which
	//! makes the answer exact. Negative totals read as 0.
	idx_t GetUsedMemory(bool flush = true);
	//! The bytes used by one tag, flushed.
	idx_t GetUsedMemory(MemoryTag tag, bool flush = true);
	idx_t GetMaxMemory() const;
	//! The memory one query may use.
	virtual idx_t GetQueryMaxMemory() const;
	TemporaryMemoryManager &GetTemporaryMemoryManager();

	void SetAllocatorBulkDeallocationFlushThreshold(idx_t threshold);
	idx_t GetAllocatorBulkDeallocationFlushThreshold() const;

	//! Adds delta bytes (negative: releases) to the tag's count.
	void UpdateUsedMemory(MemoryTag tag, int64_t delta);

	//! Changes the memory limit, evicting what must go. OutOfMemoryException "Failed to change
	//! memory limit to %lld: could not free up enough memory for the new limit%s" when the
	//! pinned memory does not fit under the new limit; the old limit then stays.
	void SetLimit(idx_t limit, const std::string &exception_postscript);

	//! Charges extra_memory bytes to the tag and evicts, queue by queue, until the total fits
	//! under memory_limit. On failure nothing stays charged. When `buffer` is given and an
	//! evicted buffer has exactly extra_memory bytes, that buffer is handed over for reuse.
	virtual EvictionResult EvictBlocks(MemoryTag tag, idx_t extra_memory, idx_t memory_limit,
	                                   unique_ptr<FileBuffer> *buffer = nullptr);
	//! The same for one queue.
	virtual EvictionResult EvictBlocksInternal(EvictionQueue &queue, MemoryTag tag, idx_t extra_memory,
	                                           idx_t memory_limit, unique_ptr<FileBuffer> *buffer);
	//! Unloads the blocks queued longer than max_age_sec seconds ago (each queue up to its
	//! first fresh block); the bytes unloaded. Meaningful only when queue times are recorded.
	idx_t PurgeAgedBlocks(uint32_t max_age_sec);

	//! Queues an unpinned block; true when the caller should run PurgeQueue for it once it has
	//! released the block's lock. Requires: the caller holds the block's lock.
	bool AddToEvictionQueue(shared_ptr<BlockHandle> &handle);
	//! The block's queue got one more stale entry.
	void IncrementDeadNodes(const BlockHandle &handle);
	void PurgeQueue(const BlockHandle &handle);
	EvictionQueue &GetEvictionQueueForBlockHandle(const BlockHandle &handle);

	//! The number of eviction queues.
	idx_t QueueCount() const {
		return queues.size();
	}
	EvictionQueue &GetQueue(idx_t index) {
		return *queues[index];
	}

public:
	//! The used-memory counters: one total per tag plus the overall total at index
	//! MEMORY_TAG_COUNT, and 64 per-CPU caches of small changes not yet moved into the totals.
	struct MemoryUsage {
		static constexpr idx_t MEMORY_USAGE_CACHE_COUNT = 64;
		static constexpr idx_t TOTAL_MEMORY_USAGE_INDEX = MEMORY_TAG_COUNT;
		static constexpr idx_t SLOT_COUNT = MEMORY_TAG_COUNT + 1;
		//! Changes at least this large go straight to the totals; a cache slot is moved into
		//! the totals when it reaches it.
		static constexpr int64_t MEMORY_USAGE_CACHE_THRESHOLD = 32768;

		struct alignas(64) CacheLine {
			std::array<std::atomic<int64_t>, SLOT_COUNT> slots;
		};

		MemoryUsage();
		void UpdateUsedMemory(MemoryTag tag, int64_t delta);
		idx_t GetUsedMemory(idx_t slot, bool flush);

		std::array<std::atomic<int64_t>, SLOT_COUNT> totals;
		std::array<CacheLine, MEMORY_USAGE_CACHE_COUNT> caches;

	private:
		void UpdateSlot(CacheLine &cache, idx_t slot, int64_t delta);
	};

protected:
	//! Queues per group: group 0 persistent blocks and external-file ranges, group 1 managed
	//! buffers (six queues, chosen by the handle's queue index), group 2 tiny buffers.
	std::array<idx_t, 3> queue_counts;
	std::mutex limit_mutex;
	std::atomic<idx_t> max_memory;
	std::atomic<idx_t> allocator_bulk_deallocation_flush_threshold;
	bool record_queue_times;
	vector<unique_ptr<EvictionQueue>> queues;
	unique_ptr<TemporaryMemoryManager> temporary_memory_manager;
	MemoryUsage memory_usage;
};

} // namespace vellum
