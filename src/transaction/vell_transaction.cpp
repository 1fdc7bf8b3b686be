#include "vellum/transaction/vell_transaction.hpp"

#include "vellum/transaction/vell_transaction_manager.hpp"

namespace vellum {

VellTransaction::VellTransaction(VellTransactionManager &manager, transaction_t start_time,
                                 transaction_t transaction_id, idx_t catalog_version)
    : Transaction(manager), start_time(start_time), transaction_id(transaction_id), commit_id(0),
      catalog_version(catalog_version) {}

VellTransaction::~VellTransaction() = default;

VellTransaction &VellTransaction::Get(ClientContext &context, AttachedDatabase &db) {
	return Transaction::Get(context, db).Cast<VellTransaction>();
}

} // namespace vellum
