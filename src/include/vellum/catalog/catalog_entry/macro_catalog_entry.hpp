#pragma once

#include "vellum/catalog/catalog_entry/function_entry.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/function/macro_function.hpp"

namespace vellum {

struct CreateMacroInfo;

//! A macro with its overloads; a scalar macro (MACRO_ENTRY) when the first
//! definition is scalar, otherwise a table macro (TABLE_MACRO_ENTRY).
class MacroCatalogEntry : public FunctionEntry {
public:
	//! Moves the macros out of the info; InternalException when it holds none.
	MacroCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateMacroInfo &info);
	~MacroCatalogEntry() override;

	vector<unique_ptr<MacroFunction>> macros;

public:
	//! Temporary and internal flags, descriptions and alias-of name are not carried.
	unique_ptr<CreateInfo> GetInfo() const override;
	std::string ToSQL() const override;
};

} // namespace vellum
