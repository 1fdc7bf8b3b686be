#include "vellum/catalog/catalog_entry/function_entry.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

FunctionEntry::FunctionEntry(CatalogType type, Catalog &catalog, SchemaCatalogEntry &schema, CreateFunctionInfo &info)
    : StandardEntry(type, schema, catalog, info.name) {
	descriptions = std::move(info.descriptions);
	alias_of = std::move(info.alias_of);
	dependencies = info.dependencies;
	internal = info.internal;
}

FunctionEntry::~FunctionEntry() = default;

} // namespace vellum
