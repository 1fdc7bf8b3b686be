#pragma once

#include "vellum/common/error_data.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/transaction/transaction_constants.hpp"

#include <atomic>

#include <mutex>

namespace vellum {

class AttachedDatabase;
class ClientContext;
class Transaction;

//! One client transaction across every attached database it touches: the
//! per-database transactions start lazily on first use and commit or roll back
//! together. Keeps the databases it used alive until it ends.
class MetaTransaction {
public:
	explicit MetaTransaction(ClientContext &context);
	~MetaTransaction();

	//! The running meta transaction of the client; InternalException without one.
	static MetaTransaction &Get(ClientContext &context);

	//! The transaction in the database, started when needed.
	Transaction &GetTransaction(AttachedDatabase &db);
	optional_ptr<Transaction> TryGetTransaction(AttachedDatabase &db);

	//! Keeps the database alive while the transaction runs.
	void UseDatabase(shared_ptr<AttachedDatabase> &database);
	//! A database used by this transaction under that name (ASCII case ignored).
	optional_ptr<AttachedDatabase> GetReferencedDatabase(const std::string &name);

	//! Marks the one database this transaction writes to.
	void ModifyDatabase(AttachedDatabase &db);
	optional_ptr<AttachedDatabase> ModifiedDatabase() { return modified_database; }

	//! Commits the database transactions in start order; the first failure
	//! rolls back the rest and is returned.
	ErrorData Commit();
	void Rollback();

	//! The id of the query running in this transaction; MAXIMUM_QUERY_ID between queries.
	transaction_t GetActiveQuery() const {
		return active_query;
	}
	void SetActiveQuery(transaction_t query_id) {
		active_query = query_id;
	}

private:
	ClientContext &context;
	std::mutex lock;
	reference_map_t<AttachedDatabase, reference<Transaction>> transactions;
	vector<reference<AttachedDatabase>> all_transactions;
	vector<shared_ptr<AttachedDatabase>> referenced_databases;
	optional_ptr<AttachedDatabase> modified_database;
	//! Read by the threads of the running query while the client's thread may set it.
	std::atomic<transaction_t> active_query {MAXIMUM_QUERY_ID};
};

} // namespace vellum
