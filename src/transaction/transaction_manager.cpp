#include "vellum/transaction/transaction_manager.hpp"

#include "vellum/main/attached_database.hpp"

namespace vellum {

TransactionManager::TransactionManager(AttachedDatabase &db) : db(db) {}

TransactionManager::~TransactionManager() = default;

TransactionManager &TransactionManager::Get(AttachedDatabase &db) {
	return db.GetTransactionManager();
}

} // namespace vellum
