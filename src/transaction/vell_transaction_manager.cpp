#include "vellum/transaction/vell_transaction_manager.hpp"

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/transaction/cleanup_state.hpp"
#include "vellum/transaction/commit_state.hpp"
#include "vellum/transaction/rollback_state.hpp"
#include "vellum/transaction/transaction_constants.hpp"
#include "vellum/transaction/vell_transaction.hpp"

namespace vellum {

VellTransactionManager::VellTransactionManager(AttachedDatabase &db)
    : TransactionManager(db), current_start_timestamp(2), current_transaction_id(TRANSACTION_ID_START),
      last_catalog_version(0) {
	// Start time 1 and transaction id 1 belong to the system transaction of
	// start-up work, whose versions every later transaction must see.
}

VellTransactionManager::~VellTransactionManager() {
	// Versions that committed transactions still refer to are dropped with the
	// catalog; nothing needs cleaning up.
	recently_committed_transactions.clear();
	active_transactions.clear();
}

VellTransactionManager &VellTransactionManager::Get(AttachedDatabase &db) {
	auto &manager = db.GetTransactionManager();
	auto result = dynamic_cast<VellTransactionManager *>(&manager);
	if (!result) {
		throw InternalException("Calling VellTransactionManager::Get on a database that is not native");
	}
	return *result;
}

Transaction &VellTransactionManager::StartTransaction(ClientContext &context) {
	std::lock_guard<std::mutex> guard(transaction_lock);
	if (current_start_timestamp >= TRANSACTION_ID_START) {
		throw InternalException("Cannot start more transactions, ran out of transaction identifiers!");
	}
	auto start_time = current_start_timestamp++;
	auto transaction_id = current_transaction_id++;
	auto transaction = make_uniq<VellTransaction>(*this, start_time, transaction_id, last_catalog_version.load());
	auto &result = *transaction;
	active_transactions.push_back(std::move(transaction));
	return result;
}

void VellTransactionManager::PushCatalogEntry(Transaction &transaction_p, CatalogEntry &entry, const data_t *extra_data,
                                              idx_t extra_size) {
	auto &transaction = transaction_p.Cast<VellTransaction>();
	if (!db.IsSystem() && !db.IsTemporary() && transaction.IsReadOnly()) {
		throw InternalException("Attempting to do catalog changes on a transaction that is read-only - this should "
		                        "not be possible");
	}
	transaction.catalog_version = ++last_catalog_version;
	transaction.undo_buffer.PushCatalogEntry(entry, extra_data, extra_size);
}

void VellTransactionManager::PushAttach(Transaction &transaction_p, AttachedDatabase &database) {
	if (!db.IsSystem()) {
		throw InternalException("Can only ATTACH in the system catalog");
	}
	auto &transaction = transaction_p.Cast<VellTransaction>();
	transaction.catalog_version = ++last_catalog_version;
	transaction.undo_buffer.PushAttach(database);
}

idx_t VellTransactionManager::GetCatalogVersion(Transaction &transaction) {
	return transaction.Cast<VellTransaction>().catalog_version;
}

unique_ptr<StorageLockKey> VellTransactionManager::SharedCheckpointLock() {
	return checkpoint_lock.GetSharedLock();
}

idx_t VellTransactionManager::ActiveTransactionCount() {
	std::lock_guard<std::mutex> guard(transaction_lock);
	return active_transactions.size();
}

unique_ptr<VellTransaction> VellTransactionManager::RemoveTransaction(VellTransaction &transaction) {
	for (idx_t i = 0; i < active_transactions.size(); i++) {
		if (active_transactions[i].get() == &transaction) {
			auto result = std::move(active_transactions[i]);
			active_transactions.erase(active_transactions.begin() + static_cast<int64_t>(i));
			return result;
		}
	}
	throw InternalException("Transaction to end is not an active transaction of this database");
}

ErrorData VellTransactionManager::CommitTransaction(ClientContext &context, Transaction &transaction_p) {
	auto &transaction = transaction_p.Cast<VellTransaction>();
	std::lock_guard<std::mutex> guard(transaction_lock);
	auto commit_id = current_start_timestamp++;
	ErrorData error;
	auto &records = transaction.undo_buffer.Records();
	CommitState commit_state(transaction, commit_id);
	idx_t committed = 0;
	try {
		for (; committed < records.size(); committed++) {
			commit_state.CommitEntry(records[committed]);
		}
	} catch (std::exception &ex) {
		error = ErrorData(ex);
	}
	auto owned = RemoveTransaction(transaction);
	if (error.HasError()) {
		// The records stamped so far go back to the transaction's own id, so
		// that the rollback below takes every change off again.
		for (idx_t i = 0; i < committed; i++) {
			if (records[i].type != UndoFlags::CATALOG_ENTRY) {
				continue;
			}
			auto &entry = *records[i].catalog_entry;
			CatalogSet::UpdateTimestamp(entry.Parent(), transaction.transaction_id);
		}
		RollbackState rollback_state;
		for (idx_t i = records.size(); i > 0; i--) {
			rollback_state.RollbackEntry(records[i - 1]);
		}
		CleanupTransactions();
		return error;
	}
	transaction.commit_id = commit_id;
	if (owned->undo_buffer.HasChanges()) {
		if (!db.IsSystem() && db.HasStorageManager() && !db.GetStorageManager().InMemory()) {
			// No log entry holds the change yet: the file's next checkpoint has to.
			db.GetStorageManager().AddUnloggedChange();
		}
		recently_committed_transactions.push_back(std::move(owned));
	}
	CleanupTransactions();
	return error;
}

void VellTransactionManager::RollbackTransaction(Transaction &transaction_p) {
	auto &transaction = transaction_p.Cast<VellTransaction>();
	std::lock_guard<std::mutex> guard(transaction_lock);
	auto owned = RemoveTransaction(transaction);
	auto &records = owned->undo_buffer.Records();
	RollbackState rollback_state;
	for (idx_t i = records.size(); i > 0; i--) {
		rollback_state.RollbackEntry(records[i - 1]);
	}
	CleanupTransactions();
}

void VellTransactionManager::CleanupTransactions() {
	// A committed transaction's superseded versions may go once every running
	// transaction started after its commit: none of them can see the old
	// versions any more. Cleanup runs in commit order.
	transaction_t lowest_active_start = TRANSACTION_ID_START;
	for (auto &active : active_transactions) {
		lowest_active_start = std::min(lowest_active_start, active->start_time);
	}
	idx_t cleaned = 0;
	CleanupState cleanup_state;
	for (; cleaned < recently_committed_transactions.size(); cleaned++) {
		auto &committed = *recently_committed_transactions[cleaned];
		if (committed.commit_id >= lowest_active_start) {
			break;
		}
		for (auto &record : committed.undo_buffer.Records()) {
			cleanup_state.CleanupEntry(record);
		}
	}
	recently_committed_transactions.erase(recently_committed_transactions.begin(),
	                                      recently_committed_transactions.begin() + static_cast<int64_t>(cleaned));
}

} // namespace vellum
