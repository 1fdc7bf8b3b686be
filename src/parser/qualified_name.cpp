#include "vellum/parser/qualified_name.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/parser/parsed_data/parse_info.hpp"

namespace vellum {

vector<std::string> QualifiedName::ParseComponents(const std::string &input) {
	vector<std::string> result;
	std::string component;
	for (idx_t position = 0; position < input.size(); position++) {
		char c = input[position];
		if (c == '"') {
			// no escape inside: a doubled quote closes one part and opens the next
			auto closing = input.find('"', position + 1);
			if (closing == std::string::npos) {
				throw ParserException("Unterminated quote in qualified name! (input: %s)", input);
			}
			component += input.substr(position + 1, closing - position - 1);
			position = closing;
		} else if (c == '.') {
			result.push_back(std::move(component));
			component.clear();
		} else {
			component += c;
		}
	}
	if (!component.empty()) {
		result.push_back(std::move(component));
	}
	return result;
}

QualifiedName QualifiedName::Parse(const std::string &input) {
	auto components = ParseComponents(input);
	QualifiedName result;
	switch (components.size()) {
	case 0:
		break;
	case 1:
		result.name = components[0];
		break;
	case 2:
		result.schema = components[0];
		result.name = components[1];
		break;
	case 3:
		result.catalog = components[0];
		result.schema = components[1];
		result.name = components[2];
		break;
	default:
		throw ParserException("Expected catalog.entry, schema.entry or entry: too many entries found (input: %s)",
		                      input);
	}
	return result;
}

std::string QualifiedName::ToString() const {
	return ParseInfo::QualifierToString(catalog, schema, name);
}

QualifiedColumnName QualifiedColumnName::Parse(const std::string &input) {
	auto components = QualifiedName::ParseComponents(input);
	switch (components.size()) {
	case 1:
		return QualifiedColumnName(components[0]);
	case 2:
		return QualifiedColumnName(components[0], components[1]);
	case 3:
		return QualifiedColumnName(std::string(), components[0], components[1], components[2]);
	case 4:
		return QualifiedColumnName(components[0], components[1], components[2], components[3]);
	default:
		throw ParserException("Expected at most 4 entries (catalog.schema.table.column), but found %zu entries "
		                      "(input: %s)",
		                      components.size(), input);
	}
}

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
