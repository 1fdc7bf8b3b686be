#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/storage_index.hpp"
#include "vellum/storage/storage_info.hpp"
#include "vellum/storage/table/row_group_segment_tree.hpp"
#include "vellum/storage/table/segment_lock.hpp"
#include "vellum/storage/table/table_statistics.hpp"
#include "vellum/transaction/transaction_data.hpp"

#include <atomic>
#include <functional>

namespace vellum {

class Allocator;
class AttachedDatabase;
class BlockManager;
class BlockingSample;
class ClientContext;
class CollectionScanState;
class DataChunk;
class DataTable;
class DataTableInfo;
class MetadataManager;
class PersistentTableData;
class TableFilterSet;
class TableIOManager;
class Task;
class VellTransaction;
struct CollectionCheckpointState;
struct ColumnFetchState;
struct ColumnSegmentInfo;
struct VacuumState;
class TableDataWriter;
struct CreateIndexScanState;
struct ParallelCollectionScanState;
struct PersistentCollectionData;
struct TableAppendState;

//! A table's rows: its column types, its row groups in a tree ordered by start row, its running
//! totals and its statistics. Data tables, transaction-local storage and optimistic writers own
//! collections.
//!
//! The tree's node lock serialises changes of the row group list and every lazy load.
//! `total_rows` and `allocation_size` are atomic so that readers need no lock.
class RowGroupCollection {
public:
	RowGroupCollection(shared_ptr<DataTableInfo> info, BlockManager &block_manager, vector<LogicalType> types,
	                   idx_t row_start, idx_t total_rows, idx_t row_group_size);
	//! Takes the row group size and block manager from the table's I/O manager.
	RowGroupCollection(shared_ptr<DataTableInfo> info, TableIOManager &io_manager, vector<LogicalType> types,
	                   idx_t row_start, idx_t total_rows = 0);
	~RowGroupCollection();

public:
	// ---- set-up ----

	//! A stored table: its row groups load on demand from the table data's pointers.
	void Initialize(PersistentTableData &data);
	//! Rebuilds row groups from descriptions of the write-ahead log.
	void Initialize(PersistentCollectionData &data);
	//! A new table.
	void InitializeEmpty();

	idx_t GetTotalRows() const {
		return total_rows;
	}
	const vector<LogicalType> &GetTypes() const {
		return types;
	}
	idx_t GetRowGroupSize() const {
		return row_group_size;
	}
	idx_t GetRowStart() const {
		return row_start;
	}
	BlockManager &GetBlockManager() {
		return block_manager;
	}
	//! InternalException "Attempted to dereference shared_ptr that is NULL!" without table info.
	DataTableInfo &GetTableInfo();
	Allocator &GetAllocator();
	AttachedDatabase &GetAttached();
	MetadataManager &GetMetadataManager();
	RowGroupSegmentTree &GetRowGroups() {
		return *row_groups;
	}
	//! The row group at a position (negative: from the end), loading as needed; null when out
	//! of range.
	RowGroup *GetRowGroup(int64_t index);
	idx_t RowGroupCount();
	bool IsEmpty() const;
	bool IsEmpty(SegmentLock &lock) const;
	idx_t GetAllocationSize() const {
		return allocation_size;
	}
	void FinalizeCheckpoint(MetaBlockPointer pointer) {
		stored_pointer = pointer;
	}
	MetaBlockPointer GetStoredPointer() const {
		return stored_pointer;
	}
	void SetAppendRequiresNewRowGroup() {
		append_requires_new_row_group = true;
	}
	//! Always empty: table samples are not kept yet.
	unique_ptr<BlockingSample> GetSample();
	void CopyStats(TableStatistics &stats);
	unique_ptr<BaseStatistics> CopyStats(column_t column_id);
	TableStatistics &GetStats() {
		return stats;
	}
	//! Holds the tree's node lock for the life of the scan state, blocking appends.
	void InitializeCreateIndexScan(CreateIndexScanState &state);
	unique_ptr<Task> GetCheckpointTask(CollectionCheckpointState &checkpoint_state, idx_t segment_idx);
	void Verify();

	// ---- checkpoint and storage information ----

	//! Writes every row group through the writer: drops fully deleted row groups, merges runs
	//! of sparse ones, and puts the written row groups back in order.
	void Checkpoint(TableDataWriter &writer, TableStatistics &global_stats);
	//! One row per segment of every column of every row group, nested columns included.
	vector<ColumnSegmentInfo> GetColumnSegmentInfo();
	//! The drop of the table committed: every row group hands its blocks back.
	void CommitDropTable();
	//! The drop of a column committed: every row group hands that column's blocks back.
	void CommitDropColumn(idx_t column_index);

	// ---- scanning ----

	void InitializeScan(CollectionScanState &state, const vector<StorageIndex> &column_ids,
	                    optional_ptr<TableFilterSet> table_filters);
	void InitializeScanWithOffset(CollectionScanState &state, const vector<StorageIndex> &column_ids,
	                              idx_t start_row, idx_t end_row);
	static bool InitializeScanInRowGroup(CollectionScanState &state, RowGroupCollection &collection,
	                                     RowGroup &row_group, idx_t vector_index, idx_t max_row);
	void InitializeParallelScan(ParallelCollectionScanState &state);
	bool NextParallelScan(ClientContext &context, ParallelCollectionScanState &state,
	                      CollectionScanState &scan_state);
	//! Whether the row exists and is visible to the transaction.
	bool CanFetch(TransactionData transaction, row_t row_id);
	//! Appends to result those of the rows that the transaction can see.
	void Fetch(TransactionData transaction, DataChunk &result, const vector<StorageIndex> &column_ids,
	           const Vector &row_ids, idx_t count, ColumnFetchState &state);

	// ---- appending ----

	void InitializeAppend(TransactionData transaction, TableAppendState &state);
	void InitializeAppend(TableAppendState &state);
	//! Writes the chunk's rows; true when a new row group was opened.
	bool Append(DataChunk &chunk, TableAppendState &state);
	//! Makes the written rows exist for the transaction and counts them in total_rows.
	void FinalizeAppend(TransactionData transaction, TableAppendState &state);
	void CommitAppend(transaction_t commit_id, idx_t row_start, idx_t count);
	void CleanupAppend(transaction_t lowest_transaction, idx_t start, idx_t count);
	//! Cuts the collection back to the rows before start_row.
	void RevertAppendInternal(idx_t start_row);
	//! Deletes rows by id; returns how many were newly deleted.
	idx_t Delete(TransactionData transaction, DataTable &table, row_t *ids, idx_t count);
	//! Updates the listed columns of the rows; with TransactionData (0, 0) no undo record is made.
	void Update(TransactionData transaction, DataTable &table, row_t *ids, const vector<PhysicalIndex> &column_ids,
	            DataChunk &updates);

private:
	//! Requires: the tree's node lock is held.
	void AppendRowGroup(SegmentLock &lock, idx_t start_row);
	//! Writes the columns of one row group (the first phase of its checkpoint).
	void CheckpointRowGroup(CollectionCheckpointState &checkpoint_state, idx_t segment_idx);
	void InitializeVacuumState(CollectionCheckpointState &checkpoint_state, VacuumState &state,
	                           vector<SegmentNode<RowGroup>> &segments);
	//! True when the entry is (or now is) part of a merge.
	bool ScheduleVacuumTasks(CollectionCheckpointState &checkpoint_state, VacuumState &state, idx_t segment_idx,
	                         bool schedule_vacuum);
	//! Merges merge_count row groups from segment_idx on into target_count new ones.
	void VacuumRowGroups(CollectionCheckpointState &checkpoint_state, VacuumState &vacuum_state, idx_t segment_idx,
	                     idx_t merge_count, idx_t target_count, idx_t merge_rows, idx_t row_start);

private:
	BlockManager &block_manager;
	idx_t row_group_size;
	std::atomic<idx_t> total_rows;
	shared_ptr<DataTableInfo> info;
	vector<LogicalType> types;
	idx_t row_start;
	shared_ptr<RowGroupSegmentTree> row_groups;
	TableStatistics stats;
	std::atomic<idx_t> allocation_size;
	MetaBlockPointer stored_pointer;
	bool append_requires_new_row_group;
};

//! The scan state of a constraint check over the stored rows: holds the collection's node lock
//! so that no row group is appended while it runs.
struct CreateIndexScanState {
	SegmentLock segment_lock;
};

} // namespace vellum
