#include "vellum/parser/column_definition.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/parser/expression/cast_expression.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/parsed_expression_iterator.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

ColumnDefinition::ColumnDefinition(std::string name_p, LogicalType type_p)
    : name(std::move(name_p)), type(std::move(type_p)), compression_type(vellum::CompressionType::COMPRESSION_AUTO),
      storage_oid(DConstants::INVALID_INDEX), oid(DConstants::INVALID_INDEX), category(TableColumnType::STANDARD),
      comment(LogicalType::SQLNULL) {}

ColumnDefinition::ColumnDefinition(std::string name_p, LogicalType type_p, unique_ptr<ParsedExpression> expression_p,
                                   TableColumnType category_p)
    : ColumnDefinition(std::move(name_p), std::move(type_p)) {
	category = category_p;
	expression = std::move(expression_p);
}

bool ColumnDefinition::HasDefaultValue() const {
	return !Generated() && expression;
}

const ParsedExpression &ColumnDefinition::DefaultValue() const {
	if (Generated()) {
		throw InternalException("Calling DefaultValue() on a generated column");
	}
	if (!expression) {
		throw InternalException("DefaultValue() called on a column without a default value");
	}
	return *expression;
}

void ColumnDefinition::SetDefaultValue(unique_ptr<ParsedExpression> default_value) {
	if (Generated()) {
		throw InternalException("Calling SetDefaultValue() on a generated column");
	}
	expression = std::move(default_value);
}

const ParsedExpression &ColumnDefinition::GeneratedExpression() const {
	D_ASSERT(Generated());
	return *expression;
}

ParsedExpression &ColumnDefinition::GeneratedExpressionMutable() {
	D_ASSERT(Generated());
	return *expression;
}

void ColumnDefinition::SetGeneratedExpression(unique_ptr<ParsedExpression> new_expression) {
	category = TableColumnType::GENERATED;
	if (new_expression->HasSubquery()) {
		throw ParserException("Expression of generated column \"%s\" contains a subquery, which isn't allowed", name);
	}
	ParsedExpressionIterator::VisitExpressionClass(
	    *new_expression, ExpressionClass::COLUMN_REF, [&](const ParsedExpression &node) {
		    if (node.Cast<ColumnRefExpression>().IsQualified()) {
			    throw ParserException(
			        "Qualified (tbl.name) column references are not allowed inside of generated column expressions");
		    }
	    });
	if (type.id() == LogicalTypeId::ANY) {
		expression = std::move(new_expression);
		return;
	}
	expression = make_uniq<CastExpression>(type, std::move(new_expression));
}

void ColumnDefinition::ChangeGeneratedExpressionType(const LogicalType &new_type) {
	expression = make_uniq<CastExpression>(new_type, std::move(expression));
}

namespace {

void InnerGetListOfDependencies(const ParsedExpression &expression, vector<std::string> &dependencies) {
	if (expression.type == ExpressionType::COLUMN_REF) {
		dependencies.push_back(expression.Cast<ColumnRefExpression>().GetColumnName());
	}
	ParsedExpressionIterator::EnumerateChildren(expression, [&](const ParsedExpression &child) {
		if (expression.type == ExpressionType::LAMBDA) {
			throw NotImplementedException("Lambda functions are currently not supported in generated columns.");
		}
		InnerGetListOfDependencies(child, dependencies);
	});
}

} // namespace

void ColumnDefinition::GetListOfDependencies(vector<std::string> &dependencies) const {
	InnerGetListOfDependencies(*expression, dependencies);
}

ColumnDefinition ColumnDefinition::Copy() const {
	ColumnDefinition copy(name, type);
	copy.storage_oid = storage_oid;
	copy.oid = oid;
	copy.expression = expression ? expression->Copy() : nullptr;
	copy.compression_type = compression_type;
	copy.category = category;
	copy.comment = comment;
	copy.tags = tags;
	return copy;
}

} // namespace vellum
