#pragma once

#include "vellum/catalog/standard_entry.hpp"
#include "vellum/function/copy_function.hpp"

namespace vellum {

struct CreateCopyFunctionInfo;

//! A COPY format.
class CopyFunctionCatalogEntry : public StandardEntry {
public:
	static constexpr const CatalogType Type = CatalogType::COPY_FUNCTION_ENTRY;
	static constexpr const char *Name = "copy function";

	CopyFunctionCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateCopyFunctionInfo &info);
	~CopyFunctionCatalogEntry() override;

	CopyFunction function;
};

} // namespace vellum
