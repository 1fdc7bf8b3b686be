#pragma once

#include "vellum/common/reference_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"

#include <atomic>
#include <mutex>

// The storage units of tuple data: where rows and heap data lie. A collection has segments; a
// segment has chunks of up to 2048 rows and one list of chunk parts shared by its chunks; a
// part is a run of consecutive rows that lie contiguously in one row block and whose heap data
// lies contiguously in one heap block.

namespace vellum {

class BlockHandle;
class BufferManager;
class TupleDataAllocator;
class TupleDataLayout;
struct TupleDataSegment;

//! The invalid block, part or offset id of the 32-bit fields below.
static constexpr uint32_t INVALID_TUPLE_DATA_ID = 0xFFFFFFFF;

//! One row block or heap block of an allocator; its id is its index in the allocator's list.
struct TupleDataBlock {
	//! Allocates capacity bytes (memory tag HASH_TABLE, spilled when evicted) and leaves the
	//! block unpinned. Raises the buffer manager's out-of-memory error.
	TupleDataBlock(BufferManager &buffer_manager, idx_t capacity);
	TupleDataBlock(TupleDataBlock &&other) noexcept;
	TupleDataBlock &operator=(TupleDataBlock &&other) noexcept;
	TupleDataBlock(const TupleDataBlock &) = delete;
	TupleDataBlock &operator=(const TupleDataBlock &) = delete;

	inline idx_t RemainingCapacity() const { return capacity - size; }

	//! Cleared once the block is destroyed.
	shared_ptr<BlockHandle> handle;
	idx_t capacity;
	//! Bytes handed out from the start of the block; only grows.
	idx_t size;
};

//! A contiguous range of 32-bit ids: every id between the smallest and the largest inserted
//! counts as a member.
class ContinuousIdSet {
public:
	ContinuousIdSet() : first(INVALID_TUPLE_DATA_ID), last(INVALID_TUPLE_DATA_ID) {}

	inline void Insert(uint32_t id) {
		if (Empty()) {
			first = id;
			last = id;
		} else {
			first = id < first ? id : first;
			last = id > last ? id : last;
		}
	}
	inline bool Contains(uint32_t id) const { return !Empty() && first <= id && id <= last; }
	inline bool Empty() const { return first == INVALID_TUPLE_DATA_ID; }
	//! The number of ids in the range.
	inline uint32_t Size() const { return Empty() ? 0 : static_cast<uint32_t>(last + 1u - first); }
	//! The smallest member; INVALID_TUPLE_DATA_ID when empty.
	inline uint32_t Start() const { return first; }
	//! The largest member; INVALID_TUPLE_DATA_ID when empty.
	inline uint32_t End() const { return last; }
	inline void SetEnd(uint32_t id) { last = id; }

private:
	uint32_t first;
	uint32_t last;
};

//! A run of consecutive rows of one chunk: its rows occupy count × row width bytes from
//! row_block_offset of its row block, their heap data total_heap_size bytes from
//! heap_block_offset of its heap block, one row's after the other in row order.
struct TupleDataChunkPart {
	//! A part bound to the mutex of its chunk.
	explicit TupleDataChunkPart(std::mutex &lock);
	TupleDataChunkPart(TupleDataChunkPart &&other) noexcept;
	TupleDataChunkPart &operator=(TupleDataChunkPart &&other) noexcept;
	TupleDataChunkPart(const TupleDataChunkPart &) = delete;
	TupleDataChunkPart &operator=(const TupleDataChunkPart &) = delete;

	//! No heap block, no heap offset, no base pointer, no heap bytes.
	void SetHeapEmpty();
	inline bool HasHeap() const { return heap_block_index != INVALID_TUPLE_DATA_ID; }
	inline data_ptr_t GetBaseHeapPointer() const { return base_heap_ptr.load(std::memory_order_acquire); }
	inline void SetBaseHeapPointer(data_ptr_t pointer) { base_heap_ptr.store(pointer, std::memory_order_release); }

	uint32_t row_block_index;
	uint32_t row_block_offset;
	uint32_t heap_block_index;
	uint32_t heap_block_offset;
	//! The heap block's address when the heap pointers in the part's rows were last written;
	//! readers compare it with the block's address now to detect a block that moved. Read
	//! without the lock, so atomic.
	std::atomic<data_ptr_t> base_heap_ptr;
	uint64_t total_heap_size;
	uint32_t count;
	//! The mutex of the chunk the part belongs to: serialises the repair of its heap pointers.
	reference<std::mutex> lock;
};

//! Up to 2048 rows made of one or more parts, named by index in the segment's part list (so
//! that list may grow and move).
struct TupleDataChunk {
	TupleDataChunk();
	~TupleDataChunk();
	//! Leaves the source with empty sets, count 0 and no mutex.
	TupleDataChunk(TupleDataChunk &&other) noexcept;
	//! Exchanges the contents, mutexes included.
	TupleDataChunk &operator=(TupleDataChunk &&other) noexcept;
	TupleDataChunk(const TupleDataChunk &) = delete;
	TupleDataChunk &operator=(const TupleDataChunk &) = delete;

	//! Appends a part built for this chunk to the segment's parts and records its blocks;
	//! returns the stored part.
	TupleDataChunkPart &AddPart(TupleDataSegment &segment, TupleDataChunkPart &&part);
	//! Merges the chunk's last part into the one before when their rows (and heap data, at an
	//! unchanged block address) continue each other in the same blocks.
	void MergeLastChunkPart(TupleDataSegment &segment);
	//! A debugging hook; checks nothing.
	void Verify(const TupleDataSegment &segment) const;

	ContinuousIdSet part_ids;
	ContinuousIdSet row_block_ids;
	ContinuousIdSet heap_block_ids;
	idx_t count;
	unique_ptr<std::mutex> lock;
};

//! The chunks whose rows lie in the blocks of one allocator, and the handles kept pinned for
//! them. Appended to by one thread; read by many, each with its own pin state. The two
//! kept-pinned lists are guarded by pinned_handles_lock.
struct TupleDataSegment {
	explicit TupleDataSegment(shared_ptr<TupleDataAllocator> allocator);
	//! Marks the allocator's blocks destroy-upon-unpin, then releases the kept handles, so the
	//! freed blocks are dropped rather than spilled.
	~TupleDataSegment();
	TupleDataSegment(const TupleDataSegment &) = delete;
	TupleDataSegment &operator=(const TupleDataSegment &) = delete;

	inline idx_t ChunkCount() const { return chunks.size(); }
	inline idx_t SizeInBytes() const { return data_size; }
	//! Releases every kept-pinned handle.
	void Unpin();
	//! Debugging hooks; they check nothing.
	void Verify() const;
	void VerifyEverythingPinned() const;

	shared_ptr<TupleDataAllocator> allocator;
	const TupleDataLayout &layout;
	vector<TupleDataChunk> chunks;
	vector<TupleDataChunkPart> chunk_parts;
	idx_t count;
	//! Bytes of rows plus heap data appended.
	idx_t data_size;

	std::mutex pinned_handles_lock;
	//! Indexed by block id.
	vector<BufferHandle> pinned_row_handles;
	vector<BufferHandle> pinned_heap_handles;
};

} // namespace vellum
