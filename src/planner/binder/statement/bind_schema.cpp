// Where a new catalog entry goes: the catalog and schema of its record, completed from the
// client's search path under the rules of the temporary catalog. CREATE of every kind, and the
// statements that name schemas the same way, resolve through here.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry_retriever.hpp"
#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/parser/parsed_data/create_info.hpp"
#include "vellum/planner/binder.hpp"

namespace vellum {

namespace {

// compared exactly: a catalog spelled Temp is another catalog
const char *const TEMPORARY_CATALOG = "temp";

} // namespace

void Binder::BindSchemaOrCatalog(ClientContext &context, std::string &catalog, std::string &schema) {
	CatalogEntryRetriever retriever(context);
	BindSchemaOrCatalog(retriever, catalog, schema);
}

void Binder::SearchSchema(CreateInfo &info) {
	BindSchemaOrCatalog(context, info.catalog, info.schema);
	if (IsInvalidCatalog(info.catalog) && info.temporary) {
		info.catalog = TEMPORARY_CATALOG;
	}
	auto &search_path = *ClientData::Get(context).catalog_search_path;
	if (IsInvalidCatalog(info.catalog) && IsInvalidSchema(info.schema)) {
		auto &default_entry = search_path.GetDefault();
		info.catalog = default_entry.catalog;
		info.schema = default_entry.schema;
	} else if (IsInvalidSchema(info.schema)) {
		info.schema = search_path.GetDefaultSchema(context, info.catalog);
	} else if (IsInvalidCatalog(info.catalog)) {
		info.catalog = search_path.GetDefaultCatalog(info.schema);
	}
	if (IsInvalidCatalog(info.catalog)) {
		info.catalog = DatabaseManager::GetDefaultDatabase(context);
	}
	if (!info.temporary) {
		if (info.catalog == TEMPORARY_CATALOG) {
			throw ParserException("Only TEMPORARY table names can use the \"%s\" catalog", TEMPORARY_CATALOG);
		}
	} else if (info.catalog != TEMPORARY_CATALOG) {
		throw ParserException("TEMPORARY table names can *only* use the \"%s\" catalog", TEMPORARY_CATALOG);
	}
}

SchemaCatalogEntry &Binder::BindSchema(CreateInfo &info) {
	SearchSchema(info);
	auto &schema = Catalog::GetSchema(context, info.catalog, info.schema);
	// the schema's own spelling becomes the record's
	info.schema = schema.name;
	if (!info.temporary) {
		GetStatementProperties().RegisterDBModify(schema.ParentCatalog(), context);
	}
	return schema;
}

SchemaCatalogEntry &Binder::BindCreateSchema(CreateInfo &info) {
	auto &schema = BindSchema(info);
	if (schema.ParentCatalog().IsSystemCatalog()) {
		throw BinderException("Cannot create entry in system catalog");
	}
	return schema;
}

std::string Binder::BindCatalog(const std::string &catalog) {
	auto database = DatabaseManager::Get(context).GetDatabase(context, catalog);
	if (database) {
		return database->name;
	}
	return DatabaseManager::GetDefaultDatabase(context);
}

} // namespace vellum
