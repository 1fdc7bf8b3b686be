#pragma once

#include "vellum/catalog/standard_entry.hpp"
#include "vellum/common/types.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"

namespace vellum {

//! A user-defined (or built-in named) type: a name for a logical type, with
//! an optional function that binds the modifiers written after the name.
class TypeCatalogEntry : public StandardEntry {
public:
	static constexpr const CatalogType Type = CatalogType::TYPE_ENTRY;
	static constexpr const char *Name = "type";

	TypeCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateTypeInfo &info);
	~TypeCatalogEntry() override;

	//! The type the name stands for.
	LogicalType user_type;
	//! Binds the type's modifiers; null when it takes none.
	bind_logical_type_function_t bind_function;

public:
	//! A new entry from GetInfo: not temporary, not internal.
	unique_ptr<CatalogEntry> Copy(ClientContext &context) const override;
	unique_ptr<CreateInfo> GetInfo() const override;
	//! CREATE TYPE name AS type; (the type without its alias).
	std::string ToSQL() const override;
};

} // namespace vellum
