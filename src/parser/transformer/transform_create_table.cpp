#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/parser/column_definition.hpp"
#include "vellum/parser/constraint.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/expression/star_expression.hpp"
#include "vellum/parser/grammar/definition_nodes.hpp"
#include "vellum/parser/parsed_data/create_table_info.hpp"
#include "vellum/parser/qualified_name.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/result_modifier.hpp"
#include "vellum/parser/statement/create_statement.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref/subquery_ref.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

OnCreateConflict Transformer::TransformOnConflict(int32_t conflict) {
	switch (conflict) {
	case ON_CREATE_ERROR:
		return OnCreateConflict::ERROR_ON_CONFLICT;
	case ON_CREATE_IGNORE:
		return OnCreateConflict::IGNORE_ON_CONFLICT;
	case ON_CREATE_REPLACE:
		return OnCreateConflict::REPLACE_ON_CONFLICT;
	default:
		throw InternalException("Unrecognized OnConflict type");
	}
}

OnEntryNotFound Transformer::TransformOnEntryNotFound(bool missing_ok) {
	return missing_ok ? OnEntryNotFound::RETURN_NULL : OnEntryNotFound::THROW_EXCEPTION;
}

unique_ptr<CreateStatement> Transformer::TransformCreateTable(PNCreateStmt &node) {
	auto result = make_uniq<CreateStatement>();
	auto info = make_uniq<CreateTableInfo>();
	auto name = TransformQualifiedName(*node.relation);
	info->catalog = name.catalog;
	info->schema = name.schema;
	info->table = name.name;
	info->on_conflict = TransformOnConflict(node.on_conflict);
	info->temporary = node.relation->persistence == PERSISTENCE_TEMPORARY;
	if (info->temporary && node.on_commit != ON_COMMIT_PRESERVE_ROWS && node.on_commit != ON_COMMIT_NOOP) {
		throw NotImplementedException("Only ON COMMIT PRESERVE ROWS is supported");
	}
	if (!node.elements) {
		throw ParserException("Table must have at least one column!");
	}
	idx_t column_count = 0;
	for (auto cell = node.elements->head; cell; cell = cell->next) {
		auto element = static_cast<PNNode *>(cell->data);
		switch (NodeTag(element)) {
		case T_ColumnDef: {
			auto &column_node = *reinterpret_cast<PNColumnDef *>(element);
			auto column = TransformColumnDefinition(column_node);
			for (auto constraint_cell = list_head(column_node.constraints); constraint_cell;
			     constraint_cell = constraint_cell->next) {
				auto &constraint_node = *static_cast<PNConstraint *>(constraint_cell->data);
				auto constraint = TransformConstraint(constraint_node, column, info->columns.LogicalColumnCount());
				if (constraint) {
					info->constraints.push_back(std::move(constraint));
				}
			}
			info->columns.AddColumn(std::move(column));
			column_count++;
			break;
		}
		case T_Constraint:
			info->constraints.push_back(TransformConstraint(*reinterpret_cast<PNConstraint *>(element)));
			break;
		default:
			throw NotImplementedException("ColumnDef type not handled yet");
		}
	}
	if (column_count == 0) {
		throw ParserException("Table must have at least one column!");
	}
	result->info = std::move(info);
	return result;
}

unique_ptr<CreateStatement> Transformer::TransformCreateTableAs(PNCreateTableAsStmt &node) {
	if (node.into->options) {
		throw NotImplementedException("Unimplemented features for CREATE TABLE as");
	}
	if (NodeTag(node.query) != T_SelectStmt) {
		throw ParserException("CREATE TABLE AS requires a SELECT clause");
	}
	auto result = make_uniq<CreateStatement>();
	auto info = make_uniq<CreateTableInfo>();
	auto name = TransformQualifiedName(*node.into->relation);
	auto query = TransformSelectStmt(*node.query, false);
	if (node.into->without_data) {
		// WITH NO DATA keeps the query's columns and none of its rows
		auto select = make_uniq<SelectNode>();
		select->select_list.push_back(make_uniq<StarExpression>());
		select->from_table = make_uniq<SubqueryRef>(std::move(query));
		auto limit = make_uniq<LimitModifier>();
		limit->limit = make_uniq<ConstantExpression>(Value::BIGINT(0));
		select->modifiers.push_back(std::move(limit));
		query = make_uniq<SelectStatement>();
		query->node = std::move(select);
	}
	if (node.into->column_names) {
		for (auto &column_name : TransformStringList(node.into->column_names)) {
			info->columns.AddColumn(ColumnDefinition(column_name, LogicalType::UNKNOWN));
		}
	}
	info->catalog = name.catalog;
	info->schema = name.schema;
	info->table = name.name;
	info->on_conflict = TransformOnConflict(node.on_conflict);
	info->temporary = node.into->relation->persistence == PERSISTENCE_TEMPORARY;
	info->query = std::move(query);
	result->info = std::move(info);
	return result;
}

} // namespace vellum
