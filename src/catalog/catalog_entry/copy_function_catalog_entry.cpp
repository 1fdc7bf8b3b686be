#include "vellum/catalog/catalog_entry/copy_function_catalog_entry.hpp"

#include "vellum/parser/parsed_data/create_copy_function_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

CopyFunctionCatalogEntry::CopyFunctionCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema,
                                                   CreateCopyFunctionInfo &info)
    : StandardEntry(CatalogType::COPY_FUNCTION_ENTRY, schema, catalog, info.name), function(info.function) {}

CopyFunctionCatalogEntry::~CopyFunctionCatalogEntry() = default;

} // namespace vellum
