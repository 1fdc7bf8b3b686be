#include "vellum/parser/qualified_name.hpp"

#include "vellum/common/string_util.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

std::string QualifiedColumnName::ToString() const {
	std::string result;
	for (auto *part : {&catalog, &schema, &table}) {
		if (!part->empty()) {
			result += KeywordHelper::WriteOptionallyQuoted(*part, '"', true) + ".";
		}
	}
	return result + KeywordHelper::WriteOptionallyQuoted(column, '"', true);
}

bool QualifiedColumnName::operator==(const QualifiedColumnName &other) const {
	return StringUtil::CIEquals(catalog, other.catalog) && StringUtil::CIEquals(schema, other.schema) &&
	       StringUtil::CIEquals(table, other.table) && StringUtil::CIEquals(column, other.column);
}

uint64_t QualifiedColumnHashFunction::operator()(const QualifiedColumnName &name) const {
	return StringUtil::CIHash(name.column);
}

namespace {

//! An empty qualifier matches any other.
bool QualifierMatches(const std::string &a, const std::string &b) {
	return a.empty() || b.empty() || StringUtil::CIEquals(a, b);
}

} // namespace

bool QualifiedColumnEquality::operator()(const QualifiedColumnName &a, const QualifiedColumnName &b) const {
	return StringUtil::CIEquals(a.column, b.column) && QualifierMatches(a.catalog, b.catalog) &&
	       QualifierMatches(a.schema, b.schema) && QualifierMatches(a.table, b.table);
}

} // namespace vellum
