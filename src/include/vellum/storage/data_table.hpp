#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/storage/storage_index.hpp"
#include "vellum/transaction/transaction_data.hpp"
#include "vellum/common/enums/index_constraint_type.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/column_definition.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/storage/index_storage_info.hpp"
#include "vellum/storage/table_storage_info.hpp"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace vellum {

class AttachedDatabase;
class BaseStatistics;
class BoundConstraint;
class CollectionScanState;
class ColumnDataCollection;
class LocalTableStorage;
class TableCatalogEntry;
class TableFilterSet;
class TableScanState;
class Vector;
class VellTransaction;
struct ColumnFetchState;
struct LocalAppendState;
struct ParallelTableScanState;
struct PartitionStatistics;
struct TableAppendState;
enum class TableScanType : uint8_t;
class BlockingSample;
class ClientContext;
class ColumnList;
class DataTableInfo;
class PersistentTableData;
class RowGroupCollection;
class Serializer;
class StorageLockKey;
class TableDataWriter;
class TableIOManager;

//! Whether a DataTable object is still the current storage of its table.
enum class DataTableState : uint32_t {
	//! The current storage of its catalog entry.
	ROOT = 0,
	//! Replaced by a schema-changing copy.
	ALTERED = 1,
	//! Its catalog entry was dropped.
	DROPPED = 2
};

//! The constraints of one table prepared for one statement: the catalog entry (names, catalog
//! constraints) and the bound constraints, which run parallel to the entry's constraint list.
struct ConstraintState {
	ConstraintState(TableCatalogEntry &table, const vector<unique_ptr<BoundConstraint>> &bound_constraints)
	    : table(table), bound_constraints(bound_constraints) {
	}

	TableCatalogEntry &table;
	const vector<unique_ptr<BoundConstraint>> &bound_constraints;
};

//! The state of the deletes of one statement, owned by the caller.
struct TableDeleteState {
	unique_ptr<ConstraintState> constraint_state;
	//! Other tables' rows may reference this table's rows.
	bool has_delete_constraints = false;
	//! The deleted rows, fetched for the foreign-key checks.
	DataChunk verify_chunk;
	//! Every column, in order.
	vector<StorageIndex> col_ids;
};

//! The state of the updates of one statement, owned by the caller.
struct TableUpdateState {
	unique_ptr<ConstraintState> constraint_state;
};

//! The stored form of one table of the native storage: its column
//! definitions, its rows and, through the shared DataTableInfo, its names and
//! indexes. Owned by the table's catalog entries through a shared pointer;
//! the versions of an entry that keep the data share one object.
//!
//! Rows are numbered from 0 in append order; a transaction's own uncommitted rows live in its
//! local storage, numbered from MAX_ROW_ID, and deletes and updates are routed by that bound.
//! The append lock serialises writers of the committed row groups; readers take the
//! transaction's shared key on the table's checkpoint lock instead.
class DataTable : public enable_shared_from_this<DataTable> {
public:
	DataTable(AttachedDatabase &db, shared_ptr<TableIOManager> table_io_manager, const std::string &schema,
	          const std::string &table, vector<ColumnDefinition> column_definitions,
	          unique_ptr<PersistentTableData> data = nullptr);
	~DataTable();

	//! The physical columns, in order.
	vector<ColumnDefinition> column_definitions;

public:
	AttachedDatabase &GetAttached() { return db; }
	shared_ptr<DataTableInfo> &GetDataTableInfo() { return info; }
	std::string GetTableName() const;
	void SetTableName(std::string new_name);
	vector<LogicalType> GetTypes() const;
	idx_t ColumnCount() const { return column_definitions.size(); }
	idx_t GetTotalRows() const;
	//! The table's rows.
	RowGroupCollection &GetRowGroups() { return *row_groups; }
	bool HasIndexes();

	bool IsRoot() const { return state == DataTableState::ROOT; }
	void SetAsRoot() { state = DataTableState::ROOT; }
	void SetAsAltered() { state = DataTableState::ALTERED; }
	void SetAsDropped() { state = DataTableState::DROPPED; }
	DataTableState GetState() const { return state; }
	//! "no changes", "altered" or "dropped".
	std::string TableModification() const;

	idx_t GetRowGroupSize() const;
	//! The number of scan units: committed rows / (row group size rounded down to whole
	//! vectors, or one vector with parallelism verification) + 1.
	idx_t MaxThreads(ClientContext &context) const;
	//! The committed row groups' partition statistics, then those of the local rows.
	vector<PartitionStatistics> GetPartitionStats(ClientContext &context);
	bool HasUniqueIndexes();
	bool HasForeignKeyIndex(const vector<PhysicalIndex> &keys, ForeignKeyType fk_type);
	//! Binds every unbound index of the table.
	void BindIndexes(ClientContext &context);

	// ---- scans and fetches ----

	//! A serial scan of the committed rows visible to the transaction, then of its local rows.
	void InitializeScan(ClientContext &context, VellTransaction &transaction, TableScanState &state,
	                    const vector<StorageIndex> &column_ids, optional_ptr<TableFilterSet> table_filters = nullptr);
	//! A scan of the committed rows [start_row, end_row) only.
	void InitializeScanWithOffset(VellTransaction &transaction, TableScanState &state,
	                              const vector<StorageIndex> &column_ids, idx_t start_row, idx_t end_row);
	//! The next chunk; an empty chunk ends the scan.
	void Scan(VellTransaction &transaction, DataChunk &result, TableScanState &state);
	//! The next chunk of committed rows of the scan's table part, by the given kind.
	bool CreateIndexScan(TableScanState &state, DataChunk &result, TableScanType type);
	void InitializeParallelScan(ClientContext &context, ParallelTableScanState &state);
	//! Assigns one thread its next unit of work; false when none is left.
	bool NextParallelScan(ClientContext &context, ParallelTableScanState &state, TableScanState &scan_state);
	//! Fetches the committed rows visible to the transaction into result.
	void Fetch(VellTransaction &transaction, DataChunk &result, const vector<StorageIndex> &column_ids,
	           const Vector &row_ids, idx_t fetch_count, ColumnFetchState &state);
	bool CanFetch(VellTransaction &transaction, row_t row_id);
	//! Calls the callback on the committed rows [start_row, start_row + count), all columns.
	void ScanTableSegment(VellTransaction &transaction, idx_t start_row, idx_t count,
	                      const std::function<void(DataChunk &chunk)> &function);

	// ---- appends to the committed rows (the commit of local rows) ----

	//! Takes the append lock into the state and fixes the first row id. TransactionException
	//! when this storage is no longer the table's current one.
	void AppendLock(TableAppendState &state);
	void InitializeAppend(VellTransaction &transaction, TableAppendState &state);
	void Append(DataChunk &chunk, TableAppendState &state);
	void FinalizeAppend(VellTransaction &transaction, TableAppendState &state);
	void CommitAppend(transaction_t commit_id, idx_t row_start, idx_t count);
	//! Cuts the committed rows back to start_row (a failed commit or a rollback).
	void RevertAppend(VellTransaction &transaction, idx_t start_row, idx_t count);
	void RevertAppendInternal(idx_t start_row);
	void CleanupAppend(transaction_t lowest_transaction, idx_t start, idx_t count);

	// ---- local appends (INSERT) ----

	void InitializeLocalAppend(LocalAppendState &state, TableCatalogEntry &table, ClientContext &context,
	                           const vector<unique_ptr<BoundConstraint>> &bound_constraints);
	void InitializeLocalStorage(LocalAppendState &state, TableCatalogEntry &table, ClientContext &context,
	                            const vector<unique_ptr<BoundConstraint>> &bound_constraints);
	//! Appends a chunk to the transaction's local rows; unless `unsafe`, after the checks of the
	//! table's constraints.
	void LocalAppend(LocalAppendState &state, ClientContext &context, DataChunk &chunk, bool unsafe);
	void FinalizeLocalAppend(LocalAppendState &state);
	//! One complete local append of one chunk.
	void LocalAppend(TableCatalogEntry &table, ClientContext &context, DataChunk &chunk,
	                 const vector<unique_ptr<BoundConstraint>> &bound_constraints);
	//! One complete local append of rows that replace deleted ones (UPDATE as delete plus insert,
	//! ON CONFLICT): the deleted keys go to the local delete indexes first.
	void LocalAppend(TableCatalogEntry &table, ClientContext &context, DataChunk &chunk,
	                 const vector<unique_ptr<BoundConstraint>> &bound_constraints, Vector &row_ids,
	                 DataChunk &delete_chunk);
	//! Appends a whole collection; with column ids it holds those columns, and the others get their
	//! default value or NULL.
	void LocalAppend(TableCatalogEntry &table, ClientContext &context, ColumnDataCollection &collection,
	                 const vector<unique_ptr<BoundConstraint>> &bound_constraints,
	                 optional_ptr<const vector<LogicalIndex>> column_ids = nullptr);
	//! The append of log replay: no constraint checks, and duplicates from then on.
	void LocalWALAppend(TableCatalogEntry &table, ClientContext &context, DataChunk &chunk,
	                    const vector<unique_ptr<BoundConstraint>> &bound_constraints);
	//! Merges a prepared collection into the transaction's local rows of the table.
	void LocalMerge(ClientContext &context, RowGroupCollection &collection);

	// ---- deletes and updates ----

	unique_ptr<TableDeleteState> InitializeDelete(TableCatalogEntry &table, ClientContext &context,
	                                              const vector<unique_ptr<BoundConstraint>> &bound_constraints);
	//! Deletes committed and local rows; returns how many were newly deleted. TransactionException
	//! "Conflict on tuple deletion!" when another transaction deleted one of them.
	idx_t Delete(TableDeleteState &state, ClientContext &context, Vector &row_ids, idx_t count);
	unique_ptr<TableUpdateState> InitializeUpdate(TableCatalogEntry &table, ClientContext &context,
	                                              const vector<unique_ptr<BoundConstraint>> &bound_constraints);
	//! Updates the listed columns of committed and local rows (local rows first).
	//! TransactionException "Conflict on update!" when another transaction holds one of the rows.
	void Update(TableUpdateState &state, ClientContext &context, Vector &row_ids,
	            const vector<PhysicalIndex> &column_ids, DataChunk &updates);

	// ---- constraints ----

	static unique_ptr<ConstraintState>
	InitializeConstraintState(TableCatalogEntry &table, const vector<unique_ptr<BoundConstraint>> &bound_constraints);
	void VerifyAppendConstraints(ConstraintState &constraint_state, ClientContext &context, DataChunk &chunk,
	                             optional_ptr<LocalTableStorage> local_storage);
	void VerifyUpdateConstraints(ConstraintState &constraint_state, ClientContext &context, DataChunk &chunk,
	                             const vector<PhysicalIndex> &column_ids);
	void VerifyDeleteConstraints(optional_ptr<LocalTableStorage> storage, TableDeleteState &state,
	                             ClientContext &context, DataChunk &chunk);

	//! Builds a constraint index over the given columns (empty: it reads no
	//! rows) and adds it to the index list. TransactionException when this
	//! storage is no longer the table's current one.
	void AddIndex(const ColumnList &columns, const vector<LogicalIndex> &column_indexes,
	              IndexConstraintType constraint_type, const IndexStorageInfo &index_info);
	//! Takes over the stored index descriptions of a loaded table.
	void SetIndexStorageInfo(vector<IndexStorageInfo> index_storage_info);
	bool IndexNameIsUnique(const std::string &name);

	//! None for the row-id column; otherwise a copy of the column's table-level statistics.
	unique_ptr<BaseStatistics> GetStatistics(ClientContext &context, column_t column_id);
	//! The table's row sample; none is kept, so the result is always empty.
	unique_ptr<BlockingSample> GetSample();
	TableStorageInfo GetStorageInfo();
	vector<ColumnSegmentInfo> GetColumnSegmentInfo();

	//! The table's checkpoint lock, taken exclusively: waits until no reader holds it.
	unique_ptr<StorageLockKey> GetCheckpointLock();
	//! The same lock, shared: readers and appenders of the table.
	unique_ptr<StorageLockKey> GetSharedCheckpointLock();
	//! Writes the table's row groups through the writer, then its statistics, data pointers and
	//! index descriptions (into the serializer of its catalog entry).
	void Checkpoint(TableDataWriter &writer, Serializer &serializer);

	//! The drop of the table committed: frees its rows and index storage.
	void CommitDropTable();
	//! The drop or rewrite of a column committed: frees its old data.
	void CommitDropColumn(PhysicalIndex index);

private:
	AttachedDatabase &db;
	shared_ptr<DataTableInfo> info;
	std::mutex append_lock;
	std::atomic<DataTableState> state;
	shared_ptr<RowGroupCollection> row_groups;
};

} // namespace vellum
