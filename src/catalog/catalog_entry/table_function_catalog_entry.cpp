#include "vellum/catalog/catalog_entry/table_function_catalog_entry.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/parser/parsed_data/alter_table_function_info.hpp"
#include "vellum/parser/parsed_data/create_table_function_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

TableFunctionCatalogEntry::TableFunctionCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema,
                                                     CreateTableFunctionInfo &info)
    : FunctionEntry(CatalogType::TABLE_FUNCTION_ENTRY, catalog, schema, info), functions(std::move(info.functions)) {
	for (auto &function : functions.functions) {
		function.catalog_name = catalog.GetAttached().name;
		function.schema_name = schema.name;
	}
}

TableFunctionCatalogEntry::~TableFunctionCatalogEntry() = default;

unique_ptr<CatalogEntry> TableFunctionCatalogEntry::AlterEntry(CatalogTransaction transaction, AlterInfo &info) {
	if (info.type != AlterType::ALTER_TABLE_FUNCTION) {
		throw InternalException("Attempting to alter TableFunctionCatalogEntry with unsupported alter type");
	}
	auto &function_info = info.Cast<AlterTableFunctionInfo>();
	if (function_info.alter_table_function_type != AlterTableFunctionType::ADD_FUNCTION_OVERLOADS) {
		throw InternalException(
		    "Attempting to alter TableFunctionCatalogEntry with unsupported alter table function type");
	}
	auto &add_overloads = function_info.Cast<AddTableFunctionOverloadInfo>();

	// Unlike scalar functions, an existing overload is an error and rejects
	// the whole batch.
	TableFunctionSet merged(functions.name);
	merged.functions = functions.functions;
	for (auto &overload : add_overloads.new_overloads.functions) {
		for (auto &existing : merged.functions) {
			if (existing.Equal(overload)) {
				throw BinderException(
				    "Failed to add new function overloads to function \"%s\": function already exists", name);
			}
		}
		merged.functions.push_back(overload);
	}
	CreateTableFunctionInfo new_info(std::move(merged));
	return make_uniq<TableFunctionCatalogEntry>(catalog, schema, new_info);
}

} // namespace vellum
