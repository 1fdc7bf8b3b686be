#pragma once

#include "vellum/common/error_data.hpp"

namespace vellum {

class AttachedDatabase;
class ClientContext;
class Transaction;

//! Starts, commits and rolls back the transactions of one attached database.
//! Owned by the attached database; called by any client thread.
class TransactionManager {
public:
	explicit TransactionManager(AttachedDatabase &db);
	virtual ~TransactionManager();

	//! A new transaction, owned by the manager until it ends.
	virtual Transaction &StartTransaction(ClientContext &context) = 0;
	//! Commits; the error when the commit failed (the transaction is then
	//! rolled back). The transaction is gone afterwards.
	virtual ErrorData CommitTransaction(ClientContext &context, Transaction &transaction) = 0;
	//! Undoes the transaction's changes; the transaction is gone afterwards.
	virtual void RollbackTransaction(Transaction &transaction) = 0;

	//! CHECKPOINT (force false) and FORCE CHECKPOINT (force true) of the database.
	virtual void Checkpoint(ClientContext &context, bool force = false) = 0;

	AttachedDatabase &GetDB() { return db; }

	//! The transaction manager of the attached database.
	static TransactionManager &Get(AttachedDatabase &db);

protected:
	AttachedDatabase &db;
};

} // namespace vellum
