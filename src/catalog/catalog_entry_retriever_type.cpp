#include "vellum/catalog/catalog_entry_retriever.hpp"

#include "vellum/catalog/catalog_entry/type_catalog_entry.hpp"
#include "vellum/common/types.hpp"

namespace vellum {

LogicalType CatalogEntryRetriever::GetType(const std::string &catalog, const std::string &schema,
                                           const std::string &name, OnEntryNotFound on_entry_not_found) {
	EntryLookupInfo lookup_info(CatalogType::TYPE_ENTRY, name);
	auto result = GetEntry(catalog, schema, lookup_info, on_entry_not_found);
	if (!result) {
		return LogicalType::INVALID;
	}
	return result->Cast<TypeCatalogEntry>().user_type;
}

LogicalType CatalogEntryRetriever::GetType(Catalog &catalog, const std::string &schema, const std::string &name,
                                           OnEntryNotFound on_entry_not_found) {
	EntryLookupInfo lookup_info(CatalogType::TYPE_ENTRY, name);
	auto result = GetEntry(catalog, schema, lookup_info, on_entry_not_found);
	if (!result) {
		return LogicalType::INVALID;
	}
	return result->Cast<TypeCatalogEntry>().user_type;
}

} // namespace vellum
