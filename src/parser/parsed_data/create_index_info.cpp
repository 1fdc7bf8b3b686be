#include "vellum/parser/parsed_data/create_index_info.hpp"

#include "vellum/common/string_util.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/parser/parsed_expression_iterator.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

namespace {

//! Strips the indexed table's name from qualified column references, so that
//! t.a of table t prints as a; the comparison of the table name is exact.
void RemoveTableQualificationRecursive(unique_ptr<ParsedExpression> &expression, const std::string &table_name) {
	ParsedExpressionIterator::VisitExpressionClassMutable(
	    expression, ExpressionClass::COLUMN_REF, [&](unique_ptr<ParsedExpression> &node) {
		    auto &column_ref = node->Cast<ColumnRefExpression>();
		    if (column_ref.IsQualified() && column_ref.GetTableName() == table_name) {
			    column_ref.column_names.erase(column_ref.column_names.begin());
		    }
	    });
}

//! The text of an option value as the plain value prints.
std::string OptionValueText(const Value &value) {
	if (value.IsNull()) {
		return "NULL";
	}
	return StringValue::Get(value.DefaultCastAs(LogicalType::VARCHAR));
}

} // namespace

CreateIndexInfo::CreateIndexInfo()
    : CreateInfo(CatalogType::INDEX_ENTRY, std::string()), constraint_type(IndexConstraintType::NONE) {}

CreateIndexInfo::CreateIndexInfo(const CreateIndexInfo &other)
    : CreateInfo(CatalogType::INDEX_ENTRY, other.schema), table(other.table), name(other.name), options(other.options),
      index_type_name(other.index_type_name), constraint_type(other.constraint_type), column_ids(other.column_ids),
      scan_types(other.scan_types), names(other.names) {}

CreateIndexInfo::~CreateIndexInfo() = default;

unique_ptr<CreateInfo> CreateIndexInfo::Copy() const {
	auto result = make_uniq<CreateIndexInfo>(*this);
	CopyProperties(*result);
	for (auto &expression : expressions) {
		result->expressions.push_back(expression->Copy());
	}
	for (auto &expression : parsed_expressions) {
		result->parsed_expressions.push_back(expression->Copy());
	}
	return std::move(result);
}

vector<std::string> CreateIndexInfo::ExpressionsToList() const {
	vector<std::string> list;
	for (auto &expression : parsed_expressions) {
		auto copy = expression->Copy();
		RemoveTableQualificationRecursive(copy, table);
		bool plain_column =
		    copy->type == ExpressionType::COLUMN_REF && !copy->Cast<ColumnRefExpression>().IsQualified();
		list.push_back(plain_column ? copy->ToString() : "(" + copy->ToString() + ")");
	}
	return list;
}

std::string CreateIndexInfo::ExpressionsToString() const {
	return StringUtil::Join(ExpressionsToList(), ", ");
}

std::string CreateIndexInfo::ToString() const {
	std::string result = "CREATE";
	if (constraint_type == IndexConstraintType::UNIQUE) {
		result += " UNIQUE";
	}
	result += " INDEX ";
	if (on_conflict == OnCreateConflict::IGNORE_ON_CONFLICT) {
		result += "IF NOT EXISTS ";
	}
	result += KeywordHelper::WriteOptionallyQuoted(name, '"', true);
	result += " ON ";
	result += ParseInfo::QualifierToString(temporary ? std::string() : catalog, schema, table);
	if (index_type_name != "ART") {
		result += " USING " + KeywordHelper::WriteOptionallyQuoted(index_type_name, '"', true) + " ";
	}
	result += "(" + ExpressionsToString() + ")";
	if (!options.empty()) {
		result += " WITH (";
		idx_t i = 0;
		for (auto &option : options) {
			if (i++ > 0) {
				result += ", ";
			}
			result += StringUtil::Format("%s = %s", option.first, OptionValueText(option.second));
		}
		result += " )";
	}
	return result + ";";
}

} // namespace vellum
