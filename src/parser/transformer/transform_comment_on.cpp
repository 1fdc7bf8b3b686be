#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/grammar/definition_nodes.hpp"
#include "vellum/parser/parsed_data/alter_info.hpp"
#include "vellum/parser/parsed_data/comment_on_column_info.hpp"
#include "vellum/parser/qualified_name.hpp"
#include "vellum/parser/statement/alter_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

CatalogType CommentTargetType(PNObjectKind kind) {
	switch (kind) {
	case OBJECT_KIND_DATABASE:
		throw NotImplementedException("Adding comments to databases is not implemented");
	case OBJECT_KIND_SCHEMA:
		throw NotImplementedException("Adding comments to schemas is not implemented");
	case OBJECT_KIND_TABLE:
		return CatalogType::TABLE_ENTRY;
	case OBJECT_KIND_VIEW:
		return CatalogType::VIEW_ENTRY;
	case OBJECT_KIND_INDEX:
		return CatalogType::INDEX_ENTRY;
	case OBJECT_KIND_SEQUENCE:
		return CatalogType::SEQUENCE_ENTRY;
	case OBJECT_KIND_TYPE:
		return CatalogType::TYPE_ENTRY;
	case OBJECT_KIND_FUNCTION:
		return CatalogType::MACRO_ENTRY;
	case OBJECT_KIND_TABLE_MACRO:
		return CatalogType::TABLE_MACRO_ENTRY;
	default:
		throw NotImplementedException("Can not comment on this type");
	}
}

} // namespace

unique_ptr<AlterStatement> Transformer::TransformCommentOn(PNCommentOnStmt &node) {
	QualifiedName name;
	std::string column_name;
	if (node.object_kind == OBJECT_KIND_COLUMN) {
		auto expression = TransformExpression(optional_ptr<PNNode>(node.column));
		if (expression->type != ExpressionType::COLUMN_REF) {
			throw ParserException("Unexpected expression found, expected column reference to comment on (e.g. "
			                      "'schema.table.column'), found '%s'",
			                      expression->ToString());
		}
		auto &parts = expression->Cast<ColumnRefExpression>().column_names;
		if (parts.size() > 4) {
			throw ParserException("Invalid column reference: '%s', too many dots", expression->ToString());
		}
		if (parts.size() < 2) {
			throw ParserException("Invalid column reference: '%s', please specify a table", expression->ToString());
		}
		column_name = parts.back();
		name.name = parts[parts.size() - 2];
		if (parts.size() == 3) {
			name.schema = parts[0];
		} else if (parts.size() == 4) {
			name.catalog = parts[0];
			name.schema = parts[1];
		}
	} else {
		name = TransformQualifiedName(*node.object);
	}
	auto value = TransformExpression(optional_ptr<PNNode>(node.value));
	if (value->expression_class != ExpressionClass::CONSTANT) {
		throw NotImplementedException("Can only use constants as comments");
	}
	auto comment = value->Cast<ConstantExpression>().value;
	unique_ptr<AlterInfo> info;
	if (node.object_kind == OBJECT_KIND_COLUMN) {
		info = make_uniq<SetColumnCommentInfo>(name.catalog, name.schema, name.name, column_name, std::move(comment),
		                                       OnEntryNotFound::THROW_EXCEPTION);
	} else {
		info = make_uniq<SetCommentInfo>(CommentTargetType(node.object_kind), name.catalog, name.schema, name.name,
		                                 std::move(comment), OnEntryNotFound::THROW_EXCEPTION);
	}
	return make_uniq<AlterStatement>(std::move(info));
}

} // namespace vellum
