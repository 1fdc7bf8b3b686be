#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry_retriever.hpp"
#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/planner/binder.hpp"

namespace vellum {

void Binder::BindSchemaOrCatalog(CatalogEntryRetriever &retriever, std::string &catalog, std::string &schema) {
	if (!catalog.empty() || schema.empty()) {
		return;
	}
	auto &context = retriever.GetContext();
	auto &database_manager = DatabaseManager::Get(context);
	if (!database_manager.GetDatabase(context, schema)) {
		return;
	}
	auto candidates = retriever.GetSearchPath().GetCatalogsForSchema(schema);
	if (candidates.empty()) {
		candidates.push_back(database_manager.GetDefaultDatabase(context));
	}
	for (auto &candidate : candidates) {
		auto candidate_catalog = Catalog::GetCatalogEntry(retriever, candidate);
		if (candidate_catalog && candidate_catalog->CheckAmbiguousCatalogOrSchema(context, schema)) {
			throw BinderException(
			    "Ambiguous reference to catalog or schema \"%s\" - use a fully qualified path like \"%s.%s\"", schema,
			    candidate, schema);
		}
	}
	catalog = schema;
	schema = std::string();
}

void Binder::BindSchemaOrCatalog(ClientContext &context, std::string &catalog, std::string &schema) {
	CatalogEntryRetriever retriever(context);
	BindSchemaOrCatalog(retriever, catalog, schema);
}

void Binder::BindSchemaOrCatalog(std::string &catalog, std::string &schema) {
	BindSchemaOrCatalog(context, catalog, schema);
}

} // namespace vellum
