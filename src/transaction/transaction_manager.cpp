#include "vellum/transaction/transaction_manager.hpp"

namespace vellum {

TransactionManager::TransactionManager(AttachedDatabase &db) : db(db) {}

TransactionManager::~TransactionManager() = default;

} // namespace vellum
