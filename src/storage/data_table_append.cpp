#include "vellum/storage/data_table.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/storage/local_storage.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/transaction/vell_transaction.hpp"

namespace vellum {

// Appends: rows collect in the transaction's local storage and move into the committed row
// groups when the transaction commits, under the table's append lock.

namespace {

[[noreturn]] void ThrowInsertConflict(DataTable &table) {
	throw TransactionException(
	    "Transaction conflict: attempting to insert into table \"%s\" but it has been %s by a different transaction",
	    table.GetTableName(), table.TableModification());
}

} // namespace

void DataTable::AppendLock(TableAppendState &state) {
	state.append_lock = std::unique_lock<std::mutex>(append_lock);
	if (!IsRoot()) {
		ThrowInsertConflict(*this);
	}
	state.first_row = row_groups->GetTotalRows();
	state.next_row = state.first_row;
}

void DataTable::InitializeAppend(VellTransaction &transaction, TableAppendState &state) {
	if (!state.append_lock) {
		throw InternalException("DataTable::AppendLock should be called before DataTable::InitializeAppend");
	}
	row_groups->InitializeAppend(TransactionData(transaction), state);
}

void DataTable::Append(DataChunk &chunk, TableAppendState &state) {
	row_groups->Append(chunk, state);
}

void DataTable::FinalizeAppend(VellTransaction &transaction, TableAppendState &state) {
	row_groups->FinalizeAppend(TransactionData(transaction), state);
}

void DataTable::CommitAppend(transaction_t commit_id, idx_t row_start, idx_t count) {
	std::lock_guard<std::mutex> guard(append_lock);
	row_groups->CommitAppend(commit_id, row_start, count);
}

void DataTable::RevertAppend(VellTransaction &, idx_t start_row, idx_t) {
	std::lock_guard<std::mutex> guard(append_lock);
	// Index entries of the reverted rows go with the index implementation; no index holds
	// committed rows of an append yet.
	RevertAppendInternal(start_row);
}

void DataTable::RevertAppendInternal(idx_t start_row) {
	row_groups->RevertAppendInternal(start_row);
}

void DataTable::CleanupAppend(transaction_t lowest_transaction, idx_t start, idx_t count) {
	row_groups->CleanupAppend(lowest_transaction, start, count);
}

void DataTable::InitializeLocalAppend(LocalAppendState &state, TableCatalogEntry &table, ClientContext &context,
                                      const vector<unique_ptr<BoundConstraint>> &bound_constraints) {
	if (!IsRoot()) {
		ThrowInsertConflict(*this);
	}
	auto &local_storage = LocalStorage::Get(context, db);
	local_storage.InitializeAppend(state, *this);
	state.constraint_state = InitializeConstraintState(table, bound_constraints);
}

void DataTable::InitializeLocalStorage(LocalAppendState &state, TableCatalogEntry &table, ClientContext &context,
                                       const vector<unique_ptr<BoundConstraint>> &bound_constraints) {
	if (!IsRoot()) {
		ThrowInsertConflict(*this);
	}
	auto &local_storage = LocalStorage::Get(context, db);
	local_storage.InitializeStorage(state, *this);
	state.constraint_state = InitializeConstraintState(table, bound_constraints);
}

void DataTable::LocalAppend(LocalAppendState &state, ClientContext &context, DataChunk &chunk, bool unsafe) {
	if (chunk.RowCount() == 0) {
		return;
	}
	if (!IsRoot()) {
		ThrowInsertConflict(*this);
	}
	if (!unsafe) {
		VerifyAppendConstraints(*state.constraint_state, context, chunk, state.storage);
	}
	LocalStorage::Append(state, chunk, *info);
}

void DataTable::FinalizeLocalAppend(LocalAppendState &state) {
	LocalStorage::FinalizeAppend(state);
}

void DataTable::LocalAppend(TableCatalogEntry &table, ClientContext &context, DataChunk &chunk,
                            const vector<unique_ptr<BoundConstraint>> &bound_constraints) {
	LocalAppendState append_state;
	InitializeLocalAppend(append_state, table, context, bound_constraints);
	LocalAppend(append_state, context, chunk, false);
	FinalizeLocalAppend(append_state);
}

} // namespace vellum
