#include "vellum/transaction/meta_transaction.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/transaction/transaction.hpp"
#include "vellum/transaction/transaction_manager.hpp"

namespace vellum {

MetaTransaction::MetaTransaction(ClientContext &context) : context(context) {}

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
	auto shared = db.shared_from_this();
	bool referenced = false;
	for (auto &database : referenced_databases) {
		referenced = referenced || database.get() == &db;
	}
	if (!referenced) {
		referenced_databases.push_back(std::move(shared));
	}
	return transaction;
}

void MetaTransaction::UseDatabase(shared_ptr<AttachedDatabase> &database) {
	std::lock_guard<std::mutex> guard(lock);
	for (auto &referenced : referenced_databases) {
		if (referenced.get() == database.get()) {
			return;
		}
	}
	referenced_databases.push_back(database);
}

optional_ptr<AttachedDatabase> MetaTransaction::GetReferencedDatabase(const std::string &name) {
	std::lock_guard<std::mutex> guard(lock);
	for (auto &referenced : referenced_databases) {
		if (StringUtil::CIEquals(referenced->name, name)) {
			return referenced.get();
		}
	}
	return nullptr;
}

void MetaTransaction::ModifyDatabase(AttachedDatabase &db) {
	modified_database = &db;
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
