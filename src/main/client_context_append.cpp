// Looking up a table for a program and inserting rows that a program buffered: the services
// behind the table appender.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/entry_lookup_info.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/query_result.hpp"
#include "vellum/main/table_description.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/statement/insert_statement.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/column_data_ref.hpp"

namespace vellum {

unique_ptr<TableDescription> Connection::TableInfo(const std::string &database_name, const std::string &schema_name,
                                                   const std::string &table_name) {
	unique_ptr<TableDescription> result;
	context->RunFunctionInTransaction([&]() {
		auto entry =
		    Catalog::GetEntry(*context, database_name, schema_name,
		                      EntryLookupInfo(CatalogType::TABLE_ENTRY, table_name), OnEntryNotFound::RETURN_NULL);
		if (!entry || entry->type != CatalogType::TABLE_ENTRY) {
			return;
		}
		auto &table = entry->Cast<TableCatalogEntry>();
		result = make_uniq<TableDescription>(database_name, schema_name, table_name);
		result->readonly = table.ParentCatalog().GetAttached().IsReadOnly();
		for (auto &column : table.GetColumns().Logical()) {
			result->columns.push_back(column.Copy());
		}
	});
	return result;
}

void ClientContext::Append(TableDescription &description, ColumnDataCollection &collection,
                           optional_ptr<const vector<LogicalIndex>> column_ids) {
	// The statement is built as a tree rather than as text: the rows are read from the
	// collection directly, and the names cannot be misread by the parser.
	auto insert = make_uniq<InsertStatement>();
	insert->catalog = description.database;
	insert->schema = description.schema;
	insert->table = description.table;
	if (column_ids) {
		for (auto &column_id : *column_ids) {
			insert->columns.push_back(description.columns[column_id.index].Name());
		}
	}
	auto node = make_uniq<SelectNode>();
	node->select_list.push_back(make_uniq<StarExpression>());
	auto rows = make_uniq<ColumnDataRef>(optionally_owned_ptr<ColumnDataCollection>(collection), vector<std::string>());
	rows->alias = "__vellum_internal_appended_data";
	node->from_table = std::move(rows);
	insert->select_statement = make_uniq<SelectStatement>();
	insert->select_statement->node = std::move(node);

	auto result = Query(std::move(insert), false);
	if (result->HasError()) {
		result->GetErrorObject().Throw("Failed to append: ");
	}
}

} // namespace vellum
