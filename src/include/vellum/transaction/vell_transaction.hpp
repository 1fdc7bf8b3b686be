#pragma once

#include "vellum/common/error_data.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/transaction/transaction.hpp"
#include "vellum/transaction/undo_buffer.hpp"

#include <atomic>
#include <mutex>

namespace vellum {

class ClientContext;
class DataTable;
class DataTableInfo;
class LocalStorage;
class RowVersionManager;
class SequenceCatalogEntry;
class StorageLockKey;
struct UpdateInfo;
struct SequenceData;
class VellTransactionManager;

//! The latest use of one sequence by a transaction: what the write-ahead log
//! records for it at commit.
struct SequenceValue {
	uint64_t usage_count;
	int64_t counter;
};

//! A transaction of the native storage: its start time and id decide which
//! catalog versions it sees, its undo buffer records what it changed.
class VellTransaction : public Transaction {
public:
	VellTransaction(VellTransactionManager &manager, ClientContext &context, transaction_t start_time,
	                transaction_t transaction_id, idx_t catalog_version);
	~VellTransaction() override;

	//! Drawn from the counter that commit ids share; below TRANSACTION_ID_START.
	transaction_t start_time;
	//! At or above TRANSACTION_ID_START; stamps the versions it writes.
	transaction_t transaction_id;
	//! Set at commit.
	std::atomic<transaction_t> commit_id;
	//! The catalog version after this transaction's last catalog change.
	std::atomic<idx_t> catalog_version;
	UndoBuffer undo_buffer;
	//! Set when the transaction committed and its superseded versions are to be cleaned up.
	bool awaiting_cleanup = false;

public:
	bool IsVellTransaction() const override { return true; }
	bool IsReadOnly() const override { return read_only; }
	//! Catalog changes are refused from here on (outside the system and
	//! temporary databases).
	void SetReadOnly() { read_only = true; }
	//! Takes the database's shared checkpoint key (waiting while a checkpoint runs), held until
	//! the transaction object is destroyed; once per transaction.
	void SetReadWrite() override;
	//! An exclusive checkpoint key when this transaction's shared key is the only one; none
	//! otherwise. InternalException without a shared key.
	unique_ptr<StorageLockKey> TryGetCheckpointLock();
	//! Whether the transaction became read-write (holds the shared checkpoint key).
	bool HasWriteLock() const {
		return write_lock != nullptr;
	}

	static VellTransaction &Get(ClientContext &context, AttachedDatabase &db);

	//! The rows this transaction appended but has not committed; made on first use.
	LocalStorage &GetLocalStorage();
	ClientContext &GetContext() {
		return context;
	}

	//! Records rows appended to the table at commit.
	void PushAppend(DataTable &table, idx_t start_row, idx_t count);
	//! Records the rows (offsets in the vector, rows[0, count)) this transaction marked deleted in
	//! one vector of a row group whose first row of that vector is base_row.
	void PushDelete(DataTable &table, RowVersionManager &info, idx_t vector_idx, row_t rows[], idx_t count,
	                idx_t base_row);
	//! A new version record for an update of one vector, owned by the undo buffer.
	UpdateInfo &CreateUpdateInfo(idx_t type_size, DataTable &table, idx_t entries);
	//! Notes that the transaction changed committed rows of the table.
	void ModifyTable(DataTable &table);
	//! The transaction's one shared key on the table's checkpoint lock, taken on first use and
	//! held until the transaction object is destroyed.
	shared_ptr<StorageLockKey> SharedLockTable(DataTableInfo &info);
	//! Whether the transaction changed anything that a commit must make durable.
	bool ChangesMade();
	//! The undo buffer's properties, with the local rows' estimated size added.
	UndoBufferProperties GetUndoProperties();
	//! Whether the commit should checkpoint: changes were made, the database is writable and its
	//! log would grow past the checkpoint threshold.
	bool AutomaticCheckpoint(AttachedDatabase &db, const UndoBufferProperties &properties);
	//! Moves the transaction-local rows into their tables (at commit). The error, if any.
	ErrorData CommitLocalStorage();
	//! Drops the transaction-local rows.
	void RollbackLocalStorage();
	//! Keeps the latest (usage count, counter) of the sequence for the log;
	//! a rollback does not undo it. Called with the sequence's lock held.
	void PushSequenceUsage(SequenceCatalogEntry &sequence, const SequenceData &data);
	//! The recorded use of the sequence, or null.
	optional_ptr<const SequenceValue> GetSequenceUsage(SequenceCatalogEntry &sequence);

private:
	ClientContext &context;
	bool read_only = false;
	//! The shared checkpoint key held since the transaction became read-write.
	unique_ptr<StorageLockKey> write_lock;
	std::mutex modified_lock;
	//! Keeps every table the transaction changed alive as long as the transaction.
	reference_map_t<DataTable, shared_ptr<DataTable>> modified_tables;
	std::mutex table_lock_lock;
	reference_map_t<DataTableInfo, weak_ptr<StorageLockKey>> active_locks;
	std::mutex local_storage_lock;
	//! Shared rather than unique so that this header needs no complete LocalStorage.
	shared_ptr<LocalStorage> local_storage;
	std::mutex sequence_lock;
	reference_map_t<SequenceCatalogEntry, SequenceValue> sequence_usage;
};

} // namespace vellum
