// DELETE: the scan of the target joined with the USING tables and filtered by
// WHERE, under a delete operator that removes the rows by their row ids. Also
// the row-id references that UPDATE and MERGE INTO use.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/parser/statement/delete_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_tableref.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression_binder/where_binder.hpp"
#include "vellum/planner/operator/logical_cross_product.hpp"
#include "vellum/planner/operator/logical_delete.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/tableref/bound_basetableref.hpp"

namespace vellum {

void Binder::BindRowIdColumns(TableCatalogEntry &table, LogicalGet &get, vector<unique_ptr<Expression>> &expressions) {
	auto row_id_columns = table.GetRowIdColumns();
	auto virtual_columns = table.GetVirtualColumns();
	for (auto &row_id_column : row_id_columns) {
		auto entry = virtual_columns.find(row_id_column);
		if (entry == virtual_columns.end()) {
			throw InternalException("BindRowIdColumns could not find the row id column in the virtual "
			                        "columns list of the table");
		}
		auto &column_ids = get.GetColumnIds();
		idx_t position = column_ids.size();
		for (idx_t i = 0; i < column_ids.size(); i++) {
			if (column_ids[i].GetPrimaryIndex() == row_id_column) {
				position = i;
				break;
			}
		}
		auto row_id = make_uniq<BoundColumnRefExpression>(entry->second.name, entry->second.type,
		                                                  ColumnBinding(get.table_index, position));
		expressions.push_back(std::move(row_id));
		if (position == column_ids.size()) {
			get.AddColumnId(row_id_column);
		}
	}
}

BoundStatement Binder::Bind(DeleteStatement &stmt) {
	auto bound_table = Bind(*stmt.table);
	if (bound_table->type != TableReferenceType::BASE_TABLE) {
		throw BinderException("Can only delete from base table!");
	}
	auto &table = bound_table->Cast<BoundBaseTableRef>().table;
	auto root = CreatePlan(*bound_table);
	auto &get = root->Cast<LogicalGet>();
	if (!table.temporary) {
		GetStatementProperties().RegisterDBModify(table.catalog, context);
	}
	AddCTEMap(stmt.cte_map);

	if (!stmt.using_clauses.empty()) {
		unique_ptr<LogicalOperator> using_plan;
		for (auto &using_clause : stmt.using_clauses) {
			auto using_binder = Binder::CreateBinder(context, this);
			auto bound_using = using_binder->Bind(*using_clause);
			auto plan = using_binder->CreatePlan(*bound_using);
			using_plan =
			    using_plan ? LogicalCrossProduct::Create(std::move(using_plan), std::move(plan)) : std::move(plan);
			bind_context.AddContext(std::move(using_binder->bind_context));
		}
		root = LogicalCrossProduct::Create(std::move(root), std::move(using_plan));
	}

	if (stmt.condition) {
		WhereBinder binder(*this, context);
		auto condition = binder.Bind(stmt.condition);
		PlanSubqueries(condition, root);
		auto filter = make_uniq<LogicalFilter>(std::move(condition));
		filter->AddChild(std::move(root));
		root = std::move(filter);
	}

	auto del = make_uniq<LogicalDelete>(table, GenerateTableIndex());
	del->bound_constraints = BindConstraints(table);
	del->AddChild(std::move(root));
	BindRowIdColumns(table, get, del->expressions);

	auto &properties = GetStatementProperties();
	properties.allow_stream_result = false;
	if (!stmt.returning_list.empty()) {
		del->return_chunk = true;
		del->table_index = GenerateTableIndex();
		auto table_index = del->table_index;
		return BindReturning(std::move(stmt.returning_list), table, stmt.table->alias, table_index, std::move(del),
		                     virtual_column_map_t());
	}
	BoundStatement result;
	result.plan = std::move(del);
	result.names = {"Count"};
	result.types = {LogicalType::BIGINT};
	properties.return_type = StatementReturnType::CHANGED_ROWS;
	return result;
}

} // namespace vellum
