#include "vellum/main/attached_database.hpp"

#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/main/config.hpp"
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
		storage = make_uniq<SingleFileStorageManager>(*this, ":memory:", AttachOptions());
	}
	catalog = make_uniq<VellCatalog>(*this);
	transaction_manager = make_uniq<VellTransactionManager>(*this);
}

namespace {

AttachOptions OptionsForType(AttachedDatabaseType type) {
	AttachOptions options;
	options.access_mode =
	    type == AttachedDatabaseType::READ_ONLY_DATABASE ? AccessMode::READ_ONLY : AccessMode::READ_WRITE;
	return options;
}

} // namespace

AttachedDatabase::AttachedDatabase(DatabaseInstance &db_p, std::string name_p, std::string file_path,
                                   AttachedDatabaseType type_p)
    : AttachedDatabase(db_p, std::move(name_p), std::move(file_path), OptionsForType(type_p)) {
}

AttachedDatabase::AttachedDatabase(DatabaseInstance &db_p, std::string name_p, std::string file_path,
                                   const AttachOptions &options)
    : CatalogEntry(CatalogType::DATABASE_ENTRY, std::move(name_p), DatabaseManager::Get(db_p).NextOid()), db(db_p),
      type(options.access_mode == AccessMode::READ_ONLY ? AttachedDatabaseType::READ_ONLY_DATABASE
                                                        : AttachedDatabaseType::READ_WRITE_DATABASE) {
	storage = make_uniq<SingleFileStorageManager>(*this, std::move(file_path), options);
	catalog = make_uniq<VellCatalog>(*this);
	transaction_manager = make_uniq<VellTransactionManager>(*this);
}

AttachedDatabase::~AttachedDatabase() {
	Close();
	// The catalog's entries may still be referenced by the transaction
	// manager's committed transactions; those go first.
	transaction_manager.reset();
	catalog.reset();
	storage.reset();
}

void AttachedDatabase::Initialize(optional_ptr<ClientContext> context) {
	catalog->Initialize(context, IsSystem());
	if (storage) {
		storage->Initialize(QueryContext(context));
	}
}

void AttachedDatabase::Close() {
	if (is_closed) {
		return;
	}
	is_closed = true;
	if (Exception::UncaughtException() || !storage || !storage->IsLoaded() || storage->InMemory() || IsReadOnly()) {
		return;
	}
	if (!DBConfig::GetConfig(db).options.checkpoint_on_shutdown) {
		return;
	}
	try {
		storage->CreateCheckpoint(QueryContext(), CheckpointOptions());
	} catch (...) { // NOLINT: closing must not fail; the log keeps what the checkpoint did not write
	}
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
