#pragma once

#include "vellum/common/error_data.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class ClientContext;
class MetaTransaction;

//! The transaction state of one connection: the auto-commit flag and the running meta
//! transaction, if any. Used by the connection's thread only; the registered client-context
//! states are told when a transaction begins, commits or rolls back.
class TransactionContext {
public:
	explicit TransactionContext(ClientContext &context);
	~TransactionContext();

	bool HasActiveTransaction() const { return current_transaction != nullptr; }
	//! InternalException "TransactionContext::ActiveTransaction called without active
	//! transaction" without one.
	MetaTransaction &ActiveTransaction();

	//! TransactionException "cannot start a transaction within a transaction" when one is
	//! active already.
	void BeginTransaction();
	//! Commits every database the transaction touched; on failure the transaction is rolled
	//! back and TransactionException "Failed to commit: ..." thrown.
	void Commit();
	//! Rolls the transaction back; the states are told of the error that caused it.
	void Rollback(optional_ptr<ErrorData> error = nullptr);
	//! Rolls back without raising; for destructors.
	void ClearTransaction();

	//! Turning auto-commit off with no transaction active begins one at once.
	void SetAutoCommit(bool value);
	bool IsAutoCommit() const { return auto_commit; }

	//! The number of the running query, kept in the current meta transaction; all bits set
	//! between queries. InternalException without an active transaction.
	idx_t GetActiveQuery();
	//! Records the number of the running query; InternalException without an active
	//! transaction.
	void SetActiveQuery(idx_t query_number);
	//! Back to "no query"; does nothing without a transaction.
	void ResetActiveQuery();

private:
	ClientContext &context;
	bool auto_commit;
	unique_ptr<MetaTransaction> current_transaction;
};

} // namespace vellum
