#pragma once

#include "vellum/catalog/standard_entry.hpp"
#include "vellum/function/scalar_function.hpp"

namespace vellum {

struct CreateCollationInfo;

//! A collation: the function that applies it and whether it combines with
//! other collations.
class CollateCatalogEntry : public StandardEntry {
public:
	static constexpr const CatalogType Type = CatalogType::COLLATION_ENTRY;
	static constexpr const char *Name = "collation";

	CollateCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateCollationInfo &info);
	~CollateCatalogEntry() override;

	ScalarFunction function;
	//! The collation may be combined with other collations.
	bool combinable;
	//! Equality comparisons need not apply the collation.
	bool not_required_for_equality;
};

} // namespace vellum
