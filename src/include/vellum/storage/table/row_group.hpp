#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/table_filter.hpp"
#include "vellum/storage/storage_index.hpp"
#include "vellum/storage/storage_info.hpp"
#include "vellum/storage/table/persistent_column_data.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/storage/table/segment_base.hpp"
#include "vellum/transaction/transaction_data.hpp"

#include <atomic>
#include <mutex>

namespace vellum {

class Allocator;
class AttachedDatabase;
class ColumnCheckpointState;
class RowGroupWriter;
struct ColumnSegmentInfo;
struct RowGroupWriteInfo;
class BlockManager;
class ColumnData;
class CollectionScanState;
class DataChunk;
class DataTable;
class DataTableInfo;
class Deserializer;
class MetadataManager;
class RowGroupCollection;
class RowIdColumnData;
class RowVersionManager;
class ScanFilterInfo;
class Serializer;
class TableStatistics;
struct ColumnFetchState;
struct PartitionStatistics;
struct RowGroupAppendState;

//! The stored description of one row group.
struct RowGroupPointer {
	idx_t row_start = 0;
	idx_t tuple_count = 0;
	//! Per column, the start of its stored description.
	vector<MetaBlockPointer> data_pointers;
	//! The metadata blocks of the row group's deletions; empty when nothing was deleted.
	vector<MetaBlockPointer> delete_pointers;
	bool has_metadata_blocks = false;
	//! Further metadata blocks the column descriptions occupy.
	vector<idx_t> extra_metadata_blocks;
};

//! What the first phase of a row group's checkpoint produced: per column its checkpoint state
//! and a copy of its statistics, or (when nothing changed) the decision to keep the stored
//! metadata.
struct RowGroupWriteData {
	RowGroupWriteData();
	RowGroupWriteData(RowGroupWriteData &&other) noexcept;
	RowGroupWriteData &operator=(RowGroupWriteData &&other) noexcept;
	~RowGroupWriteData();

	vector<unique_ptr<ColumnCheckpointState>> states;
	vector<BaseStatistics> statistics;
	bool reuse_existing_metadata_blocks = false;
	vector<idx_t> existing_extra_metadata_blocks;
};

//! The description of a row group for the write-ahead log, or to rebuild one.
struct PersistentRowGroupData {
	explicit PersistentRowGroupData(vector<LogicalType> types);
	PersistentRowGroupData() = default;

	vector<LogicalType> types;
	vector<PersistentColumnData> column_data;
	idx_t start = 0;
	idx_t count = 0;

	bool HasUpdates() const;
	void Serialize(Serializer &serializer) const;
	static PersistentRowGroupData Deserialize(Deserializer &deserializer);
};

struct PersistentCollectionData {
	vector<PersistentRowGroupData> row_group_data;

	bool HasUpdates() const;
	void Serialize(Serializer &serializer) const;
	static PersistentCollectionData Deserialize(Deserializer &deserializer);
};

//! A horizontal slice of a table: up to the collection's row group size rows, one ColumnData per
//! column and the version information of its rows. A row group read from the database file
//! starts with none of its columns and deletions in memory: each is read the first time it is
//! needed.
//!
//! Owned by its node in the collection's row group tree. Scans of many threads read it at once:
//! the fields read on hot paths are atomic, and the first loader of a column, of the deletions
//! or of the row-id column takes `row_group_lock` and tests again under it.
class RowGroup : public SegmentBase<RowGroup> {
public:
	//! An in-memory row group without columns yet.
	RowGroup(RowGroupCollection &collection, idx_t start, idx_t count);
	//! A stored row group: nothing is read yet. IOException "Row group column count is
	//! unaligned with table column count. Corrupt file?" when the pointer's column count differs.
	RowGroup(RowGroupCollection &collection, RowGroupPointer pointer);
	//! A row group rebuilt from a description of the write-ahead log.
	RowGroup(RowGroupCollection &collection, PersistentRowGroupData &data);
	~RowGroup();

public:
	// ---- identity ----

	RowGroupCollection &GetCollection() {
		return *collection;
	}
	BlockManager &GetBlockManager();
	DataTableInfo &GetTableInfo();
	idx_t GetRowGroupSize();
	idx_t GetColumnCount() const {
		return columns.size();
	}
	vector<MetaBlockPointer> &GetColumnStartPointers() {
		return column_start_pointers;
	}
	bool HasUnloadedDeletes() const;
	bool HasChanges() const;

	// ---- columns ----

	//! New empty columns of the given types (a row group made for appends).
	void InitializeEmpty(const vector<LogicalType> &types);
	//! The column, loaded on first use; COLUMN_IDENTIFIER_ROW_ID gives the row-id column.
	ColumnData &GetColumn(idx_t c);
	ColumnData &GetColumn(const StorageIndex &c);
	//! Every column, loaded.
	vector<shared_ptr<ColumnData>> &GetColumns();
	RowIdColumnData &GetRowIdColumnData();
	void SetCount(idx_t count);

	// ---- version information ----

	//! The version information, loading stored deletions on first use; null when there is none.
	RowVersionManager *GetVersionInfo();
	RowVersionManager &GetOrCreateVersionInfo();
	shared_ptr<RowVersionManager> GetOrCreateVersionInfoPtr();
	void SetVersionInfo(shared_ptr<RowVersionManager> version);
	idx_t GetSelVector(TransactionData transaction, idx_t vector_idx, SelectionVector &sel_vector, idx_t max_count);
	idx_t GetCommittedSelVector(transaction_t start_time, transaction_t transaction_id, idx_t vector_idx,
	                            SelectionVector &sel_vector, idx_t max_count);
	//! Whether the row (offset in the row group) is visible to the transaction.
	bool Fetch(TransactionData transaction, idx_t row);
	idx_t GetCommittedRowCount();

	// ---- scanning ----

	//! Positions the scan on this row group; false when nothing of it needs scanning.
	bool InitializeScan(CollectionScanState &state);
	bool InitializeScanWithOffset(CollectionScanState &state, idx_t vector_offset);
	//! False when a filter excludes the whole row group.
	bool CheckZonemap(ScanFilterInfo &filters);
	//! False when the current vector can be skipped (the state has then moved on).
	bool CheckZonemapSegments(CollectionScanState &state);
	void NextVector(CollectionScanState &state);
	void Scan(TransactionData transaction, CollectionScanState &state, DataChunk &result);
	void ScanCommitted(CollectionScanState &state, DataChunk &result, TableScanType type);
	void FetchRow(TransactionData transaction, ColumnFetchState &state, const vector<StorageIndex> &column_ids,
	              row_t row_id, DataChunk &result, idx_t result_idx);

	// ---- appending and deleting ----

	void InitializeAppend(RowGroupAppendState &append_state);
	void Append(RowGroupAppendState &append_state, DataChunk &chunk, idx_t append_count);
	//! Stamps the next rows as appended by the transaction and raises the row count (at most
	//! to the row group size).
	void AppendVersionInfo(TransactionData transaction, idx_t count);
	void CommitAppend(transaction_t commit_id, idx_t row_group_start, idx_t count);
	void CleanupAppend(transaction_t lowest_transaction, idx_t start, idx_t count);
	//! Cuts the row group back to the rows before start_row (a collection row number).
	void RevertAppend(idx_t start_row);
	//! Deletes the given rows (collection row numbers within this row group); returns how many
	//! were newly deleted.
	idx_t Delete(TransactionData transaction, DataTable &table, row_t *ids, idx_t count);
	idx_t DeleteRows(idx_t vector_idx, transaction_t transaction_id, row_t rows[], idx_t count);
	//! Updates the listed columns of rows ids[offset, offset + count), which lie in one vector.
	//! Requires: the update chunk's column i holds the values of column_ids[i].
	void Update(TransactionData transaction, DataTable &table, DataChunk &updates, row_t *ids, idx_t offset,
	            idx_t count, const vector<PhysicalIndex> &column_ids);
	//! The drop of the row group's storage committed: every column hands its blocks back.
	void CommitDrop();
	void CommitDropColumn(idx_t column_idx);
	//! Re-homes the row group into another collection at a new start row.
	void MoveToCollection(RowGroupCollection &collection, idx_t new_start);

	// ---- statistics ----

	unique_ptr<BaseStatistics> GetStatistics(idx_t column_idx);
	void MergeStatistics(idx_t column_idx, const BaseStatistics &other);
	void MergeIntoStatistics(idx_t column_idx, BaseStatistics &other);
	void MergeIntoStatistics(TableStatistics &other);
	idx_t GetAllocationSize() const {
		return allocation_size;
	}

	// ---- persistence ----

	bool IsPersistent() const;
	PartitionStatistics GetPartitionStats() const;
	PersistentRowGroupData SerializeRowGroupInfo() const;
	//! The statistics check of a filter on row ids against [first row, last row].
	static FilterPropagateResult CheckRowIdFilter(const TableFilter &filter, idx_t beg_row, idx_t end_row);
	//! First phase of a checkpoint (parallel per row group): writes every column's segments.
	RowGroupWriteData WriteToDisk(RowGroupWriter &writer);
	RowGroupWriteData WriteToDisk(RowGroupWriteInfo &info);
	//! Second phase (in row group order): merges the statistics, writes the column
	//! descriptions and the deletes, and returns the pointer the table data writer stores.
	RowGroupPointer Checkpoint(RowGroupWriteData write_data, RowGroupWriter &writer, TableStatistics &global_stats);
	//! Writes the deletes (or keeps the stored ones) and returns where they are.
	vector<MetaBlockPointer> CheckpointDeletes(MetadataManager &manager);
	//! The metadata blocks the column descriptions occupy besides the columns' start blocks.
	vector<idx_t> GetOrComputeExtraMetadataBlocks(bool force_compute = false);
	void GetColumnSegmentInfo(idx_t row_group_index, vector<ColumnSegmentInfo> &result);
	static void Serialize(RowGroupPointer &pointer, Serializer &serializer);
	static RowGroupPointer Deserialize(Deserializer &deserializer);
	void Verify();

private:
	template <TableScanType TYPE>
	void TemplatedScan(TransactionData transaction, CollectionScanState &state, DataChunk &result);
	shared_ptr<RowVersionManager> GetOrCreateVersionInfoInternal();
	shared_ptr<ColumnData> LoadColumn(idx_t c);
	//! The part of a scan's start that does not depend on where the columns begin: zonemap
	//! check, vector position and the row group's end for this scan.
	bool PositionScan(CollectionScanState &state, idx_t vector_offset);

private:
	//! Re-pointed when the row group moves to another collection.
	RowGroupCollection *collection;
	//! The version information readers use without locking; version_owner keeps it alive.
	std::atomic<RowVersionManager *> version_info;
	shared_ptr<RowVersionManager> version_owner;
	//! One entry per column; empty while the column is not loaded.
	vector<shared_ptr<ColumnData>> columns;
	mutable std::mutex group_lock;
	vector<MetaBlockPointer> column_start_pointers;
	//! Present only for a row group built from a stored pointer.
	unsafe_unique_array<std::atomic<bool>> column_loaded;
	vector<MetaBlockPointer> delete_pointers;
	bool has_metadata_blocks = false;
	vector<idx_t> extra_metadata_blocks;
	std::atomic<bool> deletes_loaded;
	std::atomic<idx_t> allocation_size;
	unique_ptr<RowIdColumnData> row_id_column;
	std::atomic<bool> row_id_loaded;
	std::atomic<bool> has_changes;
};

} // namespace vellum
