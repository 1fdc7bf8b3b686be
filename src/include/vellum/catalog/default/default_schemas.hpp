#pragma once

#include "vellum/catalog/default/default_generator.hpp"

namespace vellum {

//! Generates the built-in schemas "information_schema" and "pg_catalog" of
//! the system catalog on first use.
class DefaultSchemaGenerator : public DefaultGenerator {
public:
	explicit DefaultSchemaGenerator(Catalog &catalog);

public:
	unique_ptr<CatalogEntry> CreateDefaultEntry(CatalogTransaction transaction, const std::string &entry_name) override;
	vector<std::string> GetDefaultEntries() override;

	//! Whether the name is one of the built-in schemas, ASCII case ignored.
	static bool IsDefaultSchema(const std::string &input_schema);
};

} // namespace vellum
