#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/grammar/manipulation_nodes.hpp"
#include "vellum/parser/qualified_name.hpp"
#include "vellum/parser/statement/insert_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

vector<std::string> Transformer::TransformInsertColumns(PNList &list) {
	vector<std::string> columns;
	// an accessor written after the name (a.b, a[1]) is not kept: the column is its first name
	for (auto cell = list.head; cell; cell = cell->next) {
		columns.emplace_back(static_cast<PNResTarget *>(cell->data)->name);
	}
	return columns;
}

InsertColumnOrder Transformer::TransformColumnOrder(int32_t order) {
	switch (order) {
	case INSERT_COLUMNS_BY_POSITION:
		return InsertColumnOrder::INSERT_BY_POSITION;
	case INSERT_COLUMNS_BY_NAME:
		return InsertColumnOrder::INSERT_BY_NAME;
	default:
		throw InternalException("Unrecognized insert column order in TransformInsert");
	}
}

unique_ptr<InsertStatement> Transformer::TransformInsert(PNInsertStmt &node) {
	auto result = make_uniq<InsertStatement>();
	if (node.with_clause) {
		TransformCTE(*node.with_clause, result->cte_map);
	}
	if (node.columns) {
		result->columns = TransformInsertColumns(*node.columns);
	}
	if (node.returning) {
		TransformExpressionList(*node.returning, result->returning_list);
	}
	if (node.source) {
		result->select_statement = TransformSelectStmt(*node.source, false);
	} else {
		result->default_values = true;
	}
	auto name = TransformQualifiedName(*node.target);
	result->schema = name.schema;
	result->table = name.name;
	if (node.on_conflict) {
		if (node.or_action != ON_CONFLICT_ALIAS_NONE) {
			throw ParserException("You can not provide both OR REPLACE|IGNORE and an ON CONFLICT clause, please "
			                      "remove the first if you want to have more granual control");
		}
		result->on_conflict_info = TransformOnConflictClause(node.on_conflict, result->table);
		result->table_ref = TransformRangeVar(*node.target);
	} else if (node.or_action != ON_CONFLICT_ALIAS_NONE) {
		result->on_conflict_info = DummyOnConflictClause(node.or_action, result->table);
		result->table_ref = TransformRangeVar(*node.target);
	}
	result->column_order = TransformColumnOrder(node.column_order);
	result->catalog = name.catalog;
	return result;
}

} // namespace vellum
