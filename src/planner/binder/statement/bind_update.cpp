// UPDATE: a projection of the new values and the row ids over the scan of the
// target (joined with FROM, filtered by WHERE), under an update operator. The
// SET list binding is shared with the UPDATE actions of MERGE INTO.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/statement/update_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_tableref.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_default_expression.hpp"
#include "vellum/planner/expression_binder/update_binder.hpp"
#include "vellum/planner/expression_binder/where_binder.hpp"
#include "vellum/planner/operator/logical_cross_product.hpp"
#include "vellum/planner/operator/logical_filter.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_update.hpp"
#include "vellum/planner/tableref/bound_basetableref.hpp"

#include <algorithm>

namespace vellum {

void Binder::BindUpdateSet(idx_t proj_index, unique_ptr<LogicalOperator> &root, UpdateSetInfo &set_info,
                           TableCatalogEntry &table, vector<PhysicalIndex> &columns,
                           vector<unique_ptr<Expression>> &update_expressions,
                           vector<unique_ptr<Expression>> &projection_expressions) {
	D_ASSERT(set_info.columns.size() == set_info.expressions.size());
	for (idx_t i = 0; i < set_info.columns.size(); i++) {
		auto &colname = set_info.columns[i];
		auto &expr = set_info.expressions[i];
		if (!table.ColumnExists(colname) && StringUtil::CIEquals(colname, "rowid")) {
			// the row id names a row, it is not a value that can be assigned
			throw BinderException("Cannot update the rowid column of table \"%s\"", table.name);
		}
		if (!table.ColumnExists(colname)) {
			vector<std::string> column_names;
			for (auto &column : table.GetColumns().Physical()) {
				column_names.push_back(column.Name());
			}
			throw BinderException("Referenced update column %s not found in table!\n%s", colname,
			                      StringUtil::CandidatesErrorMessage(column_names, colname, "Did you mean"));
		}
		auto &column = table.GetColumn(colname);
		if (column.Generated()) {
			throw BinderException("Cant update column \"%s\" because it is a generated column!", column.Name());
		}
		if (std::find(columns.begin(), columns.end(), column.Physical()) != columns.end()) {
			throw BinderException("Multiple assignments to same column \"%s\"", colname);
		}
		columns.push_back(column.Physical());
		if (expr->GetExpressionType() == ExpressionType::VALUE_DEFAULT) {
			update_expressions.push_back(make_uniq<BoundDefaultExpression>(column.Type()));
			continue;
		}
		UpdateBinder binder(*this, context);
		binder.target_type = column.Type();
		auto bound_expr = binder.Bind(expr);
		PlanSubqueries(bound_expr, root);
		update_expressions.push_back(make_uniq<BoundColumnRefExpression>(
		    bound_expr->return_type, ColumnBinding(proj_index, projection_expressions.size())));
		projection_expressions.push_back(std::move(bound_expr));
	}
}

unique_ptr<LogicalOperator> Binder::BindUpdateSet(LogicalOperator &op, unique_ptr<LogicalOperator> root,
                                                  UpdateSetInfo &set_info, TableCatalogEntry &table,
                                                  vector<PhysicalIndex> &columns) {
	auto proj_index = GenerateTableIndex();
	vector<unique_ptr<Expression>> projection_expressions;
	BindUpdateSet(proj_index, root, set_info, table, columns, op.expressions, projection_expressions);
	auto projection = make_uniq<LogicalProjection>(proj_index, std::move(projection_expressions));
	projection->AddChild(std::move(root));
	return std::move(projection);
}

BoundStatement Binder::Bind(UpdateStatement &stmt) {
	auto bound_table = Bind(*stmt.table);
	if (bound_table->type != TableReferenceType::BASE_TABLE) {
		throw BinderException("Can only update base table!");
	}
	auto &table = bound_table->Cast<BoundBaseTableRef>().table;
	AddCTEMap(stmt.cte_map);

	auto root = CreatePlan(*bound_table);
	auto &get = root->Cast<LogicalGet>();
	if (stmt.from_table) {
		// SET values and WHERE see the columns of the target and of the FROM tables
		auto from_binder = Binder::CreateBinder(context, this);
		auto bound_from = from_binder->Bind(*stmt.from_table);
		auto from_plan = from_binder->CreatePlan(*bound_from);
		root = LogicalCrossProduct::Create(std::move(root), std::move(from_plan));
		bind_context.AddContext(std::move(from_binder->bind_context));
	}
	if (!table.temporary) {
		GetStatementProperties().RegisterDBModify(table.catalog, context);
	}

	auto update = make_uniq<LogicalUpdate>(table);
	update->return_chunk = !stmt.returning_list.empty();
	BindDefaultValues(table.GetColumns(), update->bound_defaults, table.ParentCatalog().GetName(),
	                  table.ParentSchema().name);
	update->bound_constraints = BindConstraints(table);

	auto &set_info = *stmt.set_info;
	if (set_info.condition) {
		WhereBinder binder(*this, context);
		auto condition = binder.Bind(set_info.condition);
		PlanSubqueries(condition, root);
		auto filter = make_uniq<LogicalFilter>(std::move(condition));
		filter->AddChild(std::move(root));
		root = std::move(filter);
	}
	auto projection_plan = BindUpdateSet(*update, std::move(root), set_info, table, update->columns);
	auto &projection = projection_plan->Cast<LogicalProjection>();
	table.BindUpdateConstraints(*this, get, projection, *update, context);
	BindRowIdColumns(table, get, projection.expressions);

	update->AddChild(std::move(projection_plan));
	update->table_index = GenerateTableIndex();

	auto &properties = GetStatementProperties();
	properties.allow_stream_result = false;
	if (update->return_chunk) {
		auto table_index = update->table_index;
		return BindReturning(std::move(stmt.returning_list), table, stmt.table->alias, table_index, std::move(update),
		                     virtual_column_map_t());
	}
	BoundStatement result;
	result.names = {"Count"};
	result.types = {LogicalType::BIGINT};
	result.plan = std::move(update);
	properties.return_type = StatementReturnType::CHANGED_ROWS;
	return result;
}

} // namespace vellum
