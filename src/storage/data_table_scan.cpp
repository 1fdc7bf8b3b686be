#include "vellum/storage/data_table.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/storage/local_storage.hpp"
#include "vellum/storage/storage_lock.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table/row_group.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/transaction/vell_transaction.hpp"

#include <algorithm>

namespace vellum {

// Reads of a table: committed rows through the row groups, then the transaction's own rows
// through its local storage. Every scan state holds the transaction's shared key on the
// table's checkpoint lock, so a checkpoint of the table waits for it.

void DataTable::InitializeScan(ClientContext &context, VellTransaction &transaction, TableScanState &state,
                               const vector<StorageIndex> &column_ids, optional_ptr<TableFilterSet> table_filters) {
	state.checkpoint_key = transaction.SharedLockTable(*info);
	state.Initialize(column_ids, &context, table_filters);
	row_groups->InitializeScan(state.stored_state, column_ids, table_filters);
	auto &local_storage = LocalStorage::Get(transaction);
	local_storage.InitializeScan(*this, state.local_state, table_filters);
}

void DataTable::InitializeScanWithOffset(VellTransaction &transaction, TableScanState &state,
                                         const vector<StorageIndex> &column_ids, idx_t start_row, idx_t end_row) {
	state.checkpoint_key = transaction.SharedLockTable(*info);
	state.Initialize(column_ids);
	row_groups->InitializeScanWithOffset(state.stored_state, column_ids, start_row, end_row);
}

void DataTable::Scan(VellTransaction &transaction, DataChunk &result, TableScanState &state) {
	if (state.stored_state.Scan(TransactionData(transaction), result)) {
		return;
	}
	auto &local_storage = LocalStorage::Get(transaction);
	local_storage.Scan(state.local_state, state.GetColumnIds(), result);
}

bool DataTable::CreateIndexScan(TableScanState &state, DataChunk &result, TableScanType type) {
	return state.stored_state.ScanCommitted(result, type);
}

void DataTable::InitializeParallelScan(ClientContext &context, ParallelTableScanState &state) {
	auto &transaction = VellTransaction::Get(context, db);
	state.checkpoint_lock = transaction.SharedLockTable(*info);
	row_groups->InitializeParallelScan(state.scan_state);
	auto &local_storage = LocalStorage::Get(transaction);
	local_storage.InitializeParallelScan(*this, state.local_state);
}

bool DataTable::NextParallelScan(ClientContext &context, ParallelTableScanState &state, TableScanState &scan_state) {
	if (row_groups->NextParallelScan(context, state.scan_state, scan_state.stored_state)) {
		return true;
	}
	// the committed rows are exhausted for this thread: its stored part must not yield again
	scan_state.stored_state.row_group = nullptr;
	auto &local_storage = LocalStorage::Get(context, db);
	if (local_storage.NextParallelScan(context, *this, state.local_state, scan_state.local_state)) {
		return true;
	}
	scan_state.local_state.row_group = nullptr;
	return false;
}

void DataTable::Fetch(VellTransaction &transaction, DataChunk &result, const vector<StorageIndex> &column_ids,
                      const Vector &row_ids, idx_t fetch_count, ColumnFetchState &state) {
	auto lock = transaction.SharedLockTable(*info);
	row_groups->Fetch(TransactionData(transaction), result, column_ids, row_ids, fetch_count, state);
}

bool DataTable::CanFetch(VellTransaction &transaction, row_t row_id) {
	auto lock = transaction.SharedLockTable(*info);
	return row_groups->CanFetch(TransactionData(transaction), row_id);
}

void DataTable::ScanTableSegment(VellTransaction &transaction, idx_t start_row, idx_t count,
                                 const std::function<void(DataChunk &chunk)> &function) {
	if (count == 0) {
		return;
	}
	idx_t end = start_row + count;
	vector<StorageIndex> column_ids;
	for (idx_t i = 0; i < ColumnCount(); i++) {
		column_ids.emplace_back(i);
	}
	DataChunk chunk;
	chunk.Initialize(row_groups->GetAllocator(), GetTypes());

	TableScanState state;
	InitializeScanWithOffset(transaction, state, column_ids, start_row, end);
	auto row_group = state.stored_state.row_group;
	if (!row_group) {
		return;
	}
	idx_t current = row_group->start + state.stored_state.vector_index * DEFAULT_VECTOR_CAPACITY;
	while (current < end) {
		state.stored_state.ScanCommitted(chunk, TableScanType::TABLE_SCAN_COMMITTED_ROWS);
		if (chunk.RowCount() == 0) {
			break;
		}
		idx_t chunk_end = current + chunk.RowCount();
		idx_t from = std::max<idx_t>(current, start_row);
		idx_t to = std::min<idx_t>(chunk_end, end);
		idx_t n = to - from;
		if (n != chunk.RowCount()) {
			SelectionVector sel(std::max<idx_t>(DEFAULT_VECTOR_CAPACITY, n));
			for (idx_t i = 0; i < n; i++) {
				sel.SetIndex(i, from - current + i);
			}
			chunk.Slice(sel, n);
		}
		function(chunk);
		chunk.Reset();
		current = chunk_end;
	}
}

} // namespace vellum
