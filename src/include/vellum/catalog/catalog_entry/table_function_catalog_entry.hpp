#pragma once

#include "vellum/catalog/catalog_entry/function_entry.hpp"
#include "vellum/function/function_set.hpp"

namespace vellum {

struct CreateTableFunctionInfo;

//! A table function with all its overloads. New overloads arrive as an
//! alteration that yields a new version with the merged set.
class TableFunctionCatalogEntry : public FunctionEntry {
public:
	static constexpr const CatalogType Type = CatalogType::TABLE_FUNCTION_ENTRY;
	static constexpr const char *Name = "table function";

	//! Takes the info's set; every function gets the attached database's and
	//! the schema's names.
	TableFunctionCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateTableFunctionInfo &info);
	~TableFunctionCatalogEntry() override;

	TableFunctionSet functions;

public:
	//! Appends the overloads of an add-overloads alteration; BinderException
	//! when one of them already exists (nothing is added then).
	unique_ptr<CatalogEntry> AlterEntry(CatalogTransaction transaction, AlterInfo &info) override;
};

} // namespace vellum
