// INSERT: the target table, the mapping of the source columns to the table's, DEFAULT entries of a
// VALUES list, the column count, the casts to the column types, defaults, constraints and RETURNING.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/statement/insert_statement.hpp"
#include "vellum/parser/statement/merge_into_statement.hpp"
#include "vellum/parser/tableref/expression_list_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/operator/logical_dummy_scan.hpp"
#include "vellum/planner/operator/logical_insert.hpp"

namespace vellum {

namespace {

//! The column's own default expression, or a NULL of its type.
unique_ptr<ParsedExpression> ExpandDefaultExpression(const ColumnDefinition &column) {
	if (column.HasDefaultValue()) {
		return column.DefaultValue().Copy();
	}
	return make_uniq<ConstantExpression>(Value(column.Type()));
}

//! The source binds in a child binder; its correlated columns belong to this one.
BoundStatement BindSource(Binder &binder, SelectStatement &select_statement) {
	auto select_binder = Binder::CreateBinder(binder.context, &binder);
	auto result = select_binder->Bind(select_statement);
	binder.MoveCorrelatedExpressions(*select_binder);
	return result;
}

} // namespace

BoundStatement Binder::BindWithCTE(InsertStatement &stmt) {
	// Least form: a WITH clause around a data-changing statement becomes a chain of CTE nodes,
	// which arrives with the binding of CTE nodes
	if (!stmt.cte_map.map.empty()) {
		throw NotImplementedException("Binding WITH clauses of INSERT statements is not implemented yet");
	}
	return Bind(stmt);
}

void Binder::TryReplaceDefaultExpression(unique_ptr<ParsedExpression> &expr, const ColumnDefinition &column) {
	if (expr->GetExpressionType() != ExpressionType::VALUE_DEFAULT) {
		return;
	}
	expr = ExpandDefaultExpression(column);
}

void Binder::CheckInsertColumnCountMismatch(idx_t expected_columns, idx_t result_columns, bool columns_provided,
                                            const std::string &tname) {
	if (expected_columns == result_columns) {
		return;
	}
	if (columns_provided) {
		throw BinderException(
		    "Column name/value mismatch for insert on %s: expected %lld columns but %lld values were supplied", tname,
		    static_cast<int64_t>(expected_columns), static_cast<int64_t>(result_columns));
	}
	throw BinderException("table %s has %lld columns but %lld values were supplied", tname,
	                      static_cast<int64_t>(expected_columns), static_cast<int64_t>(result_columns));
}

void Binder::BindInsertColumnList(TableCatalogEntry &table, vector<std::string> &columns, bool default_values,
                                  vector<LogicalIndex> &named_column_map, vector<LogicalType> &expected_types,
                                  IndexVector<idx_t, PhysicalIndex> &column_index_map) {
	auto &table_columns = table.GetColumns();
	if (columns.empty() && !default_values) {
		// no column list: the source columns fill the stored columns in order
		for (auto &column : table_columns.Physical()) {
			named_column_map.push_back(column.Logical());
			expected_types.push_back(column.Type());
		}
		return;
	}
	case_insensitive_map_t<idx_t> column_name_map;
	for (idx_t i = 0; i < columns.size(); i++) {
		if (!column_name_map.emplace(columns[i], i).second) {
			throw BinderException("Duplicate column name \"%s\" in INSERT", columns[i]);
		}
		if (StringUtil::CIEquals(columns[i], "rowid") && !table_columns.ColumnExists(columns[i])) {
			throw BinderException("Cannot explicitly insert values into rowid column");
		}
		auto column_index = table.GetColumnIndex(columns[i]);
		auto &column = table_columns.GetColumn(column_index);
		if (column.Generated()) {
			throw BinderException("Cannot insert into a generated column");
		}
		expected_types.push_back(column.Type());
		named_column_map.push_back(column_index);
	}
	for (auto &column : table_columns.Physical()) {
		auto entry = column_name_map.find(column.Name());
		column_index_map.push_back(entry == column_name_map.end() ? DConstants::INVALID_INDEX : entry->second);
	}
}

void Binder::ExpandDefaultInValuesList(InsertStatement &stmt, TableCatalogEntry &table,
                                       optional_ptr<ExpressionListRef> values_list,
                                       const vector<LogicalIndex> &named_column_map) {
	if (!values_list) {
		return;
	}
	auto &table_columns = table.GetColumns();
	idx_t expected_columns = stmt.columns.empty() ? table_columns.PhysicalColumnCount() : stmt.columns.size();
	values_list->expected_types.resize(expected_columns);
	values_list->expected_names.resize(expected_columns);
	// the rows all have the length of the first
	CheckInsertColumnCountMismatch(expected_columns, values_list->values[0].size(), !stmt.columns.empty(),
	                               table.name);
	for (idx_t i = 0; i < expected_columns; i++) {
		auto &column = table_columns.GetColumn(named_column_map[i]);
		values_list->expected_types[i] = column.Type();
		values_list->expected_names[i] = column.Name();
		for (auto &row : values_list->values) {
			TryReplaceDefaultExpression(row[i], column);
		}
	}
}

BoundStatement Binder::Bind(InsertStatement &stmt) {
	BoundStatement result;
	result.names = {"Count"};
	result.types = {LogicalType::BIGINT};

	BindSchemaOrCatalog(context, stmt.catalog, stmt.schema);
	auto &entry = Catalog::GetEntry(context, stmt.catalog, stmt.schema,
	                                EntryLookupInfo(CatalogType::TABLE_ENTRY, stmt.table));
	if (entry.type != CatalogType::TABLE_ENTRY) {
		throw CatalogException("%s is not an %s", stmt.table, "table");
	}
	auto &table = entry.Cast<TableCatalogEntry>();
	if (stmt.on_conflict_info) {
		auto merge_into = GenerateMergeInto(stmt, table);
		return Bind(*merge_into);
	}
	auto &properties = GetStatementProperties();
	if (!table.temporary) {
		properties.RegisterDBModify(table.ParentCatalog(), context);
	}
	auto insert = make_uniq<LogicalInsert>(table, GenerateTableIndex());
	AddCTEMap(stmt.cte_map);

	auto values_list = stmt.GetValuesList();
	BoundStatement source;
	bool source_bound = false;
	if (stmt.column_order == InsertColumnOrder::INSERT_BY_NAME) {
		if (values_list) {
			throw BinderException("INSERT BY NAME can only be used when inserting from a SELECT statement");
		}
		if (stmt.default_values) {
			throw BinderException("INSERT BY NAME cannot be combined with with DEFAULT VALUES");
		}
		if (!stmt.columns.empty()) {
			throw BinderException("INSERT BY NAME cannot be combined with an explicit column list");
		}
		// from here on the source's names are the column list
		source = BindSource(*this, *stmt.select_statement);
		source_bound = true;
		stmt.columns = source.names;
	}

	vector<LogicalIndex> named_column_map;
	BindInsertColumnList(table, stmt.columns, stmt.default_values, named_column_map, insert->expected_types,
	                     insert->column_index_map);
	BindDefaultValues(table.GetColumns(), insert->bound_defaults, table.ParentCatalog().GetName(),
	                  table.ParentSchema().name);
	insert->bound_constraints = BindConstraints(table);

	if (!stmt.select_statement && !stmt.default_values) {
		// the form COPY FROM completes with its own source
		result.plan = std::move(insert);
		return result;
	}

	idx_t expected_columns = stmt.columns.empty() ? table.GetColumns().PhysicalColumnCount() : stmt.columns.size();
	ExpandDefaultInValuesList(stmt, table, values_list, named_column_map);

	unique_ptr<LogicalOperator> root;
	if (stmt.select_statement) {
		if (!source_bound) {
			source = BindSource(*this, *stmt.select_statement);
		}
		CheckInsertColumnCountMismatch(expected_columns, source.types.size(), !stmt.columns.empty(), table.name);
		root = CastLogicalOperatorToTypes(source.types, insert->expected_types, std::move(source.plan));
	} else {
		root = make_uniq<LogicalDummyScan>(GenerateTableIndex());
	}
	insert->AddChild(std::move(root));

	if (!stmt.returning_list.empty()) {
		insert->return_chunk = true;
		insert->table_index = GenerateTableIndex();
		auto table_index = insert->table_index;
		auto alias = stmt.table_ref ? stmt.table_ref->alias : std::string();
		return BindReturning(std::move(stmt.returning_list), table, alias, table_index, std::move(insert),
		                     virtual_column_map_t());
	}
	properties.allow_stream_result = false;
	properties.return_type = StatementReturnType::CHANGED_ROWS;
	result.plan = std::move(insert);
	return result;
}

} // namespace vellum
