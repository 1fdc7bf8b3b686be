#include "vellum/catalog/catalog_entry/aggregate_function_catalog_entry.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/parser/parsed_data/create_aggregate_function_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

AggregateFunctionCatalogEntry::AggregateFunctionCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema,
                                                             CreateAggregateFunctionInfo &info)
    : FunctionEntry(CatalogType::AGGREGATE_FUNCTION_ENTRY, catalog, schema, info), functions(info.functions) {
	for (auto &function : functions.functions) {
		function.catalog_name = catalog.GetAttached().name;
		function.schema_name = schema.name;
	}
}

AggregateFunctionCatalogEntry::~AggregateFunctionCatalogEntry() = default;

} // namespace vellum
