// SET and RESET, and USE (a SET of the schema).

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/grammar/utility_nodes.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/parser/qualified_name.hpp"
#include "vellum/parser/statement/set_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

SetScope ToSetScope(int scope) {
	switch (scope) {
	case 0:
		return SetScope::LOCAL;
	case 1:
		return SetScope::SESSION;
	case 2:
		return SetScope::GLOBAL;
	case 3:
		return SetScope::VARIABLE;
	case 4:
		return SetScope::AUTOMATIC;
	default:
		throw InternalException("Unexpected pg_scope: %d", scope);
	}
}

} // namespace

unique_ptr<SetStatement> Transformer::TransformSet(PNVariableSetStmt &stmt) {
	switch (stmt.kind) {
	case 0:
		return TransformSetVariable(stmt);
	case 4:
		return TransformResetVariable(stmt);
	default:
		throw NotImplementedException("Can only SET or RESET a variable");
	}
}

unique_ptr<SetStatement> Transformer::TransformSetVariable(PNVariableSetStmt &stmt) {
	if (stmt.scope == 0) {
		throw NotImplementedException("SET LOCAL is not implemented.");
	}
	if (list_length(stmt.values) != 1) {
		throw ParserException("SET needs a single scalar value parameter");
	}
	auto scope = ToSetScope(stmt.scope);
	auto value = TransformExpression(*static_cast<PNNode *>(list_head(stmt.values)->data));
	// SET threads TO x means the text 'x', not a column
	if (value->GetExpressionClass() == ExpressionClass::COLUMN_REF) {
		auto &column = value->Cast<ColumnRefExpression>();
		auto text = column.IsQualified() ? column.ToString() : column.GetColumnName();
		value = make_uniq<ConstantExpression>(Value(text));
	}
	if (value->GetExpressionType() == ExpressionType::VALUE_DEFAULT) {
		return make_uniq<ResetVariableStatement>(stmt.name, scope);
	}
	return make_uniq<SetVariableStatement>(stmt.name, std::move(value), scope);
}

unique_ptr<SetStatement> Transformer::TransformResetVariable(PNVariableSetStmt &stmt) {
	if (stmt.scope == 0) {
		throw NotImplementedException("RESET LOCAL is not implemented.");
	}
	return make_uniq<ResetVariableStatement>(stmt.name, ToSetScope(stmt.scope));
}

unique_ptr<SetStatement> Transformer::TransformUse(PNUseStmt &stmt) {
	auto name = TransformQualifiedName(*stmt.name);
	if (!name.catalog.empty()) {
		throw ParserException("Expected \"USE database\" or \"USE database.schema\"");
	}
	std::string text;
	if (!name.schema.empty()) {
		text = KeywordHelper::WriteOptionallyQuoted(name.schema, '"') + ".";
	}
	text += KeywordHelper::WriteOptionallyQuoted(name.name, '"');
	return make_uniq<SetVariableStatement>("schema", make_uniq<ConstantExpression>(Value(text)), SetScope::AUTOMATIC);
}

} // namespace vellum
