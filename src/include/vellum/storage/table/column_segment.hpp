#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/storage/compression/compression_function.hpp"
#include "vellum/storage/statistics/segment_statistics.hpp"
#include "vellum/storage/storage_info.hpp"
#include "vellum/storage/table/segment_base.hpp"

namespace vellum {

class BlockHandle;
class BlockManager;
class DatabaseInstance;
class QueryContext;
struct DataPointer;

//! Whether a segment is still an in-memory run that takes appends, or stored and read-only.
enum class ColumnSegmentType : uint8_t { TRANSIENT = 0, PERSISTENT = 1 };

//! The blocks a scan is about to read, handed together to the buffer manager's prefetch.
struct PrefetchState {
	~PrefetchState();

	void AddBlock(shared_ptr<BlockHandle> block);

	vector<shared_ptr<BlockHandle>> blocks;
};

//! One contiguous run of rows of one column, stored in the layout of one storage method inside
//! one buffer-managed block. The segment knows no encoding: every read and write goes through
//! its CompressionFunction; it adds the row range, the statistics, block ownership and the
//! transient/persistent status.
//!
//! Owned by its column's segment tree. `count` and `next` are atomic (readers look at a
//! segment while rows or segments are appended); everything else changes only under the
//! column's segment-tree lock, by the one appender of a transient segment, or by the task
//! checkpointing the column. Statistics are read and merged under the column's statistics
//! lock.
class ColumnSegment : public SegmentBase<ColumnSegment> {
public:
	ColumnSegment(DatabaseInstance &db, shared_ptr<BlockHandle> block, const LogicalType &type,
	              ColumnSegmentType segment_type, idx_t start, idx_t count, CompressionFunction &function,
	              BaseStatistics statistics, block_id_t block_id, idx_t offset, idx_t segment_size,
	              unique_ptr<ColumnSegmentState> segment_state = nullptr);
	//! Takes over the other segment's block, statistics, method and state under a new start;
	//! the other is left without block and state.
	ColumnSegment(ColumnSegment &other, idx_t start);
	~ColumnSegment();

	//! A stored segment with the registered method of `compression_type`; block id -1 means no
	//! block. InternalException when the method is not registered for the type.
	static unique_ptr<ColumnSegment> CreatePersistentSegment(DatabaseInstance &db, BlockManager &block_manager,
	                                                         block_id_t id, idx_t offset, const LogicalType &type,
	                                                         idx_t start, idx_t count,
	                                                         CompressionType compression_type,
	                                                         BaseStatistics statistics,
	                                                         unique_ptr<ColumnSegmentState> segment_state);
	//! An empty in-memory segment of segment_size bytes registered with the buffer manager.
	static unique_ptr<ColumnSegment> CreateTransientSegment(DatabaseInstance &db, CompressionFunction &function,
	                                                        const LogicalType &type, idx_t start,
	                                                        idx_t segment_size, BlockManager &block_manager);

public:
	void InitializePrefetch(PrefetchState &prefetch_state, ColumnScanState &scan_state);
	void InitializeScan(ColumnScanState &state);
	//! SCAN_ENTIRE_VECTOR lets the method produce any vector form; SCAN_FLAT_VECTOR writes
	//! scan_count values into the flat result from result_offset on.
	void Scan(ColumnScanState &state, idx_t scan_count, Vector &result, idx_t result_offset, uint8_t scan_type);
	void Scan(ColumnScanState &state, idx_t scan_count, Vector &result);
	void ScanPartial(ColumnScanState &state, idx_t scan_count, Vector &result, idx_t result_offset);
	//! Lets the method catch up with rows that were passed over without being read.
	void Skip(ColumnScanState &state);
	void Select(ColumnScanState &state, idx_t scan_count, Vector &result, const SelectionVector &sel,
	            idx_t sel_count);
	void Filter(ColumnScanState &state, idx_t scan_count, Vector &result, SelectionVector &sel, idx_t &sel_count,
	            const TableFilter &filter, TableFilterState &filter_state);
	//! Narrows the selection (its first approved_count entries) to the rows of the scanned vector
	//! that pass the filter; returns the new count (the scan count for an optional filter).
	static idx_t FilterSelection(SelectionVector &sel, Vector &vector, UnifiedVectorFormat &vdata,
	                             const TableFilter &filter, TableFilterState &filter_state, idx_t scan_count,
	                             idx_t &approved_count);
	//! Reads one row (an absolute row number) into result[result_idx].
	void FetchRow(ColumnFetchState &state, row_t row_id, Vector &result, idx_t result_idx);

	void InitializeAppend(ColumnAppendState &state);
	//! Appends at most count rows of data from offset on; fewer when the segment is full.
	idx_t Append(ColumnAppendState &state, UnifiedVectorFormat &data, idx_t offset, idx_t count);
	//! The bytes the segment occupies; ends the method's append state.
	idx_t FinalizeAppend(ColumnAppendState &state);
	//! Drops the rows from start_row (absolute) on.
	void RevertAppend(idx_t start_row);

	idx_t SegmentSize() const {
		return segment_size;
	}
	//! Moves a transient segment's data into a new buffer of new_size bytes.
	void Resize(idx_t new_size);

	//! Makes a transient segment persistent: block id -1 keeps no block (constant values),
	//! any other id has the block manager write the segment's buffer as that block.
	void ConvertToPersistent(QueryContext context, optional_ptr<BlockManager> block_manager, block_id_t block_id);
	//! Persistent inside a block written by someone else.
	void MarkAsPersistent(shared_ptr<BlockHandle> block, uint32_t offset_in_block);
	void SetBlock(shared_ptr<BlockHandle> block, uint32_t offset);
	//! The drop of the segment's data committed: its block is marked modified.
	void CommitDropSegment();
	DataPointer GetDataPointer();

	CompressionFunction &GetCompressionFunction() {
		return *function;
	}
	const LogicalType &GetType() const {
		return type;
	}
	DatabaseInstance &GetDatabase() {
		return db;
	}
	ColumnSegmentType GetSegmentType() const {
		return segment_type;
	}
	block_id_t GetBlockId() const {
		return block_id;
	}
	idx_t GetBlockOffset() const {
		return offset;
	}
	shared_ptr<BlockHandle> &GetBlock() {
		return block;
	}
	//! Width of one value of the physical type.
	idx_t GetTypeSize() const {
		return type_size;
	}
	SegmentStatistics &Stats() {
		return stats;
	}
	optional_ptr<CompressedSegmentState> GetSegmentState() {
		return segment_state.get();
	}

private:
	DatabaseInstance &db;
	LogicalType type;
	idx_t type_size;
	ColumnSegmentType segment_type;
	SegmentStatistics stats;
	shared_ptr<BlockHandle> block;
	//! Never null; a pointer so that ConvertToPersistent can switch a constant segment's method.
	CompressionFunction *function;
	block_id_t block_id;
	idx_t offset;
	idx_t segment_size;
	unique_ptr<CompressedSegmentState> segment_state;
};

} // namespace vellum
