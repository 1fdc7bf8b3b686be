#pragma once

#include "vellum/catalog/standard_entry.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_data/create_function_info.hpp"

#include <string>

namespace vellum {

//! The common part of the entries that hold a function or macro overload
//! set: the alias-of name and the per-overload descriptions.
class FunctionEntry : public StandardEntry {
public:
	//! Moves descriptions and alias-of name out of the info; takes its
	//! dependencies and internal flag (not temporary, comment or tags).
	FunctionEntry(CatalogType type, Catalog &catalog, SchemaCatalogEntry &schema, CreateFunctionInfo &info);
	~FunctionEntry() override;

	//! The function this one is an alias of; empty when none.
	std::string alias_of;
	vector<FunctionDescription> descriptions;
};

} // namespace vellum
