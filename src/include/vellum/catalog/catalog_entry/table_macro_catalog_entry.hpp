#pragma once

#include "vellum/catalog/catalog_entry/macro_catalog_entry.hpp"

namespace vellum {

//! A macro whose body is a query.
class TableMacroCatalogEntry : public MacroCatalogEntry {
public:
	static constexpr const CatalogType Type = CatalogType::TABLE_MACRO_ENTRY;
	static constexpr const char *Name = "table macro function";

	TableMacroCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateMacroInfo &info);

public:
	unique_ptr<CatalogEntry> Copy(ClientContext &context) const override;
};

} // namespace vellum
