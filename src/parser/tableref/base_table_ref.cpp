#include "vellum/parser/tableref/base_table_ref.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

BaseTableRef::BaseTableRef() : TableRef(TableReferenceType::BASE_TABLE) {}

BaseTableRef::~BaseTableRef() = default;

std::string BaseTableRef::ToString() const {
	std::string result;
	if (!catalog_name.empty()) {
		result += KeywordHelper::WriteOptionallyQuoted(catalog_name, '"', true) + ".";
	}
	if (!schema_name.empty()) {
		result += KeywordHelper::WriteOptionallyQuoted(schema_name, '"', true) + ".";
	}
	result += KeywordHelper::WriteOptionallyQuoted(table_name, '"', true);
	result += AliasToString(column_name_alias);
	if (at_clause) {
		result += " " + at_clause->ToString();
	}
	return result + SampleToString();
}

bool BaseTableRef::Equals(const TableRef &other_p) const {
	if (!TableRef::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<BaseTableRef>();
	return catalog_name == other.catalog_name && schema_name == other.schema_name && table_name == other.table_name &&
	       column_name_alias == other.column_name_alias && AtClause::Equals(at_clause.get(), other.at_clause.get());
}

unique_ptr<TableRef> BaseTableRef::Copy() {
	auto copy = make_uniq<BaseTableRef>();
	copy->catalog_name = catalog_name;
	copy->schema_name = schema_name;
	copy->table_name = table_name;
	copy->column_name_alias = column_name_alias;
	copy->at_clause = at_clause ? at_clause->Copy() : nullptr;
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
