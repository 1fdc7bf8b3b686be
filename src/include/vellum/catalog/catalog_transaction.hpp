#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"

namespace vellum {

class Catalog;
class ClientContext;
class DatabaseInstance;
class Transaction;

//! The transaction in which one catalog operation runs, passed by copy into
//! every catalog operation. It decides which versions of the catalog sets the
//! operation sees (start time and transaction id) and where its changes are
//! recorded (the transaction, when there is one).
struct CatalogTransaction {
	//! The context's transaction in the catalog's database. A transaction of a
	//! foreign storage sees every committed version (both ids MAX_TRANSACTION_ID).
	CatalogTransaction(Catalog &catalog, ClientContext &context);
	//! A transaction without context or transaction object (commit-time checks,
	//! start-up work).
	CatalogTransaction(DatabaseInstance &db, transaction_t transaction_id, transaction_t start_time);

	optional_ptr<DatabaseInstance> db;
	optional_ptr<ClientContext> context;
	optional_ptr<Transaction> transaction;
	transaction_t transaction_id;
	transaction_t start_time;

	bool HasContext() const { return context; }
	//! The client context; InternalException when there is none.
	ClientContext &GetContext();

	//! The context's transaction in the system catalog.
	static CatalogTransaction GetSystemCatalogTransaction(ClientContext &context);
	//! Transaction id and start time 1: sees what start-up (timestamp 0) and
	//! itself created.
	static CatalogTransaction GetSystemTransaction(DatabaseInstance &db);
};

} // namespace vellum
