#pragma once

#include "vellum/common/file_buffer.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <atomic>
#include <mutex>

namespace vellum {

class BlockHandle;

//! One entry of an eviction queue: a block that was unpinned, as of its eviction sequence
//! number at that moment. The queue never keeps the block alive.
struct BufferEvictionNode {
	BufferEvictionNode() = default;
	BufferEvictionNode(weak_ptr<BlockHandle> handle, idx_t sequence_number);

	weak_ptr<BlockHandle> handle;
	idx_t sequence_number = 0;

	//! The entry is the block's latest one and the block may be unloaded now.
	bool CanUnload(BlockHandle &block) const;
	//! The block when it still exists and CanUnload holds; nothing otherwise. Checked without
	//! the block's lock, so the caller checks CanUnload again under it.
	shared_ptr<BlockHandle> TryGetBlockHandle() const;
};

//! A lock-free queue of eviction candidates for some kinds of buffers, oldest first. Entries
//! are never searched: a re-queued block leaves a stale (dead) entry behind, recognised by its
//! sequence number and removed lazily, during eviction or by the bulk purge.
class EvictionQueue {
public:
	explicit EvictionQueue(vector<FileBufferType> file_buffer_types);
	~EvictionQueue();
	EvictionQueue(const EvictionQueue &) = delete;
	EvictionQueue &operator=(const EvictionQueue &) = delete;

	//! Appends the node; true when a purge is due (every 4096th insertion).
	bool AddToEvictionQueue(BufferEvictionNode &&node);
	//! One lock-free dequeue attempt.
	bool TryDequeue(BufferEvictionNode &node);
	//! One dequeue attempt while holding the purge mutex, so that a running purge, which holds
	//! nodes outside the queue for a moment, is waited for.
	bool TryDequeueWithLock(BufferEvictionNode &node);
	//! Drops dead entries in bulk when the queue is large and mostly dead. Only one thread
	//! purges at a time; the others return at once.
	void Purge();
	//! The approximate number of entries.
	idx_t ApproximateSize() const;

	void IncrementDeadNodes();
	//! Subtracts from the dead-node estimate, never below 0.
	void DecrementDeadNodes(idx_t count = 1);
	idx_t GetDeadNodeCount() const {
		return dead_node_count;
	}

	const vector<FileBufferType> file_buffer_types;

private:
	void PurgeIteration(idx_t purge_size);

private:
	struct QueueStorage;
	unique_ptr<QueueStorage> queue;
	std::atomic<idx_t> insertion_count;
	std::atomic<idx_t> dead_node_count;
	std::mutex purge_mutex;
	vector<BufferEvictionNode> purge_buffer;
};

} // namespace vellum
