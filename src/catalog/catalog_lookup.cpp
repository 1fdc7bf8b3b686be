#include "vellum/catalog/catalog.hpp"

#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry_retriever.hpp"
#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_manager.hpp"

#include <algorithm>

// Name resolution: a name of up to three parts becomes a catalog entry
// through the search path. A miss travels as an error inside the lookup
// result and is thrown only by LookupEntry and GetEntry.

namespace vellum {

CatalogLookup::CatalogLookup(Catalog &catalog, std::string schema_p, const EntryLookupInfo &lookup)
    : catalog(catalog), schema(std::move(schema_p)), name(lookup.GetEntryName()), lookup_info(lookup, name) {}

CatalogLookup::CatalogLookup(const CatalogLookup &other)
    : catalog(other.catalog), schema(other.schema), name(other.name), lookup_info(other.lookup_info, name) {}

CatalogLookup::CatalogLookup(CatalogLookup &&other) noexcept
    : catalog(other.catalog), schema(std::move(other.schema)), name(std::move(other.name)),
      lookup_info(other.lookup_info, name) {}

// ---------------------------------------------------------------------------
// Catalogs
// ---------------------------------------------------------------------------

std::string GetDefaultCatalog(CatalogEntryRetriever &retriever) {
	auto &context = retriever.GetContext();
	return DatabaseManager::Get(context).GetDefaultDatabase(context);
}

optional_ptr<Catalog> Catalog::GetCatalogEntry(CatalogEntryRetriever &retriever, const std::string &catalog_name) {
	auto &context = retriever.GetContext();
	// The reserved names are compared exactly; other spellings of "temp" reach
	// the temporary database through the database manager.
	if (catalog_name == "temp") {
		auto &temporary = ClientData::Get(context).temporary_objects;
		return &temporary->GetCatalog();
	}
	if (catalog_name == "system") {
		return &GetSystemCatalog(context);
	}
	auto name = IsInvalidCatalog(catalog_name) ? GetDefaultCatalog(retriever) : catalog_name;
	auto database = DatabaseManager::Get(context).GetDatabase(context, name);
	if (!database) {
		return nullptr;
	}
	return &database->GetCatalog();
}

optional_ptr<Catalog> Catalog::GetCatalogEntry(ClientContext &context, const std::string &catalog_name) {
	CatalogEntryRetriever retriever(context);
	return GetCatalogEntry(retriever, catalog_name);
}

Catalog &Catalog::GetCatalog(CatalogEntryRetriever &retriever, const std::string &catalog_name) {
	auto catalog = GetCatalogEntry(retriever, catalog_name);
	if (!catalog) {
		throw BinderException("Catalog \"%s\" does not exist!", catalog_name);
	}
	return *catalog;
}

Catalog &Catalog::GetCatalog(ClientContext &context, const std::string &catalog_name) {
	CatalogEntryRetriever retriever(context);
	return GetCatalog(retriever, catalog_name);
}

vector<CatalogSearchEntry> GetCatalogEntries(CatalogEntryRetriever &retriever, const std::string &catalog,
                                             const std::string &schema) {
	auto &context = retriever.GetContext();
	auto &search_path = retriever.GetSearchPath();
	vector<CatalogSearchEntry> entries;
	if (IsInvalidCatalog(catalog) && IsInvalidSchema(schema)) {
		entries = search_path.Get();
	} else if (IsInvalidCatalog(catalog)) {
		for (auto &catalog_name : search_path.GetCatalogsForSchema(schema)) {
			entries.emplace_back(catalog_name, schema);
		}
		if (entries.empty()) {
			auto &default_entry = search_path.GetDefault();
			if (!IsInvalidCatalog(default_entry.catalog)) {
				entries.emplace_back(default_entry.catalog, schema);
			} else {
				entries.emplace_back(DatabaseManager::Get(context).GetDefaultDatabase(context), schema);
			}
		}
	} else if (IsInvalidSchema(schema)) {
		for (auto &schema_name : search_path.GetSchemasForCatalog(catalog)) {
			entries.emplace_back(catalog, schema_name);
		}
		if (entries.empty()) {
			auto catalog_entry = Catalog::GetCatalogEntry(context, catalog);
			entries.emplace_back(catalog, catalog_entry ? catalog_entry->GetDefaultSchema() : std::string("main"));
		}
	} else {
		entries.emplace_back(catalog, schema);
	}
	return entries;
}

// ---------------------------------------------------------------------------
// Schemas
// ---------------------------------------------------------------------------

SchemaCatalogEntry &Catalog::GetSchema(CatalogTransaction transaction, const EntryLookupInfo &schema_lookup) {
	return *LookupSchema(transaction, schema_lookup, OnEntryNotFound::THROW_EXCEPTION);
}

SchemaCatalogEntry &Catalog::GetSchema(ClientContext &context, const EntryLookupInfo &schema_lookup) {
	return GetSchema(GetCatalogTransaction(context), schema_lookup);
}

optional_ptr<SchemaCatalogEntry> Catalog::GetSchema(ClientContext &context, const EntryLookupInfo &schema_lookup,
                                                    OnEntryNotFound if_not_found) {
	return LookupSchema(GetCatalogTransaction(context), schema_lookup, if_not_found);
}

optional_ptr<SchemaCatalogEntry> Catalog::GetSchema(CatalogTransaction transaction, const std::string &schema_name,
                                                    OnEntryNotFound if_not_found) {
	EntryLookupInfo schema_lookup(CatalogType::SCHEMA_ENTRY, schema_name);
	return LookupSchema(transaction, schema_lookup, if_not_found);
}

optional_ptr<SchemaCatalogEntry> Catalog::GetSchema(ClientContext &context, const std::string &schema_name,
                                                    OnEntryNotFound if_not_found) {
	return GetSchema(GetCatalogTransaction(context), schema_name, if_not_found);
}

SchemaCatalogEntry &Catalog::GetSchema(CatalogTransaction transaction, const std::string &schema_name) {
	return *GetSchema(transaction, schema_name, OnEntryNotFound::THROW_EXCEPTION);
}

SchemaCatalogEntry &Catalog::GetSchema(ClientContext &context, const std::string &schema_name) {
	return GetSchema(GetCatalogTransaction(context), schema_name);
}

vector<reference<SchemaCatalogEntry>> Catalog::GetSchemas(ClientContext &context) {
	vector<reference<SchemaCatalogEntry>> schemas;
	ScanSchemas(context, [&](SchemaCatalogEntry &entry) { schemas.push_back(entry); });
	return schemas;
}

optional_ptr<SchemaCatalogEntry> Catalog::GetSchema(CatalogEntryRetriever &retriever, const std::string &catalog_name,
                                                    const EntryLookupInfo &schema_lookup,
                                                    OnEntryNotFound if_not_found) {
	auto &context = retriever.GetContext();
	auto entries = GetCatalogEntries(retriever, catalog_name, schema_lookup.GetEntryName());
	for (idx_t i = 0; i < entries.size(); i++) {
		// Only the last place may throw, with the catalog's own message.
		auto on_not_found = i + 1 == entries.size() ? if_not_found : OnEntryNotFound::RETURN_NULL;
		auto catalog = GetCatalogEntry(retriever, entries[i].catalog);
		if (!catalog) {
			continue;
		}
		auto result = catalog->GetSchema(context, schema_lookup, on_not_found);
		if (result) {
			return result;
		}
	}
	if (if_not_found == OnEntryNotFound::THROW_EXCEPTION) {
		throw CatalogException(schema_lookup.GetErrorContext(), "Catalog with name %s does not exist!", catalog_name);
	}
	return nullptr;
}

optional_ptr<SchemaCatalogEntry> Catalog::GetSchema(ClientContext &context, const std::string &catalog_name,
                                                    const EntryLookupInfo &schema_lookup,
                                                    OnEntryNotFound if_not_found) {
	CatalogEntryRetriever retriever(context);
	return GetSchema(retriever, catalog_name, schema_lookup, if_not_found);
}

optional_ptr<SchemaCatalogEntry> Catalog::GetSchema(ClientContext &context, const std::string &catalog_name,
                                                    const std::string &schema_name, OnEntryNotFound if_not_found) {
	EntryLookupInfo schema_lookup(CatalogType::SCHEMA_ENTRY, schema_name);
	return GetSchema(context, catalog_name, schema_lookup, if_not_found);
}

SchemaCatalogEntry &Catalog::GetSchema(ClientContext &context, const std::string &catalog_name,
                                       const std::string &schema_name) {
	return *GetSchema(context, catalog_name, schema_name, OnEntryNotFound::THROW_EXCEPTION);
}

SchemaCatalogEntry &Catalog::GetSchema(ClientContext &context, const std::string &catalog_name,
                                       const EntryLookupInfo &schema_lookup) {
	return *GetSchema(context, catalog_name, schema_lookup, OnEntryNotFound::THROW_EXCEPTION);
}

vector<reference<SchemaCatalogEntry>> Catalog::GetSchemas(CatalogEntryRetriever &retriever,
                                                          const std::string &catalog_name) {
	auto &context = retriever.GetContext();
	vector<reference<Catalog>> catalogs;
	if (IsInvalidCatalog(catalog_name)) {
		reference_set_t<Catalog> seen;
		for (auto &entry : retriever.GetSearchPath().Get()) {
			auto &catalog = GetCatalog(retriever, entry.catalog);
			if (seen.insert(catalog).second) {
				catalogs.push_back(catalog);
			}
		}
	} else {
		catalogs.push_back(GetCatalog(retriever, catalog_name));
	}
	vector<reference<SchemaCatalogEntry>> result;
	for (auto &catalog : catalogs) {
		auto schemas = catalog.get().GetSchemas(context);
		result.insert(result.end(), schemas.begin(), schemas.end());
	}
	return result;
}

vector<reference<SchemaCatalogEntry>> Catalog::GetSchemas(ClientContext &context, const std::string &catalog_name) {
	CatalogEntryRetriever retriever(context);
	return GetSchemas(retriever, catalog_name);
}

vector<reference<SchemaCatalogEntry>> Catalog::GetAllSchemas(ClientContext &context) {
	vector<reference<SchemaCatalogEntry>> result;
	auto databases = DatabaseManager::Get(context).GetDatabases(context);
	for (auto &database : databases) {
		auto schemas = database->GetCatalog().GetSchemas(context);
		result.insert(result.end(), schemas.begin(), schemas.end());
	}
	std::sort(result.begin(), result.end(),
	          [](const reference<SchemaCatalogEntry> &left_p, const reference<SchemaCatalogEntry> &right_p) {
		          auto &left = left_p.get();
		          auto &right = right_p.get();
		          auto &left_catalog = left.ParentCatalog().GetName();
		          auto &right_catalog = right.ParentCatalog().GetName();
		          if (left_catalog != right_catalog) {
			          return left_catalog < right_catalog;
		          }
		          return left.name < right.name;
	          });
	return result;
}

vector<reference<CatalogEntry>> Catalog::GetAllEntries(ClientContext &context, CatalogType catalog_type) {
	vector<reference<CatalogEntry>> result;
	for (auto &schema : GetAllSchemas(context)) {
		schema.get().Scan(context, catalog_type, [&](CatalogEntry &entry) { result.push_back(entry); });
	}
	return result;
}

// ---------------------------------------------------------------------------
// Entries
// ---------------------------------------------------------------------------

namespace {

CatalogEntryLookup LookupWithError(const Exception &error) {
	CatalogEntryLookup result;
	result.error = ErrorData(error);
	return result;
}

//! The error of a lookup that found nothing anywhere.
CatalogEntryLookup MissingEntryResult(CatalogEntryRetriever &retriever, const EntryLookupInfo &lookup_info,
                                      const schema_set_t &schemas) {
	auto &context = retriever.GetContext();
	if (!Catalog::GetCatalogEntry(context, GetDefaultCatalog(retriever))) {
		// Without the default database, suggestions would search nothing useful.
		return LookupWithError(CatalogException("%s with name %s does not exist!",
		                                        CatalogTypeToString(lookup_info.GetCatalogType()),
		                                        lookup_info.GetEntryName()));
	}
	return LookupWithError(Catalog::CreateMissingEntryException(retriever, lookup_info, schemas));
}

//! ": 'catalog.schema.name'" of a found entry, empty without its schema.
std::string FullEntryName(const CatalogEntryLookup &lookup) {
	if (!lookup.schema) {
		return std::string();
	}
	return StringUtil::Format(": '%s.%s.%s'", lookup.schema->ParentCatalog().GetName(), lookup.schema->name,
	                          lookup.entry->name);
}

} // namespace

CatalogEntryLookup Catalog::TryLookupEntryInternal(CatalogTransaction transaction, const std::string &schema_name,
                                                   const EntryLookupInfo &lookup_info) {
	if (lookup_info.GetAtClause() && !SupportsTimeTravel()) {
		return LookupWithError(BinderException("Catalog type does not support time travel"));
	}
	auto schema_lookup = EntryLookupInfo::SchemaLookup(lookup_info, schema_name);
	auto schema = LookupSchema(transaction, schema_lookup, OnEntryNotFound::RETURN_NULL);
	if (!schema) {
		return CatalogEntryLookup();
	}
	CatalogEntryLookup result;
	result.schema = schema;
	result.entry = schema->LookupEntry(transaction, lookup_info);
	return result;
}

CatalogEntryLookup Catalog::TryLookupEntry(CatalogEntryRetriever &retriever, const std::string &schema,
                                           const EntryLookupInfo &lookup_info, OnEntryNotFound if_not_found) {
	auto &context = retriever.GetContext();
	schema_set_t schemas;
	vector<std::string> schema_names;
	if (IsInvalidSchema(schema)) {
		for (auto &entry : GetCatalogEntries(retriever, GetName(), std::string())) {
			schema_names.push_back(entry.schema);
		}
	} else {
		schema_names.push_back(schema);
	}
	for (auto &schema_name : schema_names) {
		auto attempt = TryLookupEntryInternal(GetCatalogTransaction(context), schema_name, lookup_info);
		if (attempt.Found()) {
			return attempt;
		}
		if (attempt.schema) {
			schemas.insert(*attempt.schema);
		}
	}
	if (if_not_found == OnEntryNotFound::RETURN_NULL) {
		return CatalogEntryLookup();
	}
	return MissingEntryResult(retriever, lookup_info, schemas);
}

CatalogEntryLookup Catalog::LookupEntry(CatalogEntryRetriever &retriever, const std::string &schema,
                                        const EntryLookupInfo &lookup_info, OnEntryNotFound if_not_found) {
	auto result = TryLookupEntry(retriever, schema, lookup_info, if_not_found);
	if (result.error.HasError()) {
		result.error.Throw();
	}
	return result;
}

CatalogEntryLookup Catalog::TryLookupEntry(CatalogEntryRetriever &retriever, const std::string &catalog,
                                           const std::string &schema, const EntryLookupInfo &lookup_info,
                                           OnEntryNotFound if_not_found) {
	auto entries = GetCatalogEntries(retriever, catalog, schema);
	vector<CatalogLookup> lookups;
	vector<CatalogLookup> lower_priority_lookups;
	for (auto &entry : entries) {
		optional_ptr<Catalog> catalog_entry;
		if (if_not_found == OnEntryNotFound::RETURN_NULL) {
			catalog_entry = GetCatalogEntry(retriever, entry.catalog);
			if (!catalog_entry) {
				return CatalogEntryLookup();
			}
		} else {
			catalog_entry = &GetCatalog(retriever, entry.catalog);
		}
		switch (catalog_entry->CatalogTypeLookupRule(lookup_info.GetCatalogType())) {
		case CatalogLookupBehavior::STANDARD:
			lookups.emplace_back(*catalog_entry, entry.schema, lookup_info);
			break;
		case CatalogLookupBehavior::LOWER_PRIORITY:
			lower_priority_lookups.emplace_back(*catalog_entry, entry.schema, lookup_info);
			break;
		case CatalogLookupBehavior::NEVER_LOOKUP:
			break;
		}
	}
	for (auto &lookup : lower_priority_lookups) {
		lookups.push_back(lookup);
	}
	bool allow_default_table = IsInvalidCatalog(catalog) && IsInvalidSchema(schema);
	return TryLookupEntry(retriever, lookups, lookup_info, if_not_found, allow_default_table);
}

CatalogEntryLookup Catalog::TryLookupEntry(CatalogEntryRetriever &retriever, const vector<CatalogLookup> &lookups,
                                           const EntryLookupInfo &lookup_info, OnEntryNotFound if_not_found,
                                           bool allow_default_table) {
	auto &context = retriever.GetContext();
	schema_set_t schemas;
	ErrorData error;
	bool all_attempts_failed = true;
	CatalogEntryLookup result;
	for (auto &lookup : lookups) {
		auto transaction = lookup.catalog.GetCatalogTransaction(context);
		auto attempt = lookup.catalog.TryLookupEntryInternal(transaction, lookup.schema, lookup.lookup_info);
		if (attempt.Found()) {
			result = attempt;
			break;
		}
		if (attempt.schema) {
			schemas.insert(*attempt.schema);
		}
		if (attempt.error.HasError()) {
			error = attempt.error;
		} else {
			all_attempts_failed = false;
		}
	}

	if (lookup_info.GetCatalogType() == CatalogType::TABLE_ENTRY && allow_default_table) {
		if (result.Found()) {
			auto default_table = TryLookupDefaultTable(retriever, lookup_info, true);
			if (default_table.Found()) {
				auto &name = lookup_info.GetEntryName();
				auto type = CatalogTypeToString(result.entry->type);
				throw CatalogException(
				    "Ambiguity detected for '%s': this could either refer to the '%s' '%s', or the attached catalog "
				    "'%s' which has a default table. To avoid this error, either detach the catalog and reattach "
				    "under a different name, or use a fully qualified name for the '%s'%s or for the Catalog Default "
				    "Table%s.",
				    name, type, name, name, type, FullEntryName(result), FullEntryName(default_table));
			}
		} else {
			result = TryLookupDefaultTable(retriever, lookup_info, false);
			if (result.error.HasError()) {
				error = result.error;
			}
		}
	}

	if (result.Found()) {
		return result;
	}
	if (error.HasError() && all_attempts_failed) {
		error.Throw();
	}
	if (if_not_found == OnEntryNotFound::RETURN_NULL) {
		return CatalogEntryLookup();
	}
	return MissingEntryResult(retriever, lookup_info, schemas);
}

CatalogEntryLookup Catalog::TryLookupDefaultTable(CatalogEntryRetriever &retriever, const EntryLookupInfo &lookup_info,
                                                  bool allow_ignore_at_clause) {
	auto catalog = GetCatalogEntry(retriever, lookup_info.GetEntryName());
	if (!catalog || !catalog->HasDefaultTable()) {
		return CatalogEntryLookup();
	}
	optional_ptr<BoundAtClause> at_clause;
	if (catalog->SupportsTimeTravel() || !allow_ignore_at_clause) {
		at_clause = lookup_info.GetAtClause();
	}
	EntryLookupInfo table_lookup(CatalogType::TABLE_ENTRY, catalog->GetDefaultTable(), at_clause, QueryErrorContext());
	return catalog->TryLookupEntryInternal(catalog->GetCatalogTransaction(retriever.GetContext()),
	                                       catalog->GetDefaultTableSchema(), table_lookup);
}

optional_ptr<CatalogEntry> Catalog::GetEntry(CatalogEntryRetriever &retriever, const std::string &schema,
                                             const EntryLookupInfo &lookup_info, OnEntryNotFound if_not_found) {
	auto result = TryLookupEntry(retriever, schema, lookup_info, if_not_found);
	if (!result.Found()) {
		auto &db = DatabaseInstance::GetDatabase(retriever.GetContext());
		if (AutoLoadExtensionByCatalogEntry(db, lookup_info.GetCatalogType(), lookup_info.GetEntryName())) {
			result = TryLookupEntry(retriever, schema, lookup_info, if_not_found);
		}
	}
	if (result.error.HasError()) {
		result.error.Throw();
	}
	return result.entry;
}

optional_ptr<CatalogEntry> Catalog::GetEntry(CatalogEntryRetriever &retriever, const std::string &catalog,
                                             const std::string &schema, const EntryLookupInfo &lookup_info,
                                             OnEntryNotFound if_not_found) {
	auto result = TryLookupEntry(retriever, catalog, schema, lookup_info, if_not_found);
	if (!result.Found()) {
		auto &db = DatabaseInstance::GetDatabase(retriever.GetContext());
		if (AutoLoadExtensionByCatalogEntry(db, lookup_info.GetCatalogType(), lookup_info.GetEntryName())) {
			result = TryLookupEntry(retriever, catalog, schema, lookup_info, if_not_found);
		}
	}
	if (result.error.HasError()) {
		result.error.Throw();
	}
	return result.entry;
}

optional_ptr<CatalogEntry> Catalog::GetEntry(ClientContext &context, const std::string &schema,
                                             const EntryLookupInfo &lookup_info, OnEntryNotFound if_not_found) {
	CatalogEntryRetriever retriever(context);
	return GetEntry(retriever, schema, lookup_info, if_not_found);
}

optional_ptr<CatalogEntry> Catalog::GetEntry(ClientContext &context, CatalogType catalog_type,
                                             const std::string &schema, const std::string &name,
                                             OnEntryNotFound if_not_found) {
	EntryLookupInfo lookup_info(catalog_type, name);
	return GetEntry(context, schema, lookup_info, if_not_found);
}

optional_ptr<CatalogEntry> Catalog::GetEntry(ClientContext &context, const std::string &catalog,
                                             const std::string &schema, const EntryLookupInfo &lookup_info,
                                             OnEntryNotFound if_not_found) {
	CatalogEntryRetriever retriever(context);
	return GetEntry(retriever, catalog, schema, lookup_info, if_not_found);
}

CatalogEntry &Catalog::GetEntry(ClientContext &context, const std::string &schema, const EntryLookupInfo &lookup_info) {
	return *GetEntry(context, schema, lookup_info, OnEntryNotFound::THROW_EXCEPTION);
}

CatalogEntry &Catalog::GetEntry(ClientContext &context, CatalogType catalog_type, const std::string &schema,
                                const std::string &name) {
	return *GetEntry(context, catalog_type, schema, name, OnEntryNotFound::THROW_EXCEPTION);
}

CatalogEntry &Catalog::GetEntry(ClientContext &context, const std::string &catalog, const std::string &schema,
                                const EntryLookupInfo &lookup_info) {
	return *GetEntry(context, catalog, schema, lookup_info, OnEntryNotFound::THROW_EXCEPTION);
}

CatalogEntry &Catalog::GetEntry(ClientContext &context, CatalogType catalog_type, const std::string &catalog,
                                const std::string &schema, const std::string &name) {
	EntryLookupInfo lookup_info(catalog_type, name);
	return GetEntry(context, catalog, schema, lookup_info);
}

} // namespace vellum
