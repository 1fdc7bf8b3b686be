#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/transaction/transaction.hpp"
#include "vellum/transaction/undo_buffer.hpp"

#include <atomic>
#include <mutex>

namespace vellum {

class LocalStorage;
class SequenceCatalogEntry;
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
	VellTransaction(VellTransactionManager &manager, transaction_t start_time, transaction_t transaction_id,
	                idx_t catalog_version);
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

public:
	bool IsVellTransaction() const override { return true; }
	bool IsReadOnly() const override { return read_only; }
	//! Catalog changes are refused from here on (outside the system and
	//! temporary databases).
	void SetReadOnly() { read_only = true; }

	static VellTransaction &Get(ClientContext &context, AttachedDatabase &db);

	//! The rows this transaction appended but has not committed; made on first use.
	LocalStorage &GetLocalStorage();
	//! Keeps the latest (usage count, counter) of the sequence for the log;
	//! a rollback does not undo it. Called with the sequence's lock held.
	void PushSequenceUsage(SequenceCatalogEntry &sequence, const SequenceData &data);
	//! The recorded use of the sequence, or null.
	optional_ptr<const SequenceValue> GetSequenceUsage(SequenceCatalogEntry &sequence);

private:
	bool read_only = false;
	std::mutex local_storage_lock;
	//! Shared rather than unique so that this header needs no complete LocalStorage.
	shared_ptr<LocalStorage> local_storage;
	std::mutex sequence_lock;
	reference_map_t<SequenceCatalogEntry, SequenceValue> sequence_usage;
};

} // namespace vellum
