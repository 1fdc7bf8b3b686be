#pragma once

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/catalog/dependency_list.hpp"

namespace vellum {

class SchemaCatalogEntry;

//! The base of every entry that lives in a schema (tables, views, indexes,
//! sequences, types, functions, macros, collations): the owning schema and
//! the entry's own dependencies, which the schema completes with itself when
//! the entry is added.
class StandardEntry : public InCatalogEntry {
public:
	StandardEntry(CatalogType type, SchemaCatalogEntry &schema, Catalog &catalog, std::string name)
	    : InCatalogEntry(type, catalog, std::move(name)), schema(schema) {}
	~StandardEntry() override = default;

	//! The schema the entry was created in.
	SchemaCatalogEntry &schema;
	LogicalDependencyList dependencies;

public:
	SchemaCatalogEntry &ParentSchema() override { return schema; }
	const SchemaCatalogEntry &ParentSchema() const override { return schema; }
};

} // namespace vellum
