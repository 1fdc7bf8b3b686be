#include "vellum/catalog/catalog.hpp"

#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry_retriever.hpp"
#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database_manager.hpp"

#include <set>

// The error of a name that was not found, with "Did you mean" suggestions
// drawn from the schemas the lookup searched and from all attached databases.
//
// Which extension provides a missing name is not known yet (the extension
// tables and autoloading arrive with extension management): no extension hint
// is given and nothing is autoloaded.

namespace vellum {

namespace {

//! How little of (catalog, schema) must be written for the search path to
//! reach that schema.
void FindMinimalQualification(CatalogEntryRetriever &retriever, const std::string &catalog_name,
                              const std::string &schema_name, bool &qualify_database, bool &qualify_schema) {
	for (auto &entry : GetCatalogEntries(retriever, std::string(), schema_name)) {
		if (entry.catalog == catalog_name && entry.schema == schema_name) {
			qualify_database = false;
			qualify_schema = true;
			return;
		}
	}
	for (auto &entry : GetCatalogEntries(retriever, catalog_name, std::string())) {
		if (entry.catalog == catalog_name && entry.schema == schema_name) {
			qualify_database = true;
			qualify_schema = false;
			return;
		}
	}
	qualify_database = true;
	qualify_schema = true;
}

//! "a", "a or b", "a, b, or c".
std::string JoinSuggestions(const std::set<std::string> &suggestions) {
	vector<std::string> list(suggestions.begin(), suggestions.end());
	if (list.size() <= 2) {
		return StringUtil::Join(list, " or ");
	}
	auto last = list.back();
	list.pop_back();
	return StringUtil::Join(list, ", ") + ", or " + last;
}

} // namespace

vector<SimilarCatalogEntry> Catalog::SimilarEntriesInSchemas(ClientContext &context, const EntryLookupInfo &lookup_info,
                                                             const schema_set_t &schemas) {
	vector<SimilarCatalogEntry> result;
	for (auto &schema_ref : schemas) {
		auto &schema = schema_ref.get();
		auto transaction = schema.ParentCatalog().GetCatalogTransaction(context);
		auto candidate = schema.GetSimilarEntry(transaction, lookup_info);
		if (!candidate.Found()) {
			continue;
		}
		if (!result.empty()) {
			if (candidate.score < result[0].score) {
				continue;
			}
			if (candidate.score > result[0].score) {
				result.clear();
			}
		}
		candidate.schema = &schema;
		result.push_back(std::move(candidate));
	}
	return result;
}

CatalogException Catalog::CreateMissingEntryException(CatalogEntryRetriever &retriever,
                                                      const EntryLookupInfo &lookup_info, const schema_set_t &schemas) {
	auto &context = retriever.GetContext();
	auto seen = SimilarEntriesInSchemas(context, lookup_info, schemas);

	auto max_schemas = DBConfig::GetSettingInternal(context, "catalog_error_max_schemas", "100")
	                       .DefaultCastAs(LogicalType::UBIGINT)
	                       .GetValue<uint64_t>();
	schema_set_t all_schemas;
	// The limit doubles as the marker of "no limit" in optional_idx; the
	// largest value therefore means no limit at all.
	auto database_limit = max_schemas == DConstants::INVALID_INDEX ? optional_idx() : optional_idx(max_schemas);
	for (auto &database : DatabaseManager::Get(context).GetDatabases(context, database_limit)) {
		if (all_schemas.size() >= max_schemas) {
			break;
		}
		for (auto &schema : database->GetCatalog().GetSchemas(context)) {
			if (all_schemas.size() >= max_schemas) {
				break;
			}
			all_schemas.insert(schema);
		}
	}

	auto unseen = SimilarEntriesInSchemas(context, lookup_info, all_schemas);
	double best_seen = seen.empty() ? 0.0 : seen[0].score;
	std::set<std::string> suggestions;
	if (!unseen.empty() && (unseen[0].score == 1.0 || unseen[0].score - 0.2 > best_seen)) {
		for (auto &candidate : unseen) {
			bool qualify_database;
			bool qualify_schema;
			FindMinimalQualification(retriever, candidate.schema->ParentCatalog().GetName(), candidate.schema->name,
			                         qualify_database, qualify_schema);
			suggestions.insert(candidate.GetQualifiedName(qualify_database, qualify_schema));
		}
	} else {
		for (auto &candidate : seen) {
			suggestions.insert(candidate.name);
		}
	}
	return CatalogException::MissingEntry(lookup_info, JoinSuggestions(suggestions));
}

bool Catalog::AutoLoadExtensionByCatalogEntry(DatabaseInstance &db, CatalogType type, const std::string &entry_name) {
	return false;
}

} // namespace vellum
