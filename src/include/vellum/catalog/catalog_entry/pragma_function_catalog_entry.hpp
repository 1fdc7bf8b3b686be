#pragma once

#include "vellum/catalog/catalog_entry/function_entry.hpp"
#include "vellum/function/function_set.hpp"

namespace vellum {

struct CreatePragmaFunctionInfo;

//! A PRAGMA function with all its overloads.
class PragmaFunctionCatalogEntry : public FunctionEntry {
public:
	static constexpr const CatalogType Type = CatalogType::PRAGMA_FUNCTION_ENTRY;
	static constexpr const char *Name = "pragma function";

	//! Takes the info's set; the functions keep their catalog and schema names.
	PragmaFunctionCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreatePragmaFunctionInfo &info);
	~PragmaFunctionCatalogEntry() override;

	PragmaFunctionSet functions;
};

} // namespace vellum
