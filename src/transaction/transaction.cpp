#include "vellum/transaction/transaction.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/transaction/meta_transaction.hpp"

namespace vellum {

Transaction::Transaction(TransactionManager &manager) : manager(manager) {}

Transaction::~Transaction() = default;

Transaction &Transaction::Get(ClientContext &context, AttachedDatabase &db) {
	return MetaTransaction::Get(context).GetTransaction(db);
}

Transaction &Transaction::Get(ClientContext &context, Catalog &catalog) {
	return Get(context, catalog.GetAttached());
}

} // namespace vellum
