#pragma once

#include "vellum/common/enums/checkpoint_type.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/storage_lock.hpp"
#include "vellum/transaction/transaction_manager.hpp"

#include "vellum/transaction/transaction_constants.hpp"

#include <atomic>
#include <string>
#include <deque>
#include <mutex>

namespace vellum {

class CatalogEntry;
class VellTransaction;
struct UndoBufferProperties;

//! Whether a commit checkpoints the database right after its in-memory commit, and why not.
struct CheckpointDecision {
	explicit CheckpointDecision(std::string reason_p) : can_checkpoint(false), reason(std::move(reason_p)) {
	}
	explicit CheckpointDecision(CheckpointType type_p) : can_checkpoint(true), type(type_p) {
	}

	bool can_checkpoint;
	std::string reason;
	CheckpointType type = CheckpointType::FULL_CHECKPOINT;
};

//! The transaction manager of a native database. Start times and commit ids
//! come from one counter below TRANSACTION_ID_START, transaction ids from one
//! at or above it. A committed transaction's superseded catalog versions are
//! cleaned up, in commit order, once every running transaction started after
//! its commit.
//!
//! `transaction_lock` serialises starts, commits and rollbacks; commit takes
//! the catalog write lock and a set's lock after it, writers never take it.
class VellTransactionManager : public TransactionManager {
public:
	explicit VellTransactionManager(AttachedDatabase &db);
	~VellTransactionManager() override;

	static VellTransactionManager &Get(AttachedDatabase &db);

	Transaction &StartTransaction(ClientContext &context) override;
	ErrorData CommitTransaction(ClientContext &context, Transaction &transaction) override;
	void RollbackTransaction(Transaction &transaction) override;
	//! TransactionException when the client's own transaction stands in the way or, without
	//! force, when another write transaction is running; with force waits for them.
	void Checkpoint(ClientContext &context, bool force = false) override;

	//! Records the covered version of a catalog change in the transaction's
	//! undo buffer and advances the catalog version. InternalException for a
	//! read-only transaction outside the system and temporary databases.
	void PushCatalogEntry(Transaction &transaction, CatalogEntry &entry, const data_t *extra_data = nullptr,
	                      idx_t extra_size = 0);
	//! Records an ATTACH in a transaction of the system database, so that a rollback detaches
	//! the database again. InternalException on any other database.
	void PushAttach(Transaction &transaction, AttachedDatabase &database);
	//! The catalog version recorded in the transaction.
	idx_t GetCatalogVersion(Transaction &transaction);
	//! The checkpoint lock taken shared.
	unique_ptr<StorageLockKey> SharedCheckpointLock();
	//! The decision after a commit; an exclusive checkpoint key obtained on the way is left in
	//! the slot. Requires: transaction_lock is held.
	CheckpointDecision CanCheckpoint(VellTransaction &transaction, unique_ptr<StorageLockKey> &lock,
	                                 const UndoBufferProperties &properties);
	//! An exclusive key when the given shared key is the only key; none otherwise.
	unique_ptr<StorageLockKey> TryUpgradeCheckpointLock(StorageLockKey &lock);

	idx_t ActiveTransactionCount();
	//! The commit id most recently handed out.
	transaction_t GetLastCommit() const {
		return last_commit_id;
	}
	//! The smallest start time among running transactions (MAX_TRANSACTION_ID without one).
	transaction_t LowestActiveStart() const {
		return lowest_active_start;
	}
	//! The smallest transaction id among running transactions.
	transaction_t LowestActiveId() const {
		return lowest_active_id;
	}

private:
	//! Finished transactions whose superseded versions are to be cleaned up, and the lowest start
	//! time of the transactions running when they were queued.
	struct CleanupInfo {
		vector<unique_ptr<VellTransaction>> transactions;
		transaction_t lowest_start_time = TRANSACTION_ID_START;
	};

	//! Takes a finished transaction out of the running set: it is kept for older readers (store),
	//! queued for cleanup, or destroyed. Requires: transaction_lock is held.
	unique_ptr<CleanupInfo> RemoveTransaction(VellTransaction &transaction, bool store);
	//! Runs the oldest queued cleanup, without transaction_lock.
	void RunCleanup();
	//! Requires: transaction_lock is held.
	transaction_t GetCommitTimestamp();
	//! Undoes the transaction's changes; the error of a failing undo.
	ErrorData RollbackInternal(VellTransaction &transaction);

private:
	std::mutex transaction_lock;
	//! The next start time or commit id. 0 and 1 belong to start-up work.
	transaction_t current_start_timestamp;
	transaction_t current_transaction_id;
	std::atomic<transaction_t> lowest_active_id;
	std::atomic<transaction_t> lowest_active_start;
	std::atomic<transaction_t> last_commit_id;
	std::atomic<idx_t> last_catalog_version;
	vector<unique_ptr<VellTransaction>> active_transactions;
	vector<unique_ptr<VellTransaction>> recently_committed_transactions;
	StorageLock checkpoint_lock;
	//! Held by transaction starts; FORCE CHECKPOINT holds it to keep new writers out.
	std::mutex start_lock;
	std::mutex cleanup_lock;
	std::mutex cleanup_queue_lock;
	std::deque<unique_ptr<CleanupInfo>> cleanup_queue;
};

} // namespace vellum
