#include "vellum/transaction/meta_transaction.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/transaction/transaction.hpp"
#include "vellum/transaction/transaction_manager.hpp"

namespace vellum {

MetaTransaction::MetaTransaction(ClientContext &context, timestamp_t start_timestamp,
                                 transaction_t global_transaction_id)
    : context(context), start_timestamp(start_timestamp), global_transaction_id(global_transaction_id),
      active_query(DConstants::INVALID_INDEX), transaction_validity(DatabaseInstance::GetDatabase(context)) {}

MetaTransaction::~MetaTransaction() = default;

MetaTransaction &MetaTransaction::Get(ClientContext &context) {
	return context.transaction.ActiveTransaction();
}

optional_ptr<Transaction> MetaTransaction::TryGetTransaction(AttachedDatabase &db) {
	std::lock_guard<std::mutex> guard(lock);
	auto entry = transactions.find(db);
	if (entry == transactions.end()) {
		return nullptr;
	}
	return &entry->second.get();
}

Transaction &MetaTransaction::GetTransaction(AttachedDatabase &db) {
	std::lock_guard<std::mutex> guard(lock);
	auto entry = transactions.find(db);
	if (entry != transactions.end()) {
		return entry->second.get();
	}
	auto &transaction = db.GetTransactionManager().StartTransaction(context);
	transactions.emplace(db, transaction);
	all_transactions.push_back(db);
	// The database must outlive the transaction even when it is detached.
	bool referenced = false;
	for (auto &database : referenced_databases) {
		referenced = referenced || database.get() == &db;
	}
	if (!referenced) {
		referenced_databases.push_back(db.shared_from_this());
	}
	return transaction;
}

AttachedDatabase &MetaTransaction::UseDatabase(shared_ptr<AttachedDatabase> &database) {
	std::lock_guard<std::mutex> guard(lock);
	auto &name = database->name;
	auto entry = used_names.find(name);
	if (entry != used_names.end()) {
		if (&entry->second.get() != database.get()) {
			throw InternalException("Database name %s was already used by a different database for this meta "
			                        "transaction",
			                        name);
		}
		return *database;
	}
	used_names.emplace(name, *database);
	bool referenced = false;
	for (auto &existing : referenced_databases) {
		referenced = referenced || existing.get() == database.get();
	}
	if (!referenced) {
		referenced_databases.push_back(database);
	}
	return *database;
}

optional_ptr<AttachedDatabase> MetaTransaction::GetReferencedDatabase(const std::string &name) {
	std::lock_guard<std::mutex> guard(lock);
	auto entry = used_names.find(name);
	if (entry == used_names.end()) {
		return nullptr;
	}
	return &entry->second.get();
}

void MetaTransaction::DetachDatabase(AttachedDatabase &database) {
	std::lock_guard<std::mutex> guard(lock);
	auto entry = used_names.find(database.name);
	if (entry != used_names.end() && &entry->second.get() == &database) {
		used_names.erase(entry);
	}
}

void MetaTransaction::ModifyDatabase(AttachedDatabase &db) {
	GetTransaction(db).SetReadWrite();
	if (db.IsSystem() || db.IsTemporary()) {
		// written besides the one other database
		return;
	}
	if (!modified_database) {
		modified_database = &db;
		return;
	}
	if (modified_database.get() != &db) {
		throw TransactionException("Attempting to write to database \"%s\" in a transaction that has already "
		                           "modified database \"%s\" - a single transaction can only write to a single "
		                           "attached database.",
		                           db.name, modified_database->name);
	}
}

ErrorData MetaTransaction::Commit() {
	ErrorData error;
	for (auto &db : all_transactions) {
		auto &transaction = transactions.find(db)->second.get();
		auto &manager = db.get().GetTransactionManager();
		if (!error.HasError()) {
			error = manager.CommitTransaction(context, transaction);
		} else {
			manager.RollbackTransaction(transaction);
		}
	}
	transactions.clear();
	all_transactions.clear();
	return error;
}

void MetaTransaction::Rollback() {
	for (idx_t i = all_transactions.size(); i > 0; i--) {
		auto &db = all_transactions[i - 1];
		auto &transaction = transactions.find(db)->second.get();
		db.get().GetTransactionManager().RollbackTransaction(transaction);
	}
	transactions.clear();
	all_transactions.clear();
}

} // namespace vellum
