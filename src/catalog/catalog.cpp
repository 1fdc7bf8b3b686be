#include "vellum/catalog/catalog.hpp"

#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry_retriever.hpp"
#include "vellum/catalog/dependency_manager.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/parser/parsed_data/alter_info.hpp"
#include "vellum/parser/parsed_data/create_schema_info.hpp"
#include "vellum/parser/parsed_data/drop_info.hpp"
#include "vellum/storage/database_size.hpp"

namespace vellum {

bool IsTableFunction(CatalogType type) {
	switch (type) {
	case CatalogType::TABLE_FUNCTION_ENTRY:
	case CatalogType::PRAGMA_FUNCTION_ENTRY:
	case CatalogType::TABLE_MACRO_ENTRY:
		return true;
	default:
		return false;
	}
}

bool IsScalarFunction(CatalogType type) {
	switch (type) {
	case CatalogType::SCALAR_FUNCTION_ENTRY:
	case CatalogType::AGGREGATE_FUNCTION_ENTRY:
	case CatalogType::MACRO_ENTRY:
		return true;
	default:
		return false;
	}
}

Catalog::Catalog(AttachedDatabase &db) : db(db) {}

Catalog::~Catalog() = default;

// ---------------------------------------------------------------------------
// Identity
// ---------------------------------------------------------------------------

AttachedDatabase &Catalog::GetAttached() {
	return db;
}

const AttachedDatabase &Catalog::GetAttached() const {
	return db;
}

DatabaseInstance &Catalog::GetDatabase() {
	return db.GetDatabase();
}

const std::string &Catalog::GetName() const {
	return GetAttached().name;
}

idx_t Catalog::GetOid() {
	return GetAttached().oid;
}

bool Catalog::IsSystemCatalog() const {
	return db.IsSystem();
}

bool Catalog::IsTemporaryCatalog() const {
	return db.IsTemporary();
}

CatalogTransaction Catalog::GetCatalogTransaction(ClientContext &context) {
	return CatalogTransaction(*this, context);
}

Catalog &Catalog::GetSystemCatalog(ClientContext &context) {
	return GetSystemCatalog(DatabaseInstance::GetDatabase(context));
}

Catalog &Catalog::GetSystemCatalog(DatabaseInstance &db) {
	return DatabaseManager::Get(db).GetSystemCatalog();
}

Catalog &Catalog::GetCatalog(AttachedDatabase &db) {
	return db.GetCatalog();
}

// ---------------------------------------------------------------------------
// Virtual operations with a default
// ---------------------------------------------------------------------------

void Catalog::Initialize(optional_ptr<ClientContext> context, bool load_builtin) {
	Initialize(load_builtin);
}

void Catalog::FinalizeLoad(optional_ptr<ClientContext> context) {}

optional_idx Catalog::GetCatalogVersion(ClientContext &context) {
	return optional_idx();
}

bool Catalog::CheckAmbiguousCatalogOrSchema(ClientContext &context, const std::string &schema) {
	return GetSchema(context, schema, OnEntryNotFound::RETURN_NULL) != nullptr;
}

vector<MetadataBlockInfo> Catalog::GetMetadataInfo(ClientContext &context) {
	return vector<MetadataBlockInfo>();
}

std::string Catalog::GetDefaultSchema() const {
	return "main";
}

optional_ptr<DependencyManager> Catalog::GetDependencyManager() {
	return nullptr;
}

bool Catalog::TryAutoLoad(ClientContext &context, const std::string &original_name) noexcept {
	try {
		auto extension_name = ExtensionHelper::ApplyExtensionAlias(original_name);
		auto &db = DatabaseInstance::GetDatabase(context);
		if (db.ExtensionIsLoaded(extension_name)) {
			return true;
		}
		if (db.config.options.autoload_known_extensions && ExtensionHelper::CanAutoloadExtension(extension_name)) {
			return ExtensionHelper::TryAutoLoadExtension(context, extension_name);
		}
	} catch (...) { // NOLINT: the answer reports every failure
	}
	return false;
}

bool Catalog::HasConflictingAttachOptions(const std::string &path, const AttachOptions &options) {
	auto requested_type = options.db_type.empty() ? std::string("vellum") : options.db_type;
	return !(GetDBPath() == path && GetCatalogType() == requested_type);
}

void Catalog::Verify() {}

void Catalog::OnDetach(ClientContext &context) {}

// ---------------------------------------------------------------------------
// Default table
// ---------------------------------------------------------------------------

void Catalog::SetDefaultTable(const std::string &schema, const std::string &name) {
	default_table = name;
	default_table_schema = schema;
}

std::string Catalog::GetDefaultTableSchema() const {
	return default_table_schema.empty() ? std::string("main") : default_table_schema;
}

// ---------------------------------------------------------------------------
// Schemas, alter and drop
// ---------------------------------------------------------------------------

optional_ptr<CatalogEntry> Catalog::CreateSchema(ClientContext &context, CreateSchemaInfo &info) {
	return CreateSchema(GetCatalogTransaction(context), info);
}

void Catalog::Alter(CatalogTransaction transaction, AlterInfo &info) {
	if (transaction.HasContext()) {
		CatalogEntryRetriever retriever(transaction.GetContext());
		EntryLookupInfo lookup_info(info.GetCatalogType(), info.name);
		auto lookup = LookupEntry(retriever, info.schema, lookup_info, info.if_not_found);
		if (!lookup.Found()) {
			return;
		}
		lookup.schema->Alter(transaction, info);
		return;
	}
	auto &schema = GetSchema(transaction, info.schema);
	schema.Alter(transaction, info);
}

void Catalog::Alter(ClientContext &context, AlterInfo &info) {
	Alter(GetCatalogTransaction(context), info);
}

void Catalog::DropEntry(ClientContext &context, DropInfo &info) {
	if (info.type == CatalogType::SCHEMA_ENTRY) {
		DropSchema(context, info);
		return;
	}
	CatalogEntryRetriever retriever(context);
	EntryLookupInfo lookup_info(info.type, info.name);
	auto lookup = LookupEntry(retriever, info.schema, lookup_info, info.if_not_found);
	if (!lookup.Found()) {
		return;
	}
	lookup.schema->DropEntry(context, info);
}

} // namespace vellum
