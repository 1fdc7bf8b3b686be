#include "vellum/storage/table/column_checkpoint_state.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/table/column_segment.hpp"
#include "vellum/storage/table/row_group.hpp"

#include <cstring>

namespace vellum {

CompressionType ColumnCheckpointInfo::GetCompressionType() {
	auto &types = info.compression_types;
	if (column_idx >= types.size()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", column_idx, types.size());
	}
	return types[column_idx];
}

// ---- ColumnCheckpointState ----

ColumnCheckpointState::ColumnCheckpointState(RowGroup &row_group, ColumnData &column_data,
                                             PartialBlockManager &partial_block_manager)
    : row_group(row_group), column_data(column_data), partial_block_manager(partial_block_manager) {
}

ColumnCheckpointState::~ColumnCheckpointState() = default;

unique_ptr<BaseStatistics> ColumnCheckpointState::GetStatistics() {
	return std::move(global_stats);
}

void ColumnCheckpointState::FlushSegment(unique_ptr<ColumnSegment> segment, BufferHandle handle,
                                         idx_t segment_size) {
	handle.Destroy();
	FlushSegmentInternal(std::move(segment), segment_size);
}

void ColumnCheckpointState::FlushSegmentInternal(unique_ptr<ColumnSegment> segment, idx_t segment_size) {
	auto &block_manager = partial_block_manager.GetBlockManager();
	if (segment_size > block_manager.GetBlockSize()) {
		throw InternalException("segment size exceeds block size in ColumnCheckpointState::FlushSegmentInternal");
	}
	if (!segment) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	if (segment->count == 0) {
		return;
	}
	if (!global_stats) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	global_stats->Merge(segment->Stats().statistics);

	block_id_t block_id = INVALID_BLOCK;
	uint32_t offset_in_block = 0;
	std::unique_lock<std::mutex> partial_block_lock;
	if (segment->Stats().statistics.IsConstant()) {
		// The statistics hold the value: nothing is written.
		segment->ConvertToPersistent(QueryContext(), nullptr, INVALID_BLOCK);
	} else if (segment_size > 0) {
		partial_block_lock = std::unique_lock<std::mutex>(partial_block_manager.allocation_lock);
		auto allocation = partial_block_manager.GetBlockAllocation(NumericCast<uint32_t>(segment_size));
		block_id = allocation.state.block_id;
		offset_in_block = allocation.state.offset;
		if (allocation.partial_block) {
			// Copy the segment into the open block behind the segments already there.
			// A checkpoint's manager only holds blocks of this kind.
			auto &partial = static_cast<PartialBlockForCheckpoint &>(*allocation.partial_block);
			auto &buffer_manager = block_manager.GetBufferManager();
			auto segment_handle = buffer_manager.Pin(segment->GetBlock());
			auto block_handle = buffer_manager.Pin(partial.GetBlockHandle());
			memcpy(block_handle.Ptr() + offset_in_block, segment_handle.Ptr(), segment_size);
			partial.AddSegmentToTail(column_data, *segment, offset_in_block);
		} else {
			if (partial_block_manager.GetPartialBlockType() == PartialBlockType::MEMORY_CHECKPOINT) {
				throw NotImplementedException("Checkpoints of in-memory databases are not supported yet");
			}
			// The segment's own buffer becomes the block: it must span a whole block.
			if (segment->SegmentSize() != block_manager.GetBlockSize()) {
				segment->Resize(block_manager.GetBlockSize());
			}
			allocation.partial_block =
			    make_uniq<PartialBlockForCheckpoint>(column_data, *segment, allocation.state, block_manager);
		}
		partial_block_manager.RegisterPartialBlock(std::move(allocation));
	} else {
		// A method that stores nothing (an empty validity): persistent without a block.
		segment->SetBlock(nullptr, 0);
	}

	DataPointer data_pointer(segment->Stats().statistics.Copy());
	data_pointer.block_pointer.block_id = block_id;
	data_pointer.block_pointer.offset = offset_in_block;
	if (data_pointers.empty()) {
		data_pointer.row_start = row_group.start;
	} else {
		auto &last = data_pointers.back();
		data_pointer.row_start = last.row_start + last.tuple_count;
	}
	data_pointer.tuple_count = segment->count;
	auto &function = segment->GetCompressionFunction();
	data_pointer.compression_type = function.type;
	if (function.serialize_state) {
		data_pointer.segment_state = function.serialize_state(*segment);
	}

	new_tree.AppendSegment(std::move(segment));
	data_pointers.push_back(std::move(data_pointer));
}

PersistentColumnData ColumnCheckpointState::ToPersistentData() {
	PersistentColumnData data(column_data.type.InternalType());
	data.pointers = std::move(data_pointers);
	data_pointers.clear();
	return data;
}

// ---- PartialBlockForCheckpoint ----

PartialBlockForCheckpoint::PartialBlockForCheckpoint(ColumnData &data, ColumnSegment &segment, PartialBlockState state,
                                                     BlockManager &block_manager)
    : PartialBlock(state, block_manager, segment.GetBlock()) {
	AddSegmentToTail(data, segment, 0);
}

PartialBlockForCheckpoint::~PartialBlockForCheckpoint() = default;

bool PartialBlockForCheckpoint::IsFlushed() {
	return segments.empty();
}

void PartialBlockForCheckpoint::AddSegmentToTail(ColumnData &data, ColumnSegment &segment, uint32_t offset_in_block) {
	segments.emplace_back(data, segment, offset_in_block);
}

void PartialBlockForCheckpoint::Flush(QueryContext context, const idx_t free_space_left) {
	if (IsFlushed()) {
		throw InternalException("Flush called on partial block that was already flushed");
	}
	FlushInternal(free_space_left);
	bool fetch_new_block = state.block_id == INVALID_BLOCK;
	if (fetch_new_block) {
		state.block_id = block_manager.GetFreeBlockId();
	}
	for (idx_t i = 0; i < segments.size(); i++) {
		auto &entry = segments[i];
		if (i == 0) {
			// The first segment's buffer is the block: writing it writes every segment.
			entry.segment.ConvertToPersistent(context, &block_manager, state.block_id);
			block_handle = entry.segment.GetBlock();
		} else {
			entry.segment.MarkAsPersistent(block_handle, entry.offset_in_block);
			if (fetch_new_block) {
				block_manager.IncreaseBlockReferenceCount(state.block_id);
			}
		}
	}
	Clear();
}

void PartialBlockForCheckpoint::Merge(PartialBlock &other_p, idx_t offset, idx_t other_size) {
	auto &other = static_cast<PartialBlockForCheckpoint &>(other_p);
	auto &buffer_manager = block_manager.GetBufferManager();
	auto handle = buffer_manager.Pin(block_handle);
	auto other_handle = buffer_manager.Pin(other.block_handle);
	memcpy(handle.Ptr() + offset, other_handle.Ptr(), other_size);
	for (auto &region : other.uninitialized_regions) {
		region.start += offset;
		region.end += offset;
		uninitialized_regions.push_back(region);
	}
	for (auto &segment : other.segments) {
		AddSegmentToTail(segment.data, segment.segment, NumericCast<uint32_t>(segment.offset_in_block + offset));
	}
	other.Clear();
}

void PartialBlockForCheckpoint::Clear() {
	uninitialized_regions.clear();
	block_handle.reset();
	segments.clear();
}

} // namespace vellum
