#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/storage_info.hpp"

#include <map>
#include <mutex>

namespace vellum {

class BlockHandle;
class BlockManager;
class ColumnData;
class ColumnSegment;

//! Where a partially filled block stands.
struct PartialBlockState {
	//! The block's id in the file; -1 until one is assigned (optimistic and in-memory blocks).
	block_id_t block_id = INVALID_BLOCK;
	//! The usable bytes of the block.
	uint32_t block_size = 0;
	//! The first free byte; a multiple of 8 between allocations.
	uint32_t offset = 0;
	//! The allocations handed out in this block.
	uint32_t use_count = 0;
};

//! An alignment gap that no segment wrote; zeroed before the block is written.
struct UninitializedRegion {
	idx_t start;
	idx_t end;
};

//! A storage block being filled with several small segments. The subclasses decide how the
//! block and the segments in it are written (checkpoint, in-memory checkpoint, index storage).
class PartialBlock {
public:
	PartialBlock(PartialBlockState state, BlockManager &block_manager, const shared_ptr<BlockHandle> &block_handle);
	virtual ~PartialBlock();

	//! Records a segment copied into the block at offset. InternalException in the base.
	virtual void AddSegmentToTail(ColumnData &data, ColumnSegment &segment, uint32_t offset_in_block);
	//! Writes the block and its segments; free_space_left bytes at the end are unused.
	virtual void Flush(QueryContext context, const idx_t free_space_left) = 0;
	//! Takes size bytes of another block's content at offset of this block.
	virtual void Merge(PartialBlock &other, idx_t offset, idx_t other_size) = 0;
	//! Drops the content without writing it.
	virtual void Clear() = 0;

	void AddUninitializedRegion(idx_t start, idx_t end);
	//! Zeroes the alignment gaps and the free tail (pinning the block only when there are any).
	void FlushInternal(const idx_t free_space_left);

	PartialBlockState state;

protected:
	vector<UninitializedRegion> uninitialized_regions;
	BlockManager &block_manager;
	shared_ptr<BlockHandle> block_handle;
};

//! The answer to a request for space: the state of the block at the moment of the allocation
//! (the segment goes at its offset) and the shared block, or none for a fresh block.
struct PartialBlockAllocation {
	optional_ptr<BlockManager> block_manager;
	uint32_t allocation_size = 0;
	PartialBlockState state;
	unique_ptr<PartialBlock> partial_block;
};

enum class PartialBlockType : uint8_t { FILE_CHECKPOINT = 0, OPTIMISTIC_APPEND = 1, MEMORY_CHECKPOINT = 2 };

//! Lets small segments share blocks: hands out space in the fullest block that still takes a
//! segment (best fit) or in a fresh block, keeps blocks that still have a useful amount of room
//! and flushes the others. One manager serves one writing activity. Takes no lock itself:
//! callers sharing it between threads hold `allocation_lock` across one allocate, copy and
//! register cycle.
class PartialBlockManager {
public:
	static constexpr idx_t DEFAULT_MAX_USE_COUNT = 1048576;
	static constexpr idx_t MAX_PARTIALLY_FILLED_BLOCKS = idx_t(1) << 31;

	PartialBlockManager(QueryContext context, BlockManager &block_manager, PartialBlockType partial_block_type,
	                    optional_idx max_partial_block_size = optional_idx(),
	                    uint32_t max_use_count = DEFAULT_MAX_USE_COUNT);
	virtual ~PartialBlockManager();

	PartialBlockAllocation GetBlockAllocation(uint32_t segment_size);
	//! Takes the block back after the caller wrote its segment; keeps it open for sharing or
	//! flushes it.
	void RegisterPartialBlock(PartialBlockAllocation allocation);
	bool HasBlockAllocation(uint32_t segment_size);
	bool GetPartialBlock(idx_t segment_size, unique_ptr<PartialBlock> &partial_block);
	//! Fills the state of a fresh block: an id from the block manager for checkpoints, else -1.
	virtual void AllocateBlock(PartialBlockState &state, uint32_t segment_size);

	//! Writes every open block, passing each its free space.
	void FlushPartialBlocks();
	//! Drops every open block unwritten.
	void ClearBlocks();
	void Rollback();
	//! Moves the other manager's open blocks into this one, packing them into open blocks here
	//! where they fit. InternalException "Cannot merge into itself".
	void Merge(PartialBlockManager &other);

	BlockManager &GetBlockManager() const {
		return block_manager;
	}
	QueryContext GetClientContext() const {
		return context;
	}
	PartialBlockType GetPartialBlockType() const {
		return partial_block_type;
	}
	idx_t GetMaxPartialBlockSize() const {
		return max_partial_block_size;
	}
	idx_t OpenBlockCount() const {
		return partially_filled_blocks.size();
	}

	//! Held by callers that share the manager between threads.
	std::mutex allocation_lock;

protected:
	QueryContext context;
	BlockManager &block_manager;
	PartialBlockType partial_block_type;
	//! Free bytes -> open block; equal keys keep their insertion order.
	std::multimap<idx_t, unique_ptr<PartialBlock>> partially_filled_blocks;
	uint32_t max_partial_block_size;
	uint32_t max_use_count;
};

} // namespace vellum
