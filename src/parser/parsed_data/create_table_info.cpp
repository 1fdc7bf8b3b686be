#include "vellum/parser/parsed_data/create_table_info.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

CreateTableInfo::CreateTableInfo() : CreateInfo(CatalogType::TABLE_ENTRY, std::string()) {}

CreateTableInfo::CreateTableInfo(std::string catalog_p, std::string schema_p, std::string name)
    : CreateInfo(CatalogType::TABLE_ENTRY, std::move(schema_p), std::move(catalog_p)), table(std::move(name)) {}

CreateTableInfo::CreateTableInfo(SchemaCatalogEntry &schema_entry, std::string name)
    : CreateTableInfo(schema_entry.ParentCatalog().GetName(), schema_entry.name, std::move(name)) {}

CreateTableInfo::~CreateTableInfo() = default;

unique_ptr<CreateInfo> CreateTableInfo::Copy() const {
	auto result = make_uniq<CreateTableInfo>(catalog, schema, table);
	CopyProperties(*result);
	result->columns = columns.Copy();
	for (auto &constraint : constraints) {
		result->constraints.push_back(constraint->Copy());
	}
	if (query) {
		result->query = query->CopySelect();
	}
	return std::move(result);
}

std::string CreateTableInfo::ToString() const {
	std::string result = GetCreatePrefix("TABLE");
	result += ParseInfo::QualifierToString(temporary ? std::string() : catalog, schema, table);
	if (query) {
		result += TableCatalogEntry::ColumnNamesToSQL(columns);
		return result + " AS " + query->ToString();
	}
	return result + TableCatalogEntry::ColumnsToSQL(columns, constraints) + ";";
}

} // namespace vellum
