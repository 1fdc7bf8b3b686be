#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/statement/vacuum_statement.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/operator/logical_vacuum.hpp"
#include "vellum/planner/tableref/bound_basetableref.hpp"

namespace vellum {

void Binder::BindVacuumTable(LogicalVacuum &vacuum, unique_ptr<LogicalOperator> &root) {
	auto &info = *vacuum.info;
	if (!info.has_table) {
		return;
	}
	auto bound_table = Bind(*info.ref);
	if (bound_table->type != TableReferenceType::BASE_TABLE) {
		throw InvalidInputException("can only vacuum or analyze base tables");
	}
	auto &table = bound_table->Cast<BoundBaseTableRef>().table;
	vacuum.SetTable(table);

	auto &columns = info.columns;
	if (columns.empty()) {
		// every stored column; generated columns have no storage to analyse
		for (auto &column : table.GetColumns().Physical()) {
			columns.push_back(column.GetName());
		}
	}
	case_insensitive_set_t seen;
	vector<unique_ptr<Expression>> select_list;
	for (auto &name : columns) {
		if (!seen.insert(name).second) {
			throw BinderException("cannot vacuum or analyze the same column twice, i.e., there is a duplicate entry in "
			                      "the list of column names");
		}
		if (!table.ColumnExists(name)) {
			throw BinderException("Column with name \"%s\" does not exist", name);
		}
		auto &column = table.GetColumn(name);
		if (column.Generated()) {
			throw BinderException("cannot vacuum or analyze generated column \"%s\" - specify non-generated columns "
			                      "to vacuum or analyze",
			                      column.GetName());
		}
		ColumnRefExpression column_ref(name, table.name);
		auto result = bind_context.BindColumn(column_ref, 0);
		if (result.HasError()) {
			result.error.Throw();
		}
		select_list.push_back(std::move(result.expression));
	}

	auto get = CreatePlan(*bound_table);
	auto &column_ids = get->Cast<LogicalGet>().GetColumnIds();
	for (idx_t i = 0; i < column_ids.size(); i++) {
		auto logical_index = LogicalIndex(column_ids[i].GetPrimaryIndex());
		vacuum.column_id_map[i] = table.GetColumns().LogicalToPhysical(logical_index).index;
	}
	auto projection = make_uniq<LogicalProjection>(GenerateTableIndex(), std::move(select_list));
	projection->children.push_back(std::move(get));
	root = std::move(projection);
}

BoundStatement Binder::Bind(VacuumStatement &stmt) {
	auto vacuum = make_uniq<LogicalVacuum>(std::move(stmt.info));
	unique_ptr<LogicalOperator> root;
	BindVacuumTable(*vacuum, root);
	if (root) {
		vacuum->children.push_back(std::move(root));
	}
	BoundStatement result;
	result.names = {"Success"};
	result.types = {LogicalType::BOOLEAN};
	result.plan = std::move(vacuum);
	GetStatementProperties().return_type = StatementReturnType::NOTHING;
	return result;
}

} // namespace vellum
