#include "vellum/main/attached_database.hpp"

#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/transaction/vell_transaction_manager.hpp"

namespace vellum {

namespace {

std::string InternalDatabaseName(AttachedDatabaseType type) {
	switch (type) {
	case AttachedDatabaseType::SYSTEM_DATABASE:
		return "system";
	case AttachedDatabaseType::TEMP_DATABASE:
		return "temp";
	default:
		throw InternalException("Only the system and the temporary database are created without a name");
	}
}

} // namespace

AttachedDatabase::AttachedDatabase(DatabaseInstance &db_p, AttachedDatabaseType type_p)
    : CatalogEntry(CatalogType::DATABASE_ENTRY, InternalDatabaseName(type_p), DatabaseManager::Get(db_p).NextOid()),
      db(db_p), type(type_p) {
	internal = true;
	if (type == AttachedDatabaseType::TEMP_DATABASE) {
		storage = make_uniq<StorageManager>(*this, ":memory:");
	}
	catalog = make_uniq<VellCatalog>(*this);
	transaction_manager = make_uniq<VellTransactionManager>(*this);
}

AttachedDatabase::AttachedDatabase(DatabaseInstance &db_p, std::string name_p, std::string file_path,
                                   AttachedDatabaseType type_p)
    : CatalogEntry(CatalogType::DATABASE_ENTRY, std::move(name_p), DatabaseManager::Get(db_p).NextOid()), db(db_p),
      type(type_p) {
	storage = make_uniq<StorageManager>(*this, std::move(file_path));
	catalog = make_uniq<VellCatalog>(*this);
	transaction_manager = make_uniq<VellTransactionManager>(*this);
}

AttachedDatabase::~AttachedDatabase() {
	// The catalog's entries may still be referenced by the transaction
	// manager's committed transactions; those go first.
	transaction_manager.reset();
	catalog.reset();
	storage.reset();
}

void AttachedDatabase::Initialize(optional_ptr<ClientContext> context) {
	catalog->Initialize(context, IsSystem());
}

void AttachedDatabase::FinalizeLoad(optional_ptr<ClientContext> context) {
	catalog->FinalizeLoad(context);
}

void AttachedDatabase::OnDetach(ClientContext &context) {
	catalog->OnDetach(context);
}

StorageManager &AttachedDatabase::GetStorageManager() {
	if (!storage) {
		throw InternalException("Internal system catalog does not have storage");
	}
	return *storage;
}

} // namespace vellum
