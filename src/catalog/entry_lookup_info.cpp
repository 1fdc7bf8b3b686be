#include "vellum/catalog/entry_lookup_info.hpp"

namespace vellum {

EntryLookupInfo::EntryLookupInfo(CatalogType catalog_type, const std::string &name, QueryErrorContext error_context)
    : catalog_type(catalog_type), name(name), error_context(error_context) {}

EntryLookupInfo::EntryLookupInfo(CatalogType catalog_type, const std::string &name,
                                 optional_ptr<BoundAtClause> at_clause, QueryErrorContext error_context)
    : catalog_type(catalog_type), name(name), at_clause(at_clause), error_context(error_context) {}

EntryLookupInfo::EntryLookupInfo(const EntryLookupInfo &parent, const std::string &name)
    : EntryLookupInfo(parent.catalog_type, name, parent.at_clause, parent.error_context) {}

EntryLookupInfo::EntryLookupInfo(const EntryLookupInfo &parent, optional_ptr<BoundAtClause> at_clause)
    : EntryLookupInfo(parent.catalog_type, parent.name, parent.at_clause ? parent.at_clause : at_clause,
                      parent.error_context) {}

EntryLookupInfo EntryLookupInfo::SchemaLookup(const EntryLookupInfo &parent, const std::string &schema_name) {
	return EntryLookupInfo(CatalogType::SCHEMA_ENTRY, schema_name, parent.at_clause, parent.error_context);
}

} // namespace vellum
