#include "vellum/storage/buffer/eviction_queue.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/storage/buffer/block_handle.hpp"

#include <algorithm>
#include <concurrentqueue/concurrentqueue.h>

namespace vellum {

namespace {

//! Queues smaller than this are never purged, so that their order by age stays intact.
constexpr idx_t EVICTION_QUEUE_PURGE_THRESHOLD = 32768;
//! Entries taken out and put back per purge pass.
constexpr idx_t EVICTION_QUEUE_PURGE_SIZE = 8192;
//! A purge is considered after this many insertions.
constexpr idx_t EVICTION_QUEUE_INSERT_INTERVAL = 4096;
//! A purge stops when there are fewer than this many dead entries per live one.
constexpr idx_t EVICTION_QUEUE_DEAD_PER_ALIVE = 3;

} // namespace

struct EvictionQueue::QueueStorage {
	moodycamel::ConcurrentQueue<BufferEvictionNode> q;
};

BufferEvictionNode::BufferEvictionNode(weak_ptr<BlockHandle> handle_p, idx_t sequence_number_p)
    : handle(std::move(handle_p)), sequence_number(sequence_number_p) {
}

bool BufferEvictionNode::CanUnload(BlockHandle &block) const {
	return sequence_number == block.GetEvictionSequenceNumber() && block.CanUnload();
}

shared_ptr<BlockHandle> BufferEvictionNode::TryGetBlockHandle() const {
	shared_ptr<BlockHandle> result = handle.lock();
	if (!result || !CanUnload(*result)) {
		return nullptr;
	}
	return result;
}

EvictionQueue::EvictionQueue(vector<FileBufferType> file_buffer_types_p)
    : file_buffer_types(std::move(file_buffer_types_p)), queue(make_uniq<QueueStorage>()), insertion_count(0),
      dead_node_count(0) {
}

EvictionQueue::~EvictionQueue() = default;

bool EvictionQueue::AddToEvictionQueue(BufferEvictionNode &&node) {
	queue->q.enqueue(std::move(node));
	return ++insertion_count % EVICTION_QUEUE_INSERT_INTERVAL == 0;
}

bool EvictionQueue::TryDequeue(BufferEvictionNode &node) {
	return queue->q.try_dequeue(node);
}

bool EvictionQueue::TryDequeueWithLock(BufferEvictionNode &node) {
	std::lock_guard<std::mutex> guard(purge_mutex);
	return queue->q.try_dequeue(node);
}

idx_t EvictionQueue::ApproximateSize() const {
	return queue->q.size_approx();
}

void EvictionQueue::IncrementDeadNodes() {
	++dead_node_count;
}

void EvictionQueue::DecrementDeadNodes(idx_t count) {
	// an estimate: entries that died without being counted must not wrap it around
	auto current = dead_node_count.load();
	while (!dead_node_count.compare_exchange_weak(current, current > count ? current - count : 0)) {
	}
}

void EvictionQueue::Purge() {
	std::unique_lock<std::mutex> guard(purge_mutex, std::try_to_lock);
	if (!guard.owns_lock()) {
		return;
	}
	auto approximate_size = ApproximateSize();
	if (approximate_size < EVICTION_QUEUE_PURGE_THRESHOLD) {
		return;
	}
	idx_t max_purges = approximate_size / EVICTION_QUEUE_PURGE_SIZE;
	while (max_purges != 0) {
		PurgeIteration(EVICTION_QUEUE_PURGE_SIZE);
		approximate_size = ApproximateSize();
		if (approximate_size < EVICTION_QUEUE_PURGE_THRESHOLD) {
			break;
		}
		auto dead = std::min<idx_t>(dead_node_count.load(), approximate_size);
		auto alive = approximate_size - dead;
		if (alive * EVICTION_QUEUE_DEAD_PER_ALIVE > dead) {
			break;
		}
		max_purges--;
	}
}

void EvictionQueue::PurgeIteration(idx_t purge_size) {
	auto current_size = purge_buffer.size();
	if (purge_size < current_size / 2 || purge_size > current_size) {
		purge_buffer.resize(purge_size);
	}
	auto taken = queue->q.try_dequeue_bulk(purge_buffer.begin(), purge_size);
	idx_t kept = 0;
	for (idx_t i = 0; i < taken; i++) {
		if (!purge_buffer[i].TryGetBlockHandle()) {
			continue;
		}
		if (kept != i) {
			purge_buffer[kept] = std::move(purge_buffer[i]);
		}
		kept++;
	}
	queue->q.enqueue_bulk(std::make_move_iterator(purge_buffer.begin()), kept);
	DecrementDeadNodes(taken - kept);
}

} // namespace vellum
