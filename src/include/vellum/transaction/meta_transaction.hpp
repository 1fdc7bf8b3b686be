#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/timestamp.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/main/valid_checker.hpp"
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
	MetaTransaction(ClientContext &context, timestamp_t start_timestamp, transaction_t global_transaction_id);
	~MetaTransaction();

	//! The running meta transaction of the client; InternalException without one.
	static MetaTransaction &Get(ClientContext &context);

	//! The transaction in the database, started when needed.
	Transaction &GetTransaction(AttachedDatabase &db);
	optional_ptr<Transaction> TryGetTransaction(AttachedDatabase &db);

	//! Records the database as used by the transaction, keeping it alive while the
	//! transaction runs. InternalException when another database was recorded under the name.
	AttachedDatabase &UseDatabase(shared_ptr<AttachedDatabase> &database);
	//! A database used by this transaction under that name (ASCII case ignored).
	optional_ptr<AttachedDatabase> GetReferencedDatabase(const std::string &name);
	//! Forgets the database's name, so that another database may be used under it.
	void DetachDatabase(AttachedDatabase &database);

	//! Marks the one database this transaction writes to.
	void ModifyDatabase(AttachedDatabase &db);
	optional_ptr<AttachedDatabase> ModifiedDatabase() { return modified_database; }

	//! Commits the database transactions in start order; the first failure
	//! rolls back the rest and is returned.
	ErrorData Commit();
	void Rollback();

	timestamp_t GetStartTimestamp() const { return start_timestamp; }
	transaction_t GetGlobalTransactionId() const { return global_transaction_id; }
	//! The number of the query that runs in the transaction; MAXIMUM_QUERY_ID (all bits set)
	//! between queries.
	idx_t GetActiveQuery() const { return active_query; }
	void SetActiveQuery(idx_t query_number) { active_query = query_number; }
	ValidChecker &GetValidChecker() { return transaction_validity; }

private:
	ClientContext &context;
	timestamp_t start_timestamp;
	transaction_t global_transaction_id;
	//! Read by the threads of the running query while the client's thread may set it.
	std::atomic<idx_t> active_query;
	ValidChecker transaction_validity;
	std::mutex lock;
	reference_map_t<AttachedDatabase, reference<Transaction>> transactions;
	vector<reference<AttachedDatabase>> all_transactions;
	//! Every database the transaction used, kept alive until it ends.
	vector<shared_ptr<AttachedDatabase>> referenced_databases;
	//! The databases by the name under which they were used.
	case_insensitive_map_t<reference<AttachedDatabase>> used_names;
	optional_ptr<AttachedDatabase> modified_database;
};

} // namespace vellum
