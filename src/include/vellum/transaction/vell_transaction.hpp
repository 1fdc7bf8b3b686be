#pragma once

#include "vellum/transaction/transaction.hpp"
#include "vellum/transaction/undo_buffer.hpp"

#include <atomic>

namespace vellum {

class VellTransactionManager;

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

private:
	bool read_only = false;
};

} // namespace vellum
