// The persisted form of column records: column definitions and lists, the
// virtual columns of table functions, column index paths and qualified
// column names. The field ids and names are a storage format: never renumber
// them.

#include "vellum/common/column_index.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/table_column.hpp"
#include "vellum/parser/column_definition.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/parser/qualified_name.hpp"

#include <unordered_map>

namespace vellum {

using column_tags_t = std::unordered_map<std::string, std::string>;

void ColumnDefinition::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault<std::string>(100, "name", name);
	serializer.WriteProperty<LogicalType>(101, "type", type);
	serializer.WritePropertyWithDefault<unique_ptr<ParsedExpression>>(102, "expression", expression);
	serializer.WriteProperty<TableColumnType>(103, "category", category);
	serializer.WriteProperty<vellum::CompressionType>(104, "compression_type", compression_type);
	serializer.WritePropertyWithDefault<Value>(105, "comment", comment, Value());
	serializer.WritePropertyWithDefault<column_tags_t>(106, "tags", tags, column_tags_t());
}

ColumnDefinition ColumnDefinition::Deserialize(Deserializer &deserializer) {
	auto name = deserializer.ReadPropertyWithDefault<std::string>(100, "name");
	auto type = deserializer.ReadProperty<LogicalType>(101, "type");
	auto expression = deserializer.ReadPropertyWithDefault<unique_ptr<ParsedExpression>>(102, "expression");
	auto category = deserializer.ReadProperty<TableColumnType>(103, "category");
	ColumnDefinition result(std::move(name), std::move(type), std::move(expression), category);
	deserializer.ReadProperty<vellum::CompressionType>(104, "compression_type", result.compression_type);
	deserializer.ReadPropertyWithExplicitDefault<Value>(105, "comment", result.comment, Value());
	deserializer.ReadPropertyWithExplicitDefault<column_tags_t>(106, "tags", result.tags, column_tags_t());
	return result;
}

void ColumnList::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault<vector<ColumnDefinition>>(100, "columns", columns);
}

ColumnList ColumnList::Deserialize(Deserializer &deserializer) {
	auto columns = deserializer.ReadPropertyWithDefault<vector<ColumnDefinition>>(100, "columns");
	// Appending assigns the logical and storage positions and refuses a
	// repeated name.
	ColumnList result;
	for (auto &column : columns) {
		result.AddColumn(std::move(column));
	}
	return result;
}

void TableColumn::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault<std::string>(100, "name", name);
	serializer.WriteProperty<LogicalType>(101, "type", type);
}

TableColumn TableColumn::Deserialize(Deserializer &deserializer) {
	auto name = deserializer.ReadPropertyWithDefault<std::string>(100, "name");
	auto type = deserializer.ReadProperty<LogicalType>(101, "type");
	return TableColumn(std::move(name), std::move(type));
}

void ColumnIndex::Serialize(Serializer &serializer) const {
	// This small record numbers its fields from 1.
	serializer.WritePropertyWithDefault<idx_t>(1, "index", index);
	serializer.WritePropertyWithDefault<vector<ColumnIndex>>(2, "child_indexes", child_indexes);
}

ColumnIndex ColumnIndex::Deserialize(Deserializer &deserializer) {
	ColumnIndex result;
	deserializer.ReadPropertyWithDefault<idx_t>(1, "index", result.index);
	deserializer.ReadPropertyWithDefault<vector<ColumnIndex>>(2, "child_indexes", result.child_indexes);
	return result;
}

void QualifiedColumnName::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault<std::string>(100, "catalog", catalog);
	serializer.WritePropertyWithDefault<std::string>(101, "schema", schema);
	serializer.WritePropertyWithDefault<std::string>(102, "table", table);
	serializer.WritePropertyWithDefault<std::string>(103, "column", column);
}

QualifiedColumnName QualifiedColumnName::Deserialize(Deserializer &deserializer) {
	QualifiedColumnName result;
	deserializer.ReadPropertyWithDefault<std::string>(100, "catalog", result.catalog);
	deserializer.ReadPropertyWithDefault<std::string>(101, "schema", result.schema);
	deserializer.ReadPropertyWithDefault<std::string>(102, "table", result.table);
	deserializer.ReadPropertyWithDefault<std::string>(103, "column", result.column);
	return result;
}

} // namespace vellum
