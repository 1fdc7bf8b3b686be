#pragma once

#include "vellum/common/enums/checkpoint_type.hpp"
#include "vellum/common/enums/compression_type.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/partial_block_manager.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/persistent_column_data.hpp"

namespace vellum {

class BlockHandle;
class BufferHandle;
class ColumnSegment;
class RowGroup;

//! What every column of one row group needs to know at a checkpoint.
struct RowGroupWriteInfo {
	RowGroupWriteInfo(PartialBlockManager &manager, const vector<CompressionType> &compression_types,
	                  CheckpointType checkpoint_type = CheckpointType::FULL_CHECKPOINT)
	    : manager(manager), compression_types(compression_types), checkpoint_type(checkpoint_type) {
	}

	//! Where small segments are packed into shared blocks.
	PartialBlockManager &manager;
	//! One per column; COMPRESSION_AUTO lets the checkpoint choose.
	const vector<CompressionType> &compression_types;
	CheckpointType checkpoint_type;
};

//! The checkpoint information of one column of a row group.
struct ColumnCheckpointInfo {
	ColumnCheckpointInfo(RowGroupWriteInfo &info, idx_t column_idx) : info(info), column_idx(column_idx) {
	}

	RowGroupWriteInfo &info;
	idx_t column_idx;

public:
	PartialBlockManager &GetPartialBlockManager() {
		return info.manager;
	}
	//! The compression forced for this column; InternalException for a column beyond the list.
	CompressionType GetCompressionType();
};

//! Collects what the checkpoint of one column of one row group writes: the new segments in row
//! order, one data pointer per segment and the statistics of everything written. Segments
//! arrive one by one from the compression method through FlushSegment.
class ColumnCheckpointState {
public:
	ColumnCheckpointState(RowGroup &row_group, ColumnData &column_data, PartialBlockManager &partial_block_manager);
	virtual ~ColumnCheckpointState();

	RowGroup &row_group;
	ColumnData &column_data;
	ColumnSegmentTree new_tree;
	vector<DataPointer> data_pointers;
	unique_ptr<BaseStatistics> global_stats;

protected:
	PartialBlockManager &partial_block_manager;

public:
	//! Hands over the statistics of everything written; the state keeps none afterwards.
	virtual unique_ptr<BaseStatistics> GetStatistics();
	//! Places a finished segment: constant segments take no block, others a (shared) block.
	virtual void FlushSegmentInternal(unique_ptr<ColumnSegment> segment, idx_t segment_size);
	//! Releases the caller's pin of the segment's buffer, then places the segment.
	virtual void FlushSegment(unique_ptr<ColumnSegment> segment, BufferHandle handle, idx_t segment_size);
	//! The column's persisted description; the data pointers move into it.
	virtual PersistentColumnData ToPersistentData();

	PartialBlockManager &GetPartialBlockManager() {
		return partial_block_manager;
	}

	template <class TARGET>
	TARGET &Cast() {
		return reinterpret_cast<TARGET &>(*this);
	}
};

//! A block of the database file shared by several small segments at a checkpoint. The first
//! segment's own buffer is the block's buffer; later segments are copied into it.
struct PartialBlockForCheckpoint : public PartialBlock {
	struct PartialColumnSegment {
		PartialColumnSegment(ColumnData &data, ColumnSegment &segment, uint32_t offset_in_block)
		    : data(data), segment(segment), offset_in_block(offset_in_block) {
		}

		ColumnData &data;
		ColumnSegment &segment;
		uint32_t offset_in_block;
	};

public:
	PartialBlockForCheckpoint(ColumnData &data, ColumnSegment &segment, PartialBlockState state,
	                          BlockManager &block_manager);
	~PartialBlockForCheckpoint() override;

	vector<PartialColumnSegment> segments;

public:
	bool IsFlushed();
	//! The block's buffer: the first segment's until the block is written.
	shared_ptr<BlockHandle> &GetBlockHandle() {
		return block_handle;
	}
	void AddSegmentToTail(ColumnData &data, ColumnSegment &segment, uint32_t offset_in_block) override;
	//! Writes the block once and makes every segment in it persistent.
	void Flush(QueryContext context, const idx_t free_space_left) override;
	void Merge(PartialBlock &other, idx_t offset, idx_t other_size) override;
	void Clear() override;
};

} // namespace vellum
