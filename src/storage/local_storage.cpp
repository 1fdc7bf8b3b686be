#include "vellum/storage/local_storage.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table/row_group.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/storage/table_io_manager.hpp"
#include "vellum/transaction/vell_transaction.hpp"

namespace vellum {

namespace {

[[noreturn]] void ThrowNoStorage() {
	throw InternalException("Attempting to dereference an optional pointer that is not set");
}

void VerifyRowIdVector(const Vector &row_ids) {
	if (row_ids.GetType().InternalType() != PhysicalType::INT64) {
		throw InternalException("Expected vector of type %s, but found vector of type %s",
		                        TypeIdToString(PhysicalType::INT64), TypeIdToString(row_ids.GetType().InternalType()));
	}
}

} // namespace

// ---- LocalTableStorage ----

LocalTableStorage::LocalTableStorage(ClientContext &, DataTable &table_p)
    : table(table_p), allocator(Allocator::Get(table_p.GetAttached())), index_append_mode(IndexAppendMode::DEFAULT),
      deleted_rows(0), merged(false), dropped(false) {
	auto types = table_p.GetTypes();
	auto &info = table_p.GetDataTableInfo();
	row_groups = make_shared_ptr<RowGroupCollection>(info, TableIOManager::Get(table_p), types, idx_t(MAX_ROW_ID), 0);
	row_groups->InitializeEmpty();
}

LocalTableStorage::~LocalTableStorage() = default;

void LocalTableStorage::InitializeScan(CollectionScanState &state, optional_ptr<TableFilterSet> table_filters) {
	if (row_groups->GetTotalRows() == 0) {
		throw InternalException("No rows in LocalTableStorage row group for scan");
	}
	row_groups->InitializeScan(state, state.GetColumnIds(), table_filters);
}

idx_t LocalTableStorage::AddedRows() {
	return row_groups->GetTotalRows() - deleted_rows;
}

idx_t LocalTableStorage::EstimatedSize() {
	idx_t row_size = 0;
	for (auto &type : row_groups->GetTypes()) {
		row_size += GetTypeIdSize(type.InternalType());
	}
	return AddedRows() * row_size;
}

void LocalTableStorage::AppendToDeleteIndexes(Vector &, DataChunk &delete_chunk) {
	if (delete_chunk.RowCount() == 0) {
		return;
	}
	bool has_unique = false;
	delete_indexes.Scan([&](Index &index) {
		has_unique = has_unique || index.IsUnique();
		return has_unique;
	});
	if (has_unique) {
		// the key copies of the unique indexes come with the index implementation
		throw NotImplementedException("Deleting keys from unique indexes is not supported yet");
	}
}

// ---- LocalTableManager ----

optional_ptr<LocalTableStorage> LocalTableManager::GetStorage(DataTable &table) {
	std::lock_guard<std::mutex> guard(lock);
	auto entry = table_storage.find(table);
	if (entry == table_storage.end()) {
		return nullptr;
	}
	return entry->second.get();
}

LocalTableStorage &LocalTableManager::GetOrCreateStorage(ClientContext &context, DataTable &table) {
	std::lock_guard<std::mutex> guard(lock);
	auto entry = table_storage.find(table);
	if (entry != table_storage.end()) {
		return *entry->second;
	}
	auto storage = make_shared_ptr<LocalTableStorage>(context, table);
	auto &result = *storage;
	table_storage[table] = std::move(storage);
	return result;
}

bool LocalTableManager::IsEmpty() {
	std::lock_guard<std::mutex> guard(lock);
	return table_storage.empty();
}

idx_t LocalTableManager::EstimatedSize() {
	std::lock_guard<std::mutex> guard(lock);
	idx_t size = 0;
	for (auto &entry : table_storage) {
		size += entry.second->EstimatedSize();
	}
	return size;
}

reference_map_t<DataTable, shared_ptr<LocalTableStorage>> LocalTableManager::MoveEntries() {
	std::lock_guard<std::mutex> guard(lock);
	return std::move(table_storage);
}

shared_ptr<LocalTableStorage> LocalTableManager::MoveEntry(DataTable &table) {
	std::lock_guard<std::mutex> guard(lock);
	auto entry = table_storage.find(table);
	if (entry == table_storage.end()) {
		return nullptr;
	}
	auto result = std::move(entry->second);
	table_storage.erase(entry);
	return result;
}

void LocalTableManager::InsertEntry(DataTable &table, shared_ptr<LocalTableStorage> entry) {
	std::lock_guard<std::mutex> guard(lock);
	table_storage[table] = std::move(entry);
}

// ---- LocalStorage ----

LocalAppendState::LocalAppendState() = default;
LocalAppendState::~LocalAppendState() = default;

LocalStorage::LocalStorage(ClientContext &context, VellTransaction &transaction)
    : context(context), transaction(transaction) {
}

LocalStorage::~LocalStorage() = default;

LocalStorage &LocalStorage::Get(VellTransaction &transaction) {
	return transaction.GetLocalStorage();
}

LocalStorage &LocalStorage::Get(ClientContext &context, AttachedDatabase &db) {
	return VellTransaction::Get(context, db).GetLocalStorage();
}

LocalStorage &LocalStorage::Get(ClientContext &context, Catalog &catalog) {
	return Get(context, catalog.GetAttached());
}

void LocalStorage::InitializeAppend(LocalAppendState &state, DataTable &table) {
	state.storage = &table_manager.GetOrCreateStorage(context, table);
	state.storage->row_groups->InitializeAppend(TransactionData(transaction), state.append_state);
}

void LocalStorage::InitializeStorage(LocalAppendState &state, DataTable &table) {
	state.storage = &table_manager.GetOrCreateStorage(context, table);
}

void LocalStorage::Append(LocalAppendState &state, DataChunk &chunk, DataTableInfo &) {
	auto &storage = *state.storage;
	if (!storage.append_indexes.Empty()) {
		// The local copies of constraint indexes come with the index implementation.
		throw NotImplementedException("Appending to a table with constraint indexes is not supported yet");
	}
	storage.row_groups->Append(chunk, state.append_state);
}

void LocalStorage::FinalizeAppend(LocalAppendState &state) {
	state.storage->row_groups->FinalizeAppend(state.append_state.transaction, state.append_state);
}

void LocalStorage::InitializeScan(DataTable &table, CollectionScanState &state,
                                  optional_ptr<TableFilterSet> table_filters) {
	auto storage = table_manager.GetStorage(table);
	if (!storage || storage->row_groups->GetTotalRows() == 0) {
		return;
	}
	storage->InitializeScan(state, table_filters);
}

void LocalStorage::Scan(CollectionScanState &state, const vector<StorageIndex> &, DataChunk &result) {
	state.Scan(TransactionData(transaction), result);
}

void LocalStorage::InitializeParallelScan(DataTable &table, ParallelCollectionScanState &state) {
	auto storage = table_manager.GetStorage(table);
	if (!storage) {
		state.collection = nullptr;
		state.next_row_group = nullptr;
		state.vector_index = 0;
		state.end_row = 0;
		state.batch_index = 0;
		state.progress_rows = 0;
		return;
	}
	storage->row_groups->InitializeParallelScan(state);
}

bool LocalStorage::NextParallelScan(ClientContext &context_p, DataTable &table, ParallelCollectionScanState &state,
                                    CollectionScanState &scan_state) {
	auto storage = table_manager.GetStorage(table);
	if (!storage) {
		return false;
	}
	return storage->row_groups->NextParallelScan(context_p, state, scan_state);
}

void LocalStorage::FetchChunk(DataTable &table, Vector &row_ids, idx_t count, const vector<StorageIndex> &column_ids,
                              DataChunk &result, ColumnFetchState &fetch_state) {
	auto storage = table_manager.GetStorage(table);
	if (!storage) {
		throw InternalException("LocalStorage::FetchChunk - local storage not found");
	}
	storage->row_groups->Fetch(TransactionData(transaction), result, column_ids, row_ids, count, fetch_state);
}

bool LocalStorage::CanFetch(DataTable &table, row_t row_id) {
	auto storage = table_manager.GetStorage(table);
	if (!storage) {
		throw InternalException("LocalStorage::CanFetch - local storage not found");
	}
	return storage->row_groups->CanFetch(TransactionData(transaction), row_id);
}

idx_t LocalStorage::Delete(DataTable &table, Vector &row_ids, idx_t count) {
	auto storage = table_manager.GetStorage(table);
	if (!storage) {
		ThrowNoStorage();
	}
	VerifyRowIdVector(row_ids);
	auto ids = FlatVector::GetData<row_t>(row_ids);
	// Transaction id and start time 0: the rows vanish at once for this transaction and nobody
	// else ever saw them, so no undo record is needed.
	auto deleted = storage->row_groups->Delete(TransactionData(0, 0), table, ids, count);
	storage->deleted_rows += deleted;
	return deleted;
}

void LocalStorage::Update(DataTable &table, Vector &row_ids, const vector<PhysicalIndex> &column_ids,
                          DataChunk &updates) {
	VerifyRowIdVector(row_ids);
	auto storage = table_manager.GetStorage(table);
	if (!storage) {
		ThrowNoStorage();
	}
	auto ids = FlatVector::GetData<row_t>(row_ids);
	storage->row_groups->Update(TransactionData(0, 0), table, ids, column_ids, updates);
}

idx_t LocalStorage::AddedRows(DataTable &table) {
	auto storage = table_manager.GetStorage(table);
	return storage ? storage->AddedRows() : 0;
}

vector<PartitionStatistics> LocalStorage::GetPartitionStats(DataTable &table) {
	vector<PartitionStatistics> result;
	auto storage = table_manager.GetStorage(table);
	if (!storage) {
		return result;
	}
	auto &row_groups = *storage->row_groups;
	for (idx_t i = 0; i < row_groups.RowGroupCount(); i++) {
		result.push_back(row_groups.GetRowGroup(int64_t(i))->GetPartitionStats());
	}
	return result;
}

bool LocalStorage::ChangesMade() {
	return !table_manager.IsEmpty();
}

bool LocalStorage::Find(DataTable &table) {
	return table_manager.GetStorage(table) != nullptr;
}

optional_ptr<LocalTableStorage> LocalStorage::GetStorage(DataTable &table) {
	return table_manager.GetStorage(table);
}

void LocalStorage::DropTable(DataTable &table) {
	auto storage = table_manager.GetStorage(table);
	if (storage) {
		storage->dropped = true;
	}
}

idx_t LocalStorage::EstimatedSize() {
	return table_manager.EstimatedSize();
}

TableIndexList &LocalStorage::GetIndexes(ClientContext &context_p, DataTable &table) {
	return table_manager.GetOrCreateStorage(context_p, table).append_indexes;
}

void LocalStorage::Flush(DataTable &table, LocalTableStorage &storage) {
	auto append_count = storage.AddedRows();
	if (append_count == 0) {
		return;
	}
	TableAppendState append_state;
	table.AppendLock(append_state);
	transaction.PushAppend(table, append_state.first_row, append_count);
	table.InitializeAppend(transaction, append_state);

	// The local rows this transaction still sees are exactly the ones to move: rows it deleted
	// again carry delete id 0.
	vector<StorageIndex> column_ids;
	for (idx_t i = 0; i < table.ColumnCount(); i++) {
		column_ids.emplace_back(i);
	}
	TableScanState scan_state;
	scan_state.Initialize(column_ids);
	storage.row_groups->InitializeScan(scan_state.local_state, column_ids, nullptr);
	DataChunk chunk;
	chunk.Initialize(storage.allocator, table.GetTypes());
	while (true) {
		chunk.Reset();
		if (!scan_state.local_state.Scan(TransactionData(transaction), chunk)) {
			break;
		}
		table.Append(chunk, append_state);
	}
	table.FinalizeAppend(transaction, append_state);
}

void LocalStorage::Commit() {
	auto storages = table_manager.MoveEntries();
	for (auto &entry : storages) {
		auto &table = entry.first.get();
		auto &storage = *entry.second;
		if (storage.dropped) {
			continue;
		}
		Flush(table, storage);
	}
}

void LocalStorage::Rollback() {
	// The local rows were never visible to anyone else: dropping them undoes them.
	table_manager.MoveEntries();
}

} // namespace vellum
