#include "vellum/catalog/catalog_entry_retriever.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/database_manager.hpp"

namespace vellum {

CatalogEntryRetriever::CatalogEntryRetriever(ClientContext &context) : context(context) {}

CatalogEntryRetriever::~CatalogEntryRetriever() = default;

void CatalogEntryRetriever::Inherit(const CatalogEntryRetriever &parent) {
	callback = parent.callback;
	if (this != &parent) {
		search_path = parent.search_path;
	}
	at_clause = parent.at_clause;
}

CatalogSearchPath &CatalogEntryRetriever::GetSearchPath() const {
	if (search_path) {
		return *search_path;
	}
	auto &client_path = ClientData::Get(context).catalog_search_path;
	if (!client_path) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	return *client_path;
}

void CatalogEntryRetriever::SetSearchPath(vector<CatalogSearchEntry> entries) {
	vector<CatalogSearchEntry> new_path;
	for (auto &entry : entries) {
		if (IsInvalidCatalog(entry.catalog) || entry.catalog == "system" || entry.catalog == "temp") {
			continue;
		}
		new_path.push_back(std::move(entry));
	}
	if (new_path.empty()) {
		return;
	}
	// The client's own entries follow, so that names the stored object does
	// not qualify still resolve as the client would resolve them.
	auto &client_search_path = *ClientData::Get(context).catalog_search_path;
	for (auto &path : client_search_path.GetSetPaths()) {
		if (IsInvalidCatalog(path.catalog)) {
			new_path.emplace_back(DatabaseManager::Get(context).GetDefaultDatabase(context), path.schema);
		} else {
			new_path.push_back(path);
		}
	}
	search_path = make_shared_ptr<CatalogSearchPath>(context, std::move(new_path));
}

void CatalogEntryRetriever::SetAtClause(optional_ptr<BoundAtClause> at_clause_p) {
	at_clause = at_clause_p;
}

void CatalogEntryRetriever::SetCallback(catalog_entry_callback_t callback_p) {
	callback = std::move(callback_p);
}

optional_ptr<CatalogEntry> CatalogEntryRetriever::ReturnAndCallback(optional_ptr<CatalogEntry> result) {
	if (result && callback) {
		callback(*result);
	}
	return result;
}

optional_ptr<CatalogEntry> CatalogEntryRetriever::GetEntry(const std::string &catalog, const std::string &schema,
                                                           const EntryLookupInfo &lookup_info,
                                                           OnEntryNotFound on_entry_not_found) {
	return ReturnAndCallback(Catalog::GetEntry(*this, catalog, schema, lookup_info, on_entry_not_found));
}

optional_ptr<CatalogEntry> CatalogEntryRetriever::GetEntry(Catalog &catalog, const std::string &schema,
                                                           const EntryLookupInfo &lookup_info,
                                                           OnEntryNotFound on_entry_not_found) {
	return ReturnAndCallback(catalog.GetEntry(*this, schema, lookup_info, on_entry_not_found));
}

optional_ptr<SchemaCatalogEntry> CatalogEntryRetriever::GetSchema(const std::string &catalog,
                                                                  const EntryLookupInfo &schema_lookup,
                                                                  OnEntryNotFound on_entry_not_found) {
	EntryLookupInfo lookup_with_at_clause(schema_lookup, at_clause);
	auto result = Catalog::GetSchema(*this, catalog, lookup_with_at_clause, on_entry_not_found);
	if (result && callback) {
		callback(*result);
	}
	return result;
}

} // namespace vellum
