#include "vellum/storage/partial_block_manager.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <cstring>

namespace vellum {

namespace {

constexpr idx_t SEGMENT_ALIGNMENT = 8;

} // namespace

PartialBlock::PartialBlock(PartialBlockState state_p, BlockManager &block_manager_p,
                           const shared_ptr<BlockHandle> &block_handle_p)
    : state(state_p), block_manager(block_manager_p), block_handle(block_handle_p) {
}

PartialBlock::~PartialBlock() = default;

void PartialBlock::AddSegmentToTail(ColumnData &data, ColumnSegment &segment, uint32_t offset_in_block) {
	throw InternalException("PartialBlock::AddSegmentToTail not supported for this block type");
}

void PartialBlock::AddUninitializedRegion(idx_t start, idx_t end) {
	uninitialized_regions.push_back({start, end});
}

void PartialBlock::FlushInternal(const idx_t free_space_left) {
	if (free_space_left == 0 && uninitialized_regions.empty()) {
		return;
	}
	auto &buffer_manager = block_manager.GetBufferManager();
	auto handle = buffer_manager.Pin(block_handle);
	for (auto &region : uninitialized_regions) {
		memset(handle.Ptr() + region.start, 0, region.end - region.start);
	}
	auto block_size = block_manager.GetBlockSize();
	memset(handle.Ptr() + block_size - free_space_left, 0, free_space_left);
}

PartialBlockManager::PartialBlockManager(QueryContext context_p, BlockManager &block_manager_p,
                                         PartialBlockType partial_block_type_p, optional_idx max_partial_block_size_p,
                                         uint32_t max_use_count_p)
    : context(context_p), block_manager(block_manager_p), partial_block_type(partial_block_type_p),
      max_use_count(max_use_count_p) {
	if (max_partial_block_size_p.IsValid()) {
		max_partial_block_size = NumericCast<uint32_t>(max_partial_block_size_p.GetIndex());
	} else {
		// a block stays open for sharing while at least a fifth of it is free
		max_partial_block_size = NumericCast<uint32_t>(block_manager.GetBlockSize() / 5 * 4);
	}
}

PartialBlockManager::~PartialBlockManager() = default;

PartialBlockAllocation PartialBlockManager::GetBlockAllocation(uint32_t segment_size) {
	PartialBlockAllocation allocation;
	allocation.block_manager = &block_manager;
	allocation.allocation_size = segment_size;
	if (segment_size <= max_partial_block_size && GetPartialBlock(segment_size, allocation.partial_block)) {
		allocation.partial_block->state.use_count++;
		allocation.state = allocation.partial_block->state;
		if (partial_block_type == PartialBlockType::FILE_CHECKPOINT) {
			// the file block now holds one more segment
			block_manager.IncreaseBlockReferenceCount(allocation.state.block_id);
		}
	} else {
		AllocateBlock(allocation.state, segment_size);
	}
	return allocation;
}

void PartialBlockManager::AllocateBlock(PartialBlockState &state, uint32_t segment_size) {
	if (partial_block_type == PartialBlockType::FILE_CHECKPOINT) {
		state.block_id = block_manager.GetFreeBlockId();
	} else {
		state.block_id = INVALID_BLOCK;
	}
	state.block_size = NumericCast<uint32_t>(block_manager.GetBlockSize());
	state.offset = 0;
	state.use_count = 1;
}

bool PartialBlockManager::HasBlockAllocation(uint32_t segment_size) {
	return segment_size <= max_partial_block_size &&
	       partially_filled_blocks.lower_bound(segment_size) != partially_filled_blocks.end();
}

bool PartialBlockManager::GetPartialBlock(idx_t segment_size, unique_ptr<PartialBlock> &partial_block) {
	// best fit: the block with the least free space that still takes the segment
	auto entry = partially_filled_blocks.lower_bound(segment_size);
	if (entry == partially_filled_blocks.end()) {
		return false;
	}
	partial_block = std::move(entry->second);
	partially_filled_blocks.erase(entry);
	return true;
}

void PartialBlockManager::RegisterPartialBlock(PartialBlockAllocation allocation) {
	if (!allocation.partial_block) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	auto &block = *allocation.partial_block;
	auto end = idx_t(block.state.offset) + allocation.allocation_size;
	auto aligned = (end + SEGMENT_ALIGNMENT - 1) / SEGMENT_ALIGNMENT * SEGMENT_ALIGNMENT;
	if (aligned != end) {
		block.AddUninitializedRegion(end, aligned);
	}
	block.state.offset = NumericCast<uint32_t>(aligned);
	auto space_left = block.state.block_size > aligned ? block.state.block_size - aligned : 0;
	auto usable_size = block_manager.GetBlockSize();
	if (block.state.use_count < max_use_count && space_left >= usable_size - max_partial_block_size) {
		// keep it open; equal keys keep their insertion order
		partially_filled_blocks.emplace(space_left, std::move(allocation.partial_block));
		if (partially_filled_blocks.size() > MAX_PARTIALLY_FILLED_BLOCKS) {
			auto fullest = partially_filled_blocks.begin();
			fullest->second->Flush(context, fullest->first);
			partially_filled_blocks.erase(fullest);
		}
		return;
	}
	block.Flush(context, block.state.block_size - block.state.offset);
	allocation.partial_block.reset();
}

void PartialBlockManager::Merge(PartialBlockManager &other) {
	if (&other == this) {
		throw InternalException("Cannot merge into itself");
	}
	auto usable_size = block_manager.GetBlockSize();
	for (auto &entry : other.partially_filled_blocks) {
		if (!entry.second) {
			throw InternalException("Empty partially filled block found");
		}
		auto used = NumericCast<uint32_t>(usable_size - entry.first);
		if (HasBlockAllocation(used)) {
			auto allocation = GetBlockAllocation(used);
			allocation.partial_block->Merge(*entry.second, allocation.state.offset, used);
			RegisterPartialBlock(std::move(allocation));
		} else {
			partially_filled_blocks.emplace(entry.first, std::move(entry.second));
		}
	}
	other.partially_filled_blocks.clear();
}

void PartialBlockManager::FlushPartialBlocks() {
	for (auto &entry : partially_filled_blocks) {
		if (!entry.second) {
			throw InternalException("Attempted to dereference unique_ptr that is NULL!");
		}
		entry.second->Flush(context, entry.first);
	}
	partially_filled_blocks.clear();
}

void PartialBlockManager::ClearBlocks() {
	for (auto &entry : partially_filled_blocks) {
		if (!entry.second) {
			throw InternalException("Attempted to dereference unique_ptr that is NULL!");
		}
		entry.second->Clear();
	}
	partially_filled_blocks.clear();
}

void PartialBlockManager::Rollback() {
	ClearBlocks();
}

} // namespace vellum
