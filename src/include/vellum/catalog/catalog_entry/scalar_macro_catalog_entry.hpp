#pragma once

#include "vellum/catalog/catalog_entry/macro_catalog_entry.hpp"

namespace vellum {

//! A macro whose body is an expression.
class ScalarMacroCatalogEntry : public MacroCatalogEntry {
public:
	static constexpr const CatalogType Type = CatalogType::MACRO_ENTRY;
	static constexpr const char *Name = "macro function";

	ScalarMacroCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateMacroInfo &info);

public:
	unique_ptr<CatalogEntry> Copy(ClientContext &context) const override;
};

} // namespace vellum
