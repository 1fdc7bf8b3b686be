#include "vellum/parser/expression/column_ref_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/planner/binding_alias.hpp"

namespace vellum {

ColumnRefExpression::ColumnRefExpression()
    : ParsedExpression(ExpressionType::COLUMN_REF, ExpressionClass::COLUMN_REF) {}

ColumnRefExpression::ColumnRefExpression(vector<std::string> column_names_p)
    : ParsedExpression(ExpressionType::COLUMN_REF, ExpressionClass::COLUMN_REF),
      column_names(std::move(column_names_p)) {}

ColumnRefExpression::ColumnRefExpression(std::string column_name)
    : ColumnRefExpression(vector<std::string>{std::move(column_name)}) {}

ColumnRefExpression::ColumnRefExpression(std::string column_name, std::string table_name)
    : ColumnRefExpression(table_name.empty() ? vector<std::string>{std::move(column_name)}
                                             : vector<std::string>{std::move(table_name), std::move(column_name)}) {}

namespace {

vector<std::string> QualifiedParts(std::string column_name, const BindingAlias &table_alias) {
	vector<std::string> parts;
	if (table_alias.IsSet()) {
		if (!table_alias.GetCatalog().empty()) {
			parts.push_back(table_alias.GetCatalog());
		}
		if (!table_alias.GetSchema().empty()) {
			parts.push_back(table_alias.GetSchema());
		}
		parts.push_back(table_alias.GetAlias());
	}
	parts.push_back(std::move(column_name));
	return parts;
}

} // namespace

ColumnRefExpression::ColumnRefExpression(std::string column_name, const BindingAlias &table_alias)
    : ColumnRefExpression(QualifiedParts(std::move(column_name), table_alias)) {}

const std::string &ColumnRefExpression::GetColumnName() const {
	return column_names.back();
}

const std::string &ColumnRefExpression::GetTableName() const {
	if (column_names.size() == 4) {
		return column_names[2];
	}
	if (column_names.size() == 3) {
		return column_names[1];
	}
	return column_names[0];
}

std::string ColumnRefExpression::GetName() const {
	return alias.empty() ? column_names.back() : alias;
}

std::string ColumnRefExpression::ToString() const {
	std::string result;
	for (idx_t i = 0; i < column_names.size(); i++) {
		if (i > 0) {
			result += ".";
		}
		result += KeywordHelper::WriteOptionallyQuoted(column_names[i], '"', true);
	}
	return result;
}

hash_t ColumnRefExpression::Hash() const {
	hash_t result = ParsedExpression::Hash();
	for (auto &name : column_names) {
		result ^= StringUtil::CIHash(name);
	}
	return result;
}

bool ColumnRefExpression::Equal(const ColumnRefExpression &a, const ColumnRefExpression &b) {
	if (a.column_names.size() != b.column_names.size()) {
		return false;
	}
	for (idx_t i = 0; i < a.column_names.size(); i++) {
		if (!StringUtil::CIEquals(a.column_names[i], b.column_names[i])) {
			return false;
		}
	}
	return true;
}

unique_ptr<ParsedExpression> ColumnRefExpression::Copy() const {
	auto copy = make_uniq<ColumnRefExpression>(column_names);
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
