#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class ClientContext;
class MetaTransaction;

//! The transaction state of one connection: the running meta transaction, if
//! any. Used by the connection's thread only.
class TransactionContext {
public:
	explicit TransactionContext(ClientContext &context);
	~TransactionContext();

	bool HasActiveTransaction() const { return current_transaction != nullptr; }
	//! InternalException without an active transaction.
	MetaTransaction &ActiveTransaction();

	//! TransactionException when one is active already.
	void BeginTransaction();
	//! Commits every database the transaction touched; on failure the
	//! transaction is rolled back and the error thrown.
	void Commit();
	void Rollback();

	//! The id of the running query; InternalException without an active transaction.
	transaction_t GetActiveQuery();
	//! Records the id of the running query; InternalException without an active transaction.
	void SetActiveQuery(transaction_t query_id);
	//! Forgets the running query; nothing happens without an active transaction.
	void ResetActiveQuery();

private:
	ClientContext &context;
	unique_ptr<MetaTransaction> current_transaction;
};

} // namespace vellum
