#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/table_filter.hpp"
#include "vellum/storage/statistics/segment_statistics.hpp"
#include "vellum/storage/storage_info.hpp"
#include "vellum/storage/table/column_segment.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/storage/table/segment_tree.hpp"
#include "vellum/transaction/transaction_data.hpp"

#include <atomic>
#include <mutex>

namespace vellum {

class BlockManager;
class ColumnCheckpointState;
class DataTable;
class DataTableInfo;
class DatabaseInstance;
class PartialBlockManager;
class ReadStream;
class RowGroup;
class StorageManager;
class UpdateSegment;
struct ColumnAppendState;
struct ColumnCheckpointInfo;
struct ColumnSegmentInfo;
struct PersistentColumnData;
class TableFilterState;
struct UnifiedVectorFormat;

//! The segments of one column, in row order, without lazy loading.
using ColumnSegmentTree = SegmentTree<ColumnSegment, false>;

//! The first row id of transaction-local storage.
static constexpr row_t MAX_ROW_ID = 36028797018960000LL;

//! The storage of one column of one row group, or of one child of a nested column (a validity
//! mask, a list's elements, a struct's field). It owns the column's segments in row order, its
//! in-place updates and, for a top-level column only, its statistics; it reads rows vector by
//! vector (2048 rows), appends into transient segments and answers zone-map questions.
//!
//! Locks: the segment-tree lock (`data`'s own) guards the segment list; `update_lock` guards
//! `updates`; `stats_lock` guards the statistics. An append takes `stats_lock` before the
//! segment-tree lock. `count`, `allocation_size` and `compression` are atomic; scans walk the
//! segments' atomic `next` links without locks. Shared by the row groups that hold it.
class ColumnData {
	//! Replaces the segments of a column it has written.
	friend class ColumnDataCheckpointer;

public:
	ColumnData(BlockManager &block_manager, DataTableInfo &info, idx_t column_index, idx_t start_row,
	           LogicalType type, optional_ptr<ColumnData> parent);
	virtual ~ColumnData();

	//! Picks the kind by the type: STRUCT, LIST and ARRAY nest; VALIDITY is a validity column
	//! (a parent is required); everything else is a standard column.
	static shared_ptr<ColumnData> CreateColumn(BlockManager &block_manager, DataTableInfo &info, idx_t column_index,
	                                           idx_t start_row, const LogicalType &type,
	                                           optional_ptr<ColumnData> parent = nullptr);
	static unique_ptr<ColumnData> CreateColumnUnique(BlockManager &block_manager, DataTableInfo &info,
	                                                 idx_t column_index, idx_t start_row, const LogicalType &type,
	                                                 optional_ptr<ColumnData> parent = nullptr);

	//! Absolute row number of the column's first row.
	idx_t start;
	//! Rows stored in the column.
	std::atomic<idx_t> count;
	BlockManager &block_manager;
	DataTableInfo &info;
	//! The column's index in its table, or its position among its parent's children.
	idx_t column_index;
	LogicalType type;
	optional_ptr<ColumnData> parent;

public:
	// ---- virtual operations, in slot order ----

	//! The zone-map check of the current segment of a scan.
	virtual FilterPropagateResult CheckZonemap(ColumnScanState &state, TableFilter &filter);
	virtual idx_t GetMaxEntry();
	virtual void SetStart(idx_t new_start);
	virtual bool HasAnyChanges();
	virtual ScanVectorType GetVectorScanType(ColumnScanState &state, idx_t scan_count, Vector &result);
	virtual void InitializePrefetch(PrefetchState &prefetch_state, ColumnScanState &scan_state, idx_t rows);
	virtual void InitializeScan(ColumnScanState &state);
	virtual void InitializeScanWithOffset(ColumnScanState &state, idx_t row_idx);
	virtual idx_t Scan(TransactionData transaction, idx_t vector_index, ColumnScanState &state, Vector &result,
	                   idx_t target_count);
	virtual idx_t ScanCommitted(idx_t vector_index, ColumnScanState &state, Vector &result, bool allow_updates,
	                            idx_t target_count);
	virtual void ScanCommittedRange(idx_t row_group_start, idx_t offset_in_row_group, idx_t count, Vector &result);
	//! Reads count rows ignoring updates; returns the rows read.
	virtual idx_t ScanCount(ColumnScanState &state, Vector &result, idx_t count, idx_t result_offset = 0);
	//! Scans the vector and narrows sel/sel_count to the rows that pass the filter.
	virtual void Filter(TransactionData transaction, idx_t vector_index, ColumnScanState &state, Vector &result,
	                    SelectionVector &sel, idx_t &sel_count, const TableFilter &filter,
	                    TableFilterState &filter_state);
	//! Scans only the selected rows of the vector into result[0, sel_count).
	virtual void Select(TransactionData transaction, idx_t vector_index, ColumnScanState &state, Vector &result,
	                    SelectionVector &sel, idx_t sel_count);
	virtual void SelectCommitted(idx_t vector_index, ColumnScanState &state, Vector &result, SelectionVector &sel,
	                             idx_t sel_count, bool allow_updates);
	//! Passes over count rows without reading them.
	virtual void Skip(ColumnScanState &state, idx_t count = DEFAULT_VECTOR_CAPACITY);
	virtual void InitializeAppend(ColumnAppendState &state);
	virtual void Append(BaseStatistics &stats, ColumnAppendState &state, Vector &vector, idx_t count);
	virtual void AppendData(BaseStatistics &stats, ColumnAppendState &state, UnifiedVectorFormat &vdata,
	                        idx_t count);
	//! Undoes the appends from start_row (absolute) on.
	virtual void RevertAppend(row_t start_row);
	//! Reads the vector that holds row_id into result (flat, without updates).
	virtual idx_t Fetch(ColumnScanState &state, row_t row_id, Vector &result);
	//! Reads one row into result[result_idx].
	virtual void FetchRow(TransactionData transaction, ColumnFetchState &state, row_t row_id, Vector &result,
	                      idx_t result_idx);
	virtual void Update(TransactionData transaction, DataTable &data_table, idx_t column_index, Vector &update_vector,
	                    row_t *row_ids, idx_t update_count);
	virtual void UpdateColumn(TransactionData transaction, DataTable &data_table, const vector<column_t> &column_path,
	                          Vector &update_vector, row_t *row_ids, idx_t update_count, idx_t depth);
	//! Hands the update with the vector's stored values (the base vector) to the column's update
	//! segment, made on first use, under the update mutex.
	void UpdateInternal(TransactionData transaction, DataTable &data_table, idx_t column_index, Vector &update_vector,
	                    row_t *row_ids, idx_t update_count, Vector &base_vector);
	virtual unique_ptr<BaseStatistics> GetUpdateStatistics();
	//! The drop of the column committed: its blocks are handed back.
	virtual void CommitDropColumn();
	virtual unique_ptr<ColumnCheckpointState> CreateCheckpointState(RowGroup &row_group,
	                                                                PartialBlockManager &partial_block_manager);
	virtual unique_ptr<ColumnCheckpointState> Checkpoint(RowGroup &row_group, ColumnCheckpointInfo &info);
	virtual void CheckpointScan(ColumnSegment &segment, ColumnScanState &state, idx_t row_group_start, idx_t count,
	                            Vector &scan_vector);
	virtual bool IsPersistent();
	virtual PersistentColumnData Serialize();
	virtual void InitializeColumn(PersistentColumnData &column_data, BaseStatistics &target_stats);
	virtual void GetColumnSegmentInfo(idx_t row_group_index, vector<idx_t> col_path,
	                                  vector<ColumnSegmentInfo> &result);
	virtual void Verify(RowGroup &parent);

public:
	// ---- identity ----

	DatabaseInstance &GetDatabase() const;
	DataTableInfo &GetTableInfo() const {
		return info;
	}
	StorageManager &GetStorageManager() const;
	//! The type of the top-most ancestor.
	const LogicalType &RootType() const;
	const LogicalType &GetType() const {
		return type;
	}
	bool HasUpdates() const;
	//! Rows in vector vector_index of this column: at most 2048.
	idx_t GetVectorCount(idx_t vector_index) const;
	idx_t GetAllocationSize() const {
		return allocation_size;
	}
	optional_ptr<CompressionFunction> GetCompressionFunction() const {
		return compression.load();
	}
	ColumnSegmentTree &GetSegmentTree() {
		return data;
	}

	// ---- scanning ----

	idx_t Scan(TransactionData transaction, idx_t vector_index, ColumnScanState &state, Vector &result);
	idx_t ScanCommitted(idx_t vector_index, ColumnScanState &state, Vector &result, bool allow_updates);
	//! The core reader: reads `remaining` rows from the current segment on, following the
	//! segment chain; fewer when the column ends.
	idx_t ScanVector(ColumnScanState &state, Vector &result, idx_t remaining, ScanVectorType scan_type,
	                 idx_t result_offset = 0);
	//! Reads a vector and merges updates as the mode says.
	idx_t ScanVector(TransactionData transaction, idx_t vector_index, ColumnScanState &state, Vector &result,
	                 idx_t target_count, ScanVectorType scan_type, ScanVectorMode mode);
	idx_t ScanVector(TransactionData transaction, idx_t vector_index, ColumnScanState &state, Vector &result,
	                 idx_t target_count, ScanVectorMode mode);
	//! Reads only the selected rows through the segment's select.
	void SelectVector(ColumnScanState &state, Vector &result, idx_t target_count, const SelectionVector &sel,
	                  idx_t sel_count);
	//! Evaluates a filter through the segment's filter.
	void FilterVector(ColumnScanState &state, Vector &result, idx_t target_count, SelectionVector &sel,
	                  idx_t &sel_count, const TableFilter &filter, TableFilterState &filter_state);

	// ---- appending ----

	//! The root append: only a column without parent (with statistics) takes it.
	void Append(ColumnAppendState &state, Vector &vector, idx_t count);

	// ---- statistics and zone maps ----

	unique_ptr<BaseStatistics> GetStatistics();
	void MergeStatistics(const BaseStatistics &other);
	void MergeIntoStatistics(BaseStatistics &other);
	//! The whole column's zone map against a filter.
	FilterPropagateResult CheckZonemap(TableFilter &filter);

	// ---- persistence ----

	void InitializeColumn(PersistentColumnData &column_data);
	vector<DataPointer> GetDataPointers();
	//! Forgets the updates once a checkpoint wrote them into the segments.
	void ClearUpdates();
	//! Reads a stored column from a metadata stream.
	static shared_ptr<ColumnData> Deserialize(BlockManager &block_manager, DataTableInfo &info, idx_t column_index,
	                                          idx_t start_row, ReadStream &source, const LogicalType &type);

protected:
	//! Reads the vector of updates into result when the column has any.
	void FetchUpdates(TransactionData transaction, idx_t vector_index, Vector &result, idx_t scan_count,
	                  bool allow_updates, bool scan_committed);
	void AppendTransientSegment(SegmentLock &lock, idx_t start_row);
	void AppendSegment(SegmentLock &lock, unique_ptr<ColumnSegment> segment);
	//! Keeps `compression` the one method all segments share (null once they differ).
	void UpdateCompressionFunction(SegmentLock &lock, const CompressionFunction &function);
	//! Before a checkpoint installs new segments, which set it again.
	void ResetCompressionFunction() {
		compression = nullptr;
	}
	void BeginScanVectorInternal(ColumnScanState &state);

protected:
	ColumnSegmentTree data;
	mutable std::mutex update_lock;
	unique_ptr<UpdateSegment> updates;
	mutable std::mutex stats_lock;
	unique_ptr<SegmentStatistics> stats;
	std::atomic<idx_t> allocation_size;

private:
	std::atomic<CompressionFunction *> compression;
};

} // namespace vellum
