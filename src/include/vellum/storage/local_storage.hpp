#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/storage_index.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/table_index_list.hpp"

#include <mutex>

namespace vellum {

class AttachedDatabase;
class Allocator;
class Catalog;
class ClientContext;
class CollectionScanState;
class DataChunk;
class DataTable;
class DataTableInfo;
class RowGroupCollection;
class TableFilterSet;
class Vector;
class VellTransaction;
struct ColumnFetchState;
struct ConstraintState;
struct ParallelCollectionScanState;
struct PartitionStatistics;

//! How a local append treats keys its unique index copies already hold.
enum class IndexAppendMode : uint8_t { DEFAULT = 0, IGNORE_DUPLICATES = 1, INSERT_DUPLICATES = 2 };

//! The rows one transaction appended to one table and has not committed, numbered from
//! MAX_ROW_ID, in the row group format of the table so that a commit can move them as they are.
//! Owned by the transaction's LocalTableManager through shared pointers; used by the thread of
//! the transaction's running query (operations that change one storage never run at once).
class LocalTableStorage : public enable_shared_from_this<LocalTableStorage> {
public:
	LocalTableStorage(ClientContext &context, DataTable &table);
	~LocalTableStorage();

	reference<DataTable> table;
	Allocator &allocator;
	shared_ptr<RowGroupCollection> row_groups;
	//! Copies of the table's constraint indexes holding this transaction's own keys.
	TableIndexList append_indexes;
	//! Keys of committed rows that this transaction deleted.
	TableIndexList delete_indexes;
	IndexAppendMode index_append_mode;
	//! Local rows deleted again by the transaction.
	idx_t deleted_rows;
	bool merged;
	//! The transaction dropped the table: the commit skips the storage.
	bool dropped;

public:
	//! InternalException "No rows in LocalTableStorage row group for scan" when empty.
	void InitializeScan(CollectionScanState &state, optional_ptr<TableFilterSet> table_filters = nullptr);
	idx_t EstimatedSize();
	//! Rows appended minus rows deleted again.
	idx_t AddedRows();
	//! Adds the keys of committed rows the transaction deleted to the delete indexes, so that
	//! re-inserting them is no conflict. InternalException "unexpected constraint violation on
	//! delete ART: ..." when an index refuses them.
	void AppendToDeleteIndexes(Vector &row_ids, DataChunk &delete_chunk);
};

//! The local table storages of one transaction, keyed by table object. Every operation holds
//! `lock` for its whole duration; the lock comes before any index-list lock.
class LocalTableManager {
public:
	optional_ptr<LocalTableStorage> GetStorage(DataTable &table);
	LocalTableStorage &GetOrCreateStorage(ClientContext &context, DataTable &table);
	bool IsEmpty();
	idx_t EstimatedSize();
	//! The whole map, leaving the manager empty.
	reference_map_t<DataTable, shared_ptr<LocalTableStorage>> MoveEntries();
	shared_ptr<LocalTableStorage> MoveEntry(DataTable &table);
	void InsertEntry(DataTable &table, shared_ptr<LocalTableStorage> entry);

private:
	std::mutex lock;
	reference_map_t<DataTable, shared_ptr<LocalTableStorage>> table_storage;
};

//! The state of one local append from initialisation to finalisation.
struct LocalAppendState {
	LocalAppendState();
	~LocalAppendState();

	TableAppendState append_state;
	//! Not owned.
	LocalTableStorage *storage = nullptr;
	unique_ptr<ConstraintState> constraint_state;
};

//! The rows a transaction appended but has not committed, per table. Created with and owned by
//! its native transaction.
class LocalStorage {
public:
	LocalStorage(ClientContext &context, VellTransaction &transaction);
	~LocalStorage();

	//! The local storage of the transaction.
	static LocalStorage &Get(VellTransaction &transaction);
	//! The local storage of the context's transaction in the database.
	static LocalStorage &Get(ClientContext &context, AttachedDatabase &db);
	static LocalStorage &Get(ClientContext &context, Catalog &catalog);

	//! Finds or creates the table's storage and starts an append into it.
	void InitializeAppend(LocalAppendState &state, DataTable &table);
	//! Finds or creates the table's storage; starts no append.
	void InitializeStorage(LocalAppendState &state, DataTable &table);
	static void Append(LocalAppendState &state, DataChunk &chunk, DataTableInfo &info);
	//! Makes the appended rows count in the storage.
	static void FinalizeAppend(LocalAppendState &state);

	//! Nothing when the table has no local rows.
	void InitializeScan(DataTable &table, CollectionScanState &state, optional_ptr<TableFilterSet> table_filters);
	void Scan(CollectionScanState &state, const vector<StorageIndex> &column_ids, DataChunk &result);
	void InitializeParallelScan(DataTable &table, ParallelCollectionScanState &state);
	bool NextParallelScan(ClientContext &context, DataTable &table, ParallelCollectionScanState &state,
	                      CollectionScanState &scan_state);
	void FetchChunk(DataTable &table, Vector &row_ids, idx_t count, const vector<StorageIndex> &column_ids,
	                DataChunk &result, ColumnFetchState &fetch_state);
	bool CanFetch(DataTable &table, row_t row_id);

	//! Deletes local rows at once (no undo record); returns how many were newly deleted.
	idx_t Delete(DataTable &table, Vector &row_ids, idx_t count);
	//! Updates local rows at once (no undo record).
	void Update(DataTable &table, Vector &row_ids, const vector<PhysicalIndex> &column_ids, DataChunk &updates);

	idx_t AddedRows(DataTable &table);
	vector<PartitionStatistics> GetPartitionStats(DataTable &table);
	bool ChangesMade();
	bool Find(DataTable &table);
	optional_ptr<LocalTableStorage> GetStorage(DataTable &table);
	//! The transaction dropped the table: its local rows will not be committed.
	void DropTable(DataTable &table);
	idx_t EstimatedSize();
	//! The table's local index copies, creating its storage when needed.
	TableIndexList &GetIndexes(ClientContext &context, DataTable &table);

	//! Moves every table's local rows into the table (the commit of the owning transaction).
	void Commit();
	//! Drops every local row.
	void Rollback();

private:
	void Flush(DataTable &table, LocalTableStorage &storage);

private:
	ClientContext &context;
	VellTransaction &transaction;
	LocalTableManager table_manager;
};

} // namespace vellum
