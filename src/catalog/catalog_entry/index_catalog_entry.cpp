#include "vellum/catalog/catalog_entry/index_catalog_entry.hpp"

#include "vellum/parser/parsed_data/create_index_info.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

IndexCatalogEntry::IndexCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateIndexInfo &info)
    : StandardEntry(CatalogType::INDEX_ENTRY, schema, catalog, info.name), sql(info.sql), options(info.options),
      index_type(info.index_type_name), index_constraint_type(info.constraint_type), column_ids(info.column_ids) {
	temporary = info.temporary;
	dependencies = info.dependencies;
	comment = info.comment;
	// The bound key expressions are not kept: only the parsed ones are.
	for (auto &expression : info.parsed_expressions) {
		parsed_expressions.push_back(expression->Copy());
	}
}

IndexCatalogEntry::~IndexCatalogEntry() = default;

unique_ptr<CreateInfo> IndexCatalogEntry::GetInfo() const {
	auto result = make_uniq<CreateIndexInfo>();
	result->schema = GetSchemaName();
	result->table = GetTableName();
	result->temporary = temporary;
	result->sql = sql;
	result->name = name;
	result->index_type_name = index_type;
	result->constraint_type = index_constraint_type;
	result->column_ids = column_ids;
	result->dependencies = dependencies;
	for (auto &expression : expressions) {
		result->expressions.push_back(expression->Copy());
	}
	for (auto &expression : parsed_expressions) {
		result->parsed_expressions.push_back(expression->Copy());
	}
	result->comment = comment;
	result->tags = tags;
	return std::move(result);
}

std::string IndexCatalogEntry::ToSQL() const {
	return GetInfo()->ToString();
}

bool IndexCatalogEntry::IsUnique() const {
	return index_constraint_type == IndexConstraintType::UNIQUE ||
	       index_constraint_type == IndexConstraintType::PRIMARY;
}

bool IndexCatalogEntry::IsPrimary() const {
	return index_constraint_type == IndexConstraintType::PRIMARY;
}

} // namespace vellum
