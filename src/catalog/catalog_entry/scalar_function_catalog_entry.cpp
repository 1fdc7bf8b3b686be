#include "vellum/catalog/catalog_entry/scalar_function_catalog_entry.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/parser/parsed_data/alter_scalar_function_info.hpp"
#include "vellum/parser/parsed_data/create_scalar_function_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

ScalarFunctionCatalogEntry::ScalarFunctionCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema,
                                                       CreateScalarFunctionInfo &info)
    : FunctionEntry(CatalogType::SCALAR_FUNCTION_ENTRY, catalog, schema, info), functions(info.functions) {
	for (auto &function : functions.functions) {
		function.catalog_name = catalog.GetAttached().name;
		function.schema_name = schema.name;
	}
}

ScalarFunctionCatalogEntry::~ScalarFunctionCatalogEntry() = default;

unique_ptr<CatalogEntry> ScalarFunctionCatalogEntry::AlterEntry(CatalogTransaction transaction, AlterInfo &info) {
	if (info.type != AlterType::ALTER_SCALAR_FUNCTION) {
		throw InternalException("Attempting to alter ScalarFunctionCatalogEntry with unsupported alter type");
	}
	auto &function_info = info.Cast<AlterScalarFunctionInfo>();
	if (function_info.alter_scalar_function_type != AlterScalarFunctionType::ADD_FUNCTION_OVERLOADS) {
		throw InternalException(
		    "Attempting to alter ScalarFunctionCatalogEntry with unsupported alter scalar function type");
	}
	auto &add_overloads = function_info.Cast<AddScalarFunctionOverloadInfo>();
	auto &new_overloads = *add_overloads.new_overloads;

	// An overload with the same signature replaces the one it matches, also
	// one added earlier in this batch; the others are appended.
	ScalarFunctionSet merged(functions.name);
	merged.functions = functions.functions;
	for (auto &overload : new_overloads.functions.functions) {
		bool replaced = false;
		for (auto &existing : merged.functions) {
			if (existing.Equal(overload)) {
				existing = overload;
				replaced = true;
				break;
			}
		}
		if (!replaced) {
			merged.functions.push_back(overload);
		}
	}
	CreateScalarFunctionInfo new_info(std::move(merged));
	new_info.internal = internal;
	new_info.descriptions = descriptions;
	for (auto &description : new_overloads.descriptions) {
		new_info.descriptions.push_back(description);
	}
	return make_uniq<ScalarFunctionCatalogEntry>(catalog, schema, new_info);
}

} // namespace vellum
