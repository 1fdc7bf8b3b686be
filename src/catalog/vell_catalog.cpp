#include "vellum/catalog/vell_catalog.hpp"

#include "vellum/catalog/catalog_entry/vell_schema_entry.hpp"
#include "vellum/catalog/catalog_set.hpp"
#include "vellum/catalog/default/default_schemas.hpp"
#include "vellum/catalog/dependency_list.hpp"
#include "vellum/catalog/dependency_manager.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/function/builtin_functions.hpp"
#include "vellum/function/function_list.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/drop_info.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/transaction/transaction.hpp"
#include "vellum/transaction/vell_transaction_manager.hpp"

namespace vellum {

VellCatalog::VellCatalog(AttachedDatabase &db)
    : Catalog(db), dependency_manager(make_uniq<DependencyManager>(*this)), is_encrypted(false) {
	// Only the system catalog generates the built-in schemas.
	unique_ptr<DefaultGenerator> defaults;
	if (IsSystemCatalog()) {
		defaults = make_uniq<DefaultSchemaGenerator>(*this);
	}
	schemas = make_uniq<CatalogSet>(*this, std::move(defaults));
}

VellCatalog::~VellCatalog() = default;

void VellCatalog::Initialize(bool load_builtin) {
	auto transaction = CatalogTransaction::GetSystemTransaction(GetDatabase());
	CreateSchemaInfo info;
	info.schema = "main";
	info.internal = true;
	info.on_conflict = OnCreateConflict::IGNORE_ON_CONFLICT;
	CreateSchema(transaction, info);
	if (load_builtin) {
		BuiltinFunctions builtin(transaction, *this);
		builtin.Initialize();
		FunctionList::RegisterFunctions(*this, transaction);
	}
	Verify();
}

optional_idx VellCatalog::GetCatalogVersion(ClientContext &context) {
	auto &transaction_manager = VellTransactionManager::Get(db);
	auto &transaction = Transaction::Get(context, db);
	return optional_idx(transaction_manager.GetCatalogVersion(transaction));
}

// ---------------------------------------------------------------------------
// Schemas
// ---------------------------------------------------------------------------

optional_ptr<CatalogEntry> VellCatalog::CreateSchemaInternal(CatalogTransaction transaction, CreateSchemaInfo &info) {
	if (!info.internal && DefaultSchemaGenerator::IsDefaultSchema(info.schema)) {
		// The built-in schema names are reserved in every native catalog.
		return nullptr;
	}
	auto entry = make_uniq<VellSchemaEntry>(*this, info);
	auto result = entry.get();
	LogicalDependencyList dependencies;
	if (!schemas->CreateEntry(transaction, info.schema, std::move(entry), dependencies)) {
		return nullptr;
	}
	return result;
}

optional_ptr<CatalogEntry> VellCatalog::CreateSchema(CatalogTransaction transaction, CreateSchemaInfo &info) {
	auto result = CreateSchemaInternal(transaction, info);
	if (result) {
		return result;
	}
	switch (info.on_conflict) {
	case OnCreateConflict::ERROR_ON_CONFLICT:
		throw CatalogException::EntryAlreadyExists(CatalogType::SCHEMA_ENTRY, info.schema);
	case OnCreateConflict::IGNORE_ON_CONFLICT:
		return nullptr;
	case OnCreateConflict::REPLACE_ON_CONFLICT: {
		DropInfo drop_info;
		drop_info.type = CatalogType::SCHEMA_ENTRY;
		drop_info.catalog = info.catalog;
		drop_info.name = info.schema;
		DropSchema(transaction, drop_info);
		result = CreateSchemaInternal(transaction, info);
		if (!result) {
			throw InternalException("Failed to create schema entry in CREATE_OR_REPLACE");
		}
		return result;
	}
	default:
		throw InternalException("Unsupported OnCreateConflict for CreateSchema");
	}
}

void VellCatalog::DropSchema(CatalogTransaction transaction, DropInfo &info) {
	if (!schemas->DropEntry(transaction, info.name, info.cascade)) {
		if (info.if_not_found == OnEntryNotFound::THROW_EXCEPTION) {
			throw CatalogException::MissingEntry(CatalogType::SCHEMA_ENTRY, info.name, std::string());
		}
	}
}

void VellCatalog::DropSchema(ClientContext &context, DropInfo &info) {
	DropSchema(GetCatalogTransaction(context), info);
}

optional_ptr<SchemaCatalogEntry> VellCatalog::LookupSchema(CatalogTransaction transaction,
                                                           const EntryLookupInfo &schema_lookup,
                                                           OnEntryNotFound if_not_found) {
	auto &schema_name = schema_lookup.GetEntryName();
	auto entry = schemas->GetEntry(transaction, schema_name);
	if (!entry) {
		if (if_not_found == OnEntryNotFound::THROW_EXCEPTION) {
			throw CatalogException(schema_lookup.GetErrorContext(), "Schema with name %s does not exist!", schema_name);
		}
		return nullptr;
	}
	return &entry->Cast<SchemaCatalogEntry>();
}

void VellCatalog::ScanSchemas(ClientContext &context, std::function<void(SchemaCatalogEntry &)> callback) {
	schemas->Scan(GetCatalogTransaction(context),
	              [&](CatalogEntry &entry) { callback(entry.Cast<SchemaCatalogEntry>()); });
}

void VellCatalog::ScanSchemas(std::function<void(SchemaCatalogEntry &)> callback) {
	schemas->Scan([&](CatalogEntry &entry) { callback(entry.Cast<SchemaCatalogEntry>()); });
}

// ---------------------------------------------------------------------------
// Storage
// ---------------------------------------------------------------------------

DatabaseSize VellCatalog::GetDatabaseSize(ClientContext &context) {
	auto &storage = db.GetStorageManager();
	auto checkpoint_lock = VellTransactionManager::Get(db).SharedCheckpointLock();
	return storage.GetDatabaseSize();
}

vector<MetadataBlockInfo> VellCatalog::GetMetadataInfo(ClientContext &context) {
	auto &storage = db.GetStorageManager();
	auto checkpoint_lock = VellTransactionManager::Get(db).SharedCheckpointLock();
	return storage.GetMetadataInfo();
}

bool VellCatalog::InMemory() {
	return db.GetStorageManager().InMemory();
}

std::string VellCatalog::GetDBPath() {
	return db.GetStorageManager().GetDBPath();
}

bool VellCatalog::IsEncrypted() const {
	if (IsSystemCatalog()) {
		return false;
	}
	return const_cast<AttachedDatabase &>(GetAttached()).GetStorageManager().GetStorageOptions().encryption;
}

std::string VellCatalog::GetEncryptionCipher() const {
	if (IsSystemCatalog()) {
		return std::string();
	}
	auto &storage = const_cast<AttachedDatabase &>(GetAttached()).GetStorageManager();
	return EncryptionTypes::CipherToString(storage.GetStorageOptions().encryption_cipher);
}

optional_ptr<DependencyManager> VellCatalog::GetDependencyManager() {
	return dependency_manager.get();
}

void VellCatalog::Verify() {}

} // namespace vellum
