#pragma once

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

private:
	ClientContext &context;
	unique_ptr<MetaTransaction> current_transaction;
};

} // namespace vellum
