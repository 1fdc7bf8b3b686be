#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/column_definition.hpp"
#include "vellum/parser/constraint.hpp"
#include "vellum/parser/expression/cast_expression.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/grammar/definition_nodes.hpp"
#include "vellum/parser/parsed_data/alter_table_info.hpp"
#include "vellum/parser/parsed_data/alter_view_info.hpp"
#include "vellum/parser/qualified_name.hpp"
#include "vellum/parser/result_modifier.hpp"
#include "vellum/parser/statement/alter_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

AlterEntryData AlterTarget(const QualifiedName &name, bool missing_ok) {
	return AlterEntryData(name.catalog, name.schema, name.name, Transformer::TransformOnEntryNotFound(missing_ok));
}

vector<std::string> ColumnPath(PNList *list) {
	auto path = Transformer::TransformNameList(list);
	if (path.empty()) {
		throw InternalException("Expected a name");
	}
	return path;
}

} // namespace

vector<std::string> Transformer::TransformNameList(PNList *list) {
	vector<std::string> names;
	for (auto cell = list_head(list); cell; cell = cell->next) {
		names.emplace_back(static_cast<const char *>(cell->data));
	}
	return names;
}

unique_ptr<AlterInfo> Transformer::TransformAlterCommand(PNAlterTableCmd &command, const QualifiedName &name,
                                                         bool missing_ok, bool is_table) {
	auto target = AlterTarget(name, missing_ok);
	switch (command.kind) {
	case ALTER_TABLE_ADD_COLUMN: {
		if (!is_table) {
			throw ParserException("Adding columns is only supported for tables");
		}
		auto &definition = *static_cast<PNColumnDef *>(llast(command.argument_list));
		if (definition.category == 1) {
			throw ParserException("Adding generated columns after table creation is not supported yet");
		}
		auto column = TransformColumnDefinition(definition);
		for (auto cell = list_head(definition.constraints); cell; cell = cell->next) {
			if (TransformConstraint(*static_cast<PNConstraint *>(cell->data), column, 0)) {
				throw ParserException("Adding columns with constraints not yet supported");
			}
		}
		auto path = ColumnPath(static_cast<PNList *>(linitial(command.argument_list)));
		column.SetName(path.back());
		if (path.size() == 1) {
			return make_uniq<AddColumnInfo>(std::move(target), std::move(column), command.missing_ok);
		}
		path.pop_back();
		return make_uniq<AddFieldInfo>(std::move(target), std::move(path), std::move(column), command.missing_ok);
	}
	case ALTER_TABLE_COLUMN_DEFAULT: {
		auto expression = TransformExpression(optional_ptr<PNNode>(command.definition));
		if (!is_table) {
			throw ParserException("Alter column's default is only supported for tables");
		}
		return make_uniq<SetDefaultInfo>(std::move(target), command.name, std::move(expression));
	}
	case ALTER_TABLE_DROP_NOT_NULL:
		return make_uniq<DropNotNullInfo>(std::move(target), command.name);
	case ALTER_TABLE_SET_NOT_NULL:
		return make_uniq<SetNotNullInfo>(std::move(target), command.name);
	case ALTER_TABLE_DROP_COLUMN: {
		bool cascade = command.behavior == DROP_CASCADE;
		if (!is_table) {
			throw ParserException("Dropping columns is only supported for tables");
		}
		auto path = ColumnPath(command.argument_list);
		if (path.size() == 1) {
			return make_uniq<RemoveColumnInfo>(std::move(target), path[0], command.missing_ok, cascade);
		}
		return make_uniq<RemoveFieldInfo>(std::move(target), std::move(path), command.missing_ok, cascade);
	}
	case ALTER_TABLE_ADD_CONSTRAINT: {
		auto &constraint = *reinterpret_cast<PNConstraint *>(command.definition);
		if (constraint.kind != CONSTRAINT_KIND_PRIMARY_KEY) {
			throw NotImplementedException("No support for that ALTER TABLE option yet!");
		}
		return make_uniq<AddConstraintInfo>(std::move(target), TransformConstraint(constraint));
	}
	case ALTER_TABLE_ALTER_COLUMN_TYPE: {
		auto &definition = *reinterpret_cast<PNColumnDef *>(command.definition);
		auto column = TransformColumnDefinition(definition);
		if (!is_table) {
			throw ParserException("Alter column's type is only supported for tables");
		}
		if (column.Type().id() == LogicalTypeId::UNKNOWN && !definition.default_expression) {
			throw ParserException("Omitting the type is only possible in combination with USING");
		}
		unique_ptr<ParsedExpression> expression;
		if (definition.default_expression) {
			expression = TransformExpression(*definition.default_expression);
		} else {
			expression = make_uniq<CastExpression>(column.Type(), make_uniq<ColumnRefExpression>(command.name));
		}
		return make_uniq<ChangeColumnTypeInfo>(std::move(target), command.name, column.Type(), std::move(expression));
	}
	case ALTER_TABLE_SET_PARTITIONED_BY: {
		vector<unique_ptr<ParsedExpression>> keys;
		if (command.argument_list) {
			TransformExpressionList(*command.argument_list, keys);
		}
		return make_uniq<SetPartitionedByInfo>(std::move(target), std::move(keys));
	}
	case ALTER_TABLE_SET_SORTED_BY: {
		vector<OrderByNode> orders;
		if (command.argument_list) {
			TransformOrderBy(command.argument_list, orders);
		}
		return make_uniq<SetSortedByInfo>(std::move(target), std::move(orders));
	}
	default:
		throw NotImplementedException("No support for that ALTER TABLE option yet!");
	}
}

unique_ptr<AlterStatement> Transformer::TransformAlter(PNAlterTableStmt &node) {
	if (list_length(node.commands) != 1) {
		throw ParserException("Only one ALTER command per statement is supported");
	}
	auto name = TransformQualifiedName(*node.relation);
	auto &command = *static_cast<PNAlterTableCmd *>(linitial(node.commands));
	bool is_table = node.object_kind == OBJECT_KIND_TABLE;
	return make_uniq<AlterStatement>(TransformAlterCommand(command, name, node.missing_ok, is_table));
}

unique_ptr<AlterStatement> Transformer::TransformRename(PNRenameStmt &node) {
	if (!node.relation) {
		throw NotImplementedException("Altering schemas is not yet supported");
	}
	auto target = AlterTarget(TransformQualifiedName(*node.relation), node.missing_ok);
	unique_ptr<AlterInfo> info;
	switch (node.object_kind) {
	case OBJECT_KIND_TABLE:
		info = make_uniq<RenameTableInfo>(std::move(target), node.new_name);
		break;
	case OBJECT_KIND_VIEW:
		info = make_uniq<RenameViewInfo>(std::move(target), node.new_name);
		break;
	case OBJECT_KIND_COLUMN: {
		auto path = TransformNameList(node.column_path);
		if (path.size() == 1) {
			info = make_uniq<RenameColumnInfo>(std::move(target), path[0], node.new_name);
		} else {
			info = make_uniq<RenameFieldInfo>(std::move(target), std::move(path), node.new_name);
		}
		break;
	}
	default:
		throw NotImplementedException("Schema element not supported yet!");
	}
	return make_uniq<AlterStatement>(std::move(info));
}

} // namespace vellum
