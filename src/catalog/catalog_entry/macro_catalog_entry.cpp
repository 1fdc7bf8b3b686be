#include "vellum/catalog/catalog_entry/macro_catalog_entry.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/scalar_macro_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_macro_catalog_entry.hpp"
#include "vellum/parser/parsed_data/create_macro_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

namespace {

//! The kind of the first definition decides the kind of the entry.
CatalogType MacroEntryType(CreateMacroInfo &info) {
	return info.macros[0]->type == MacroType::SCALAR_MACRO ? CatalogType::MACRO_ENTRY : CatalogType::TABLE_MACRO_ENTRY;
}

} // namespace

MacroCatalogEntry::MacroCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateMacroInfo &info)
    : FunctionEntry(MacroEntryType(info), catalog, schema, info), macros(std::move(info.macros)) {
	temporary = info.temporary;
	internal = info.internal;
	dependencies = info.dependencies;
	comment = info.comment;
	tags = info.tags;
}

MacroCatalogEntry::~MacroCatalogEntry() = default;

unique_ptr<CreateInfo> MacroCatalogEntry::GetInfo() const {
	auto result = make_uniq<CreateMacroInfo>(type);
	result->catalog = catalog.GetName();
	result->schema = schema.name;
	result->name = name;
	for (auto &macro : macros) {
		result->macros.push_back(macro->Copy());
	}
	result->dependencies = dependencies;
	result->comment = comment;
	result->tags = tags;
	return std::move(result);
}

std::string MacroCatalogEntry::ToSQL() const {
	return GetInfo()->ToString();
}

ScalarMacroCatalogEntry::ScalarMacroCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateMacroInfo &info)
    : MacroCatalogEntry(catalog, schema, info) {}

unique_ptr<CatalogEntry> ScalarMacroCatalogEntry::Copy(ClientContext &context) const {
	auto create_info = GetInfo();
	return make_uniq<ScalarMacroCatalogEntry>(catalog, schema, create_info->Cast<CreateMacroInfo>());
}

TableMacroCatalogEntry::TableMacroCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateMacroInfo &info)
    : MacroCatalogEntry(catalog, schema, info) {}

unique_ptr<CatalogEntry> TableMacroCatalogEntry::Copy(ClientContext &context) const {
	auto create_info = GetInfo();
	return make_uniq<TableMacroCatalogEntry>(catalog, schema, create_info->Cast<CreateMacroInfo>());
}

} // namespace vellum
