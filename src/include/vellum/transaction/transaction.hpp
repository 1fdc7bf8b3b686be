#pragma once

#include "vellum/common/helper.hpp"

namespace vellum {

class AttachedDatabase;
class Catalog;
class ClientContext;
class TransactionManager;

//! The transaction of one client in one attached database. Started lazily by
//! the client's meta transaction when a query first touches the database, and
//! used by that client's thread only.
class Transaction {
public:
	explicit Transaction(TransactionManager &manager);
	virtual ~Transaction();

	TransactionManager &manager;

public:
	//! The context's transaction in the database (started when needed).
	//! InternalException when the context has no active transaction.
	static Transaction &Get(ClientContext &context, AttachedDatabase &db);
	static Transaction &Get(ClientContext &context, Catalog &catalog);

	//! True for the transactions of the native storage.
	virtual bool IsVellTransaction() const { return false; }
	virtual bool IsReadOnly() const { return false; }
	//! The transaction is about to write: native transactions then hold the database's shared
	//! checkpoint key until they are destroyed.
	virtual void SetReadWrite() {}

	template <class TARGET>
	TARGET &Cast() {
		D_ASSERT(dynamic_cast<TARGET *>(this));
		return static_cast<TARGET &>(*this);
	}
};

} // namespace vellum
