#include "vellum/common/enums/index_constraint_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/grammar/definition_nodes.hpp"
#include "vellum/parser/parsed_data/create_index_info.hpp"
#include "vellum/parser/statement/create_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

vector<unique_ptr<ParsedExpression>> Transformer::TransformIndexParameters(PNList &list,
                                                                           const std::string &relation_name) {
	vector<unique_ptr<ParsedExpression>> expressions;
	for (auto cell = list.head; cell; cell = cell->next) {
		auto &element = *static_cast<PNIndexElem *>(cell->data);
		if (element.collation) {
			throw NotImplementedException("Index with collation not supported yet!");
		}
		if (element.operator_class) {
			throw NotImplementedException("Index with opclass not supported yet!");
		}
		if (element.name) {
			expressions.push_back(make_uniq<ColumnRefExpression>(element.name, relation_name));
		} else {
			expressions.push_back(TransformExpression(optional_ptr<PNNode>(element.expression)));
		}
	}
	return expressions;
}

unique_ptr<CreateStatement> Transformer::TransformCreateIndex(PNIndexStmt &node) {
	auto result = make_uniq<CreateStatement>();
	auto info = make_uniq<CreateIndexInfo>();
	info->constraint_type = node.unique ? IndexConstraintType::UNIQUE : IndexConstraintType::NONE;
	info->on_conflict = TransformOnConflict(node.on_conflict);
	info->expressions = TransformIndexParameters(*node.elements, node.relation->name);
	info->index_type_name = StringUtil::Upper(node.access_method);
	if (node.relation->schema) {
		info->schema = node.relation->schema;
	}
	if (node.relation->catalog) {
		info->catalog = node.relation->catalog;
	}
	info->table = node.relation->name;
	if (!node.name) {
		throw NotImplementedException("Please provide an index name, e.g., CREATE INDEX my_name ...");
	}
	info->name = node.name;
	for (auto cell = list_head(node.options); cell; cell = cell->next) {
		auto &option = *static_cast<PNDefElem *>(cell->data);
		Value value = Value::BOOLEAN(true);
		if (option.arg) {
			auto constant = TransformValue(*reinterpret_cast<PNValue *>(option.arg));
			value = constant->Cast<ConstantExpression>().value;
		}
		info->options[StringUtil::Lower(option.option_name)] = value;
	}
	for (auto &expression : info->expressions) {
		info->parsed_expressions.push_back(expression->Copy());
	}
	if (node.where_clause) {
		throw NotImplementedException("Creating partial indexes is not supported currently");
	}
	result->info = std::move(info);
	return result;
}

} // namespace vellum
