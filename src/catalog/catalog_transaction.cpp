#include "vellum/catalog/catalog_transaction.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/transaction/transaction.hpp"
#include "vellum/transaction/transaction_constants.hpp"
#include "vellum/transaction/vell_transaction.hpp"

namespace vellum {

CatalogTransaction::CatalogTransaction(Catalog &catalog, ClientContext &context_p) {
	auto &current_transaction = Transaction::Get(context_p, catalog);
	db = &DatabaseInstance::GetDatabase(context_p);
	if (current_transaction.IsVellTransaction()) {
		auto &vell_transaction = current_transaction.Cast<VellTransaction>();
		transaction_id = vell_transaction.transaction_id;
		start_time = vell_transaction.start_time;
	} else {
		// A foreign storage's transaction sees every committed version.
		transaction_id = MAX_TRANSACTION_ID;
		start_time = MAX_TRANSACTION_ID;
	}
	transaction = &current_transaction;
	context = &context_p;
}

CatalogTransaction::CatalogTransaction(DatabaseInstance &db_p, transaction_t transaction_id_p,
                                       transaction_t start_time_p)
    : db(&db_p), context(nullptr), transaction(nullptr), transaction_id(transaction_id_p), start_time(start_time_p) {}

ClientContext &CatalogTransaction::GetContext() {
	return *context;
}

CatalogTransaction CatalogTransaction::GetSystemCatalogTransaction(ClientContext &context) {
	return Catalog::GetSystemCatalog(context).GetCatalogTransaction(context);
}

CatalogTransaction CatalogTransaction::GetSystemTransaction(DatabaseInstance &db) {
	return CatalogTransaction(db, 1, 1);
}

} // namespace vellum
