#pragma once

#include "vellum/catalog/catalog_entry/function_entry.hpp"
#include "vellum/function/function_set.hpp"

namespace vellum {

struct CreateScalarFunctionInfo;

//! A scalar function with all its overloads. New overloads arrive as an
//! alteration that yields a new version with the merged set.
class ScalarFunctionCatalogEntry : public FunctionEntry {
public:
	static constexpr const CatalogType Type = CatalogType::SCALAR_FUNCTION_ENTRY;
	static constexpr const char *Name = "scalar function";

	//! Every function gets the attached database's and the schema's names.
	ScalarFunctionCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateScalarFunctionInfo &info);
	~ScalarFunctionCatalogEntry() override;

	ScalarFunctionSet functions;

public:
	//! Merges the overloads of an add-overloads alteration: an overload with
	//! the same signature replaces the existing one, others are appended.
	unique_ptr<CatalogEntry> AlterEntry(CatalogTransaction transaction, AlterInfo &info) override;
};

} // namespace vellum
