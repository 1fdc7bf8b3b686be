#include "vellum/catalog/catalog_entry/collate_catalog_entry.hpp"

#include "vellum/parser/parsed_data/create_collation_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

CollateCatalogEntry::CollateCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateCollationInfo &info)
    : StandardEntry(CatalogType::COLLATION_ENTRY, schema, catalog, info.name), function(info.function),
      combinable(info.combinable), not_required_for_equality(info.not_required_for_equality) {}

CollateCatalogEntry::~CollateCatalogEntry() = default;

} // namespace vellum
