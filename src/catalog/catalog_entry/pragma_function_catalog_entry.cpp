#include "vellum/catalog/catalog_entry/pragma_function_catalog_entry.hpp"

#include "vellum/parser/parsed_data/create_pragma_function_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

PragmaFunctionCatalogEntry::PragmaFunctionCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema,
                                                       CreatePragmaFunctionInfo &info)
    : FunctionEntry(CatalogType::PRAGMA_FUNCTION_ENTRY, catalog, schema, info), functions(std::move(info.functions)) {}

PragmaFunctionCatalogEntry::~PragmaFunctionCatalogEntry() = default;

} // namespace vellum
