#include "vellum/transaction/vell_transaction_manager.hpp"

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/transaction/meta_transaction.hpp"
#include "vellum/transaction/cleanup_state.hpp"
#include "vellum/transaction/commit_state.hpp"
#include "vellum/transaction/rollback_state.hpp"
#include "vellum/transaction/transaction_constants.hpp"
#include "vellum/transaction/vell_transaction.hpp"

namespace vellum {

VellTransactionManager::VellTransactionManager(AttachedDatabase &db)
    : TransactionManager(db), current_start_timestamp(2), current_transaction_id(TRANSACTION_ID_START),
      lowest_active_id(TRANSACTION_ID_START), lowest_active_start(MAX_TRANSACTION_ID), last_commit_id(0),
      last_catalog_version(0) {
	// Start time 1 and transaction id 1 belong to the system transaction of
	// start-up work, whose versions every later transaction must see.
}

VellTransactionManager::~VellTransactionManager() {
	// Versions that committed transactions still refer to are dropped with the
	// catalog; nothing needs cleaning up.
	cleanup_queue.clear();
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
	std::lock_guard<std::mutex> start_guard(start_lock);
	std::lock_guard<std::mutex> guard(transaction_lock);
	if (current_start_timestamp >= TRANSACTION_ID_START) {
		throw InternalException("Cannot start more transactions, ran out of transaction identifiers!");
	}
	auto start_time = current_start_timestamp++;
	auto transaction_id = current_transaction_id++;
	if (active_transactions.empty()) {
		lowest_active_start = start_time;
		lowest_active_id = transaction_id;
	}
	auto transaction = make_uniq<VellTransaction>(*this, context, start_time, transaction_id, last_catalog_version.load());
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

unique_ptr<StorageLockKey> VellTransactionManager::TryUpgradeCheckpointLock(StorageLockKey &lock) {
	return checkpoint_lock.TryUpgradeCheckpointLock(lock);
}

void VellTransactionManager::Checkpoint(ClientContext &context, bool force) {
	optional_ptr<Transaction> current;
	if (context.transaction.HasActiveTransaction()) {
		current = MetaTransaction::Get(context).TryGetTransaction(db);
	}
	if (current) {
		if (force) {
			throw TransactionException(
			    "Cannot FORCE CHECKPOINT: the current transaction has been started for this database");
		}
		if (current->Cast<VellTransaction>().ChangesMade()) {
			throw TransactionException("Cannot CHECKPOINT: the current transaction has transaction local changes");
		}
	}
	unique_ptr<StorageLockKey> lock;
	if (!force) {
		lock = checkpoint_lock.TryGetExclusiveLock();
		if (!lock) {
			throw TransactionException("Cannot CHECKPOINT: there are other write transactions active. Try using "
			                           "FORCE CHECKPOINT to wait until all active transactions are finished");
		}
	} else {
		// new writers wait at the start lock while the running ones finish
		std::lock_guard<std::mutex> start_guard(start_lock);
		while (!lock) {
			if (context.interrupted) {
				throw InterruptException();
			}
			lock = checkpoint_lock.TryGetExclusiveLock();
		}
	}
	CheckpointOptions options;
	options.wal_action = CheckpointWALAction::DONT_DELETE_WAL;
	options.action = CheckpointAction::CHECKPOINT_IF_REQUIRED;
	options.type = LowestActiveStart() < GetLastCommit() ? CheckpointType::CONCURRENT_CHECKPOINT
	                                                     : CheckpointType::FULL_CHECKPOINT;
	db.GetStorageManager().CreateCheckpoint(QueryContext(context), options);
}

idx_t VellTransactionManager::ActiveTransactionCount() {
	std::lock_guard<std::mutex> guard(transaction_lock);
	return active_transactions.size();
}

transaction_t VellTransactionManager::GetCommitTimestamp() {
	auto commit_id = current_start_timestamp++;
	last_commit_id = commit_id;
	return commit_id;
}

ErrorData VellTransactionManager::RollbackInternal(VellTransaction &transaction) {
	try {
		transaction.RollbackLocalStorage();
		auto &records = transaction.undo_buffer.Records();
		RollbackState rollback_state(transaction);
		for (idx_t i = records.size(); i > 0; i--) {
			rollback_state.RollbackEntry(records[i - 1]);
		}
	} catch (std::exception &ex) {
		return ErrorData(ex);
	}
	return ErrorData();
}

ErrorData VellTransactionManager::CommitTransaction(ClientContext &context, Transaction &transaction_p) {
	auto &transaction = transaction_p.Cast<VellTransaction>();
	std::unique_lock<std::mutex> guard(transaction_lock);
	if (!db.IsSystem() && !db.IsTemporary() && transaction.IsReadOnly() && transaction.ChangesMade()) {
		throw InternalException(
		    "Attempting to commit a transaction that is read-only but has made changes - this should not be possible");
	}
	// read before the commit: a rollback takes the installed catalog versions away
	auto properties = transaction.GetUndoProperties();
	unique_ptr<StorageLockKey> checkpoint_key;
	auto decision = CanCheckpoint(transaction, checkpoint_key, properties);
	if (!db.IsSystem() && db.HasStorageManager() && db.GetStorageManager().InMemory()) {
		// stands for the log size of an in-memory database in the automatic-checkpoint rule
		db.GetStorageManager().AddInMemoryChange(properties.estimated_size);
	}
	// The transaction-local rows move into their tables first: their appends become undo records
	// that the commit walk stamps like every other change.
	ErrorData error = transaction.CommitLocalStorage();
	auto commit_id = GetCommitTimestamp();
	auto &records = transaction.undo_buffer.Records();
	CommitState commit_state(transaction, commit_id);
	idx_t committed = 0;
	if (!error.HasError()) {
		try {
			for (; committed < records.size(); committed++) {
				commit_state.CommitEntry(records[committed]);
			}
		} catch (std::exception &ex) {
			error = ErrorData(ex);
		}
	}
	if (error.HasError()) {
		// The records stamped so far go back to the transaction's own id, so that the rollback
		// below takes every change off again.
		ErrorData rollback_error;
		try {
			for (idx_t i = 0; i < committed; i++) {
				commit_state.RevertCommit(records[i]);
			}
		} catch (std::exception &ex) {
			rollback_error = ErrorData(ex);
		}
		transaction.commit_id = 0;
		if (!rollback_error.HasError()) {
			rollback_error = RollbackInternal(transaction);
		}
		if (rollback_error.HasError()) {
			throw FatalException("Failed to rollback transaction. Cannot continue operation.\nOriginal Error: "
			                     "%s\nRollback Error: %s",
			                     error.Message(), rollback_error.Message());
		}
	} else {
		transaction.commit_id = commit_id;
		if (transaction.undo_buffer.ChangesMade() && !db.IsSystem() && db.HasStorageManager() &&
		    !db.GetStorageManager().InMemory()) {
			// No log entry holds the change yet: the file's next checkpoint has to.
			db.GetStorageManager().AddUnloggedChange();
		}
	}
	if (error.HasError()) {
		decision = CheckpointDecision(error.Message());
	}
	if (!decision.can_checkpoint) {
		checkpoint_key.reset();
	}
	bool store = properties.has_updates || properties.has_index_deletes || properties.has_catalog_changes ||
	             error.HasError();
	auto cleanup = RemoveTransaction(transaction, store);
	if (cleanup) {
		std::lock_guard<std::mutex> queue_guard(cleanup_queue_lock);
		cleanup_queue.push_back(std::move(cleanup));
	}
	guard.unlock();
	RunCleanup();
	if (decision.can_checkpoint && !db.GetStorageManager().InMemory()) {
		// the changes go to the database file at once instead of waiting in the log; in-memory
		// storage cannot be checkpointed yet, and its commits must not fail for it
		try {
			CheckpointOptions options;
			options.wal_action = CheckpointWALAction::DONT_DELETE_WAL;
			options.action = CheckpointAction::ALWAYS_CHECKPOINT;
			options.type = decision.type;
			db.GetStorageManager().CreateCheckpoint(QueryContext(context), options);
		} catch (std::exception &ex) {
			error.Merge(ErrorData(ex));
		}
	}
	return error;
}

CheckpointDecision VellTransactionManager::CanCheckpoint(VellTransaction &transaction,
                                                         unique_ptr<StorageLockKey> &lock,
                                                         const UndoBufferProperties &properties) {
	if (db.IsSystem()) {
		return CheckpointDecision("system transaction");
	}
	if (transaction.IsReadOnly() || !transaction.HasWriteLock()) {
		return CheckpointDecision("transaction is read-only");
	}
	if (!db.HasStorageManager() || !db.GetStorageManager().IsLoaded()) {
		return CheckpointDecision("cannot checkpoint while loading");
	}
	if (!transaction.AutomaticCheckpoint(db, properties)) {
		return CheckpointDecision("no reason to automatically checkpoint");
	}
	auto skip = DBConfig::GetSettingInternal(DBConfig::GetConfig(db.GetDatabase()), "debug_skip_checkpoint_on_commit",
	                                         "false");
	if (StringUtil::CIEquals(skip.ToString(), "true")) {
		return CheckpointDecision("checkpointing on commit disabled through configuration");
	}
	lock = transaction.TryGetCheckpointLock();
	if (!lock) {
		return CheckpointDecision("Failed to obtain checkpoint lock - another thread is writing/checkpointing or "
		                          "another read transaction relies on data that is not yet committed");
	}
	bool other_transactions = false;
	std::string active;
	for (auto &other : active_transactions) {
		if (other.get() == &transaction) {
			continue;
		}
		if (other_transactions) {
			active += ", ";
		}
		other_transactions = true;
		active += "[" + std::to_string(other->transaction_id) + "]";
	}
	if (other_transactions && (properties.has_updates || properties.has_dropped_entries)) {
		if (properties.has_dropped_entries) {
			return CheckpointDecision(
			    "Transaction has dropped catalog entries and there are other transactions active\nActive "
			    "transactions: " +
			    active);
		}
		return CheckpointDecision(
		    "Transaction has performed updates and there are other transactions active\nActive transactions: " +
		    active);
	}
	auto &storage = db.GetStorageManager();
	if (!storage.InMemory() || storage.GetStorageOptions().compress_in_memory == CompressInMemory::COMPRESS) {
		return CheckpointDecision(other_transactions ? CheckpointType::CONCURRENT_CHECKPOINT
		                                             : CheckpointType::FULL_CHECKPOINT);
	}
	if (other_transactions) {
		return CheckpointDecision("Cannot vacuum, and compression is disabled for in-memory table");
	}
	return CheckpointDecision(CheckpointType::VACUUM_ONLY);
}

void VellTransactionManager::RollbackTransaction(Transaction &transaction_p) {
	auto &transaction = transaction_p.Cast<VellTransaction>();
	std::unique_lock<std::mutex> guard(transaction_lock);
	auto error = RollbackInternal(transaction);
	auto cleanup = RemoveTransaction(transaction, false);
	if (cleanup) {
		std::lock_guard<std::mutex> queue_guard(cleanup_queue_lock);
		cleanup_queue.push_back(std::move(cleanup));
	}
	guard.unlock();
	RunCleanup();
	if (error.HasError()) {
		throw FatalException("Failed to rollback transaction. Cannot continue operation.\nError: %s", error.Message());
	}
}

unique_ptr<VellTransactionManager::CleanupInfo> VellTransactionManager::RemoveTransaction(VellTransaction &transaction,
                                                                                          bool store) {
	auto info = make_uniq<CleanupInfo>();
	transaction_t lowest_start = TRANSACTION_ID_START;
	transaction_t lowest_id = MAX_TRANSACTION_ID;
	idx_t position = active_transactions.size();
	for (idx_t i = 0; i < active_transactions.size(); i++) {
		auto &active = *active_transactions[i];
		if (&active == &transaction) {
			position = i;
			continue;
		}
		lowest_start = std::min(lowest_start, active.start_time);
		lowest_id = std::min(lowest_id, active.transaction_id);
	}
	if (position == active_transactions.size()) {
		throw InternalException("Transaction to end is not an active transaction of this database");
	}
	lowest_active_start = lowest_start;
	lowest_active_id = lowest_id;
	info->lowest_start_time = lowest_start;

	auto owned = std::move(active_transactions[position]);
	active_transactions.erase(active_transactions.begin() + static_cast<int64_t>(position));
	bool changes_made = owned->undo_buffer.ChangesMade();
	if (store && owned->commit_id != 0) {
		// older readers may still need the versions it replaced
		recently_committed_transactions.push_back(std::move(owned));
	} else if (changes_made) {
		// a committed transaction gets its versions cleaned up; a rolled-back one undid them
		owned->awaiting_cleanup = owned->commit_id != 0;
		info->transactions.push_back(std::move(owned));
	}
	// committed transactions that every running transaction started after can go
	idx_t released = 0;
	for (; released < recently_committed_transactions.size(); released++) {
		auto &committed = *recently_committed_transactions[released];
		if (committed.commit_id >= lowest_start) {
			break;
		}
		committed.awaiting_cleanup = true;
		info->transactions.push_back(std::move(recently_committed_transactions[released]));
	}
	recently_committed_transactions.erase(recently_committed_transactions.begin(),
	                                      recently_committed_transactions.begin() + static_cast<int64_t>(released));
	if (info->transactions.empty()) {
		return nullptr;
	}
	return info;
}

void VellTransactionManager::RunCleanup() {
	std::lock_guard<std::mutex> guard(cleanup_lock);
	unique_ptr<CleanupInfo> info;
	{
		std::lock_guard<std::mutex> queue_guard(cleanup_queue_lock);
		if (cleanup_queue.empty()) {
			return;
		}
		info = std::move(cleanup_queue.front());
		cleanup_queue.pop_front();
	}
	CleanupState cleanup_state(info->lowest_start_time);
	for (auto &transaction : info->transactions) {
		if (!transaction->awaiting_cleanup) {
			continue;
		}
		for (auto &record : transaction->undo_buffer.Records()) {
			cleanup_state.CleanupEntry(record);
		}
	}
}

} // namespace vellum
