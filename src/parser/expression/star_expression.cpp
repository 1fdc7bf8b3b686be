#include "vellum/parser/expression/star_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/operator_expression.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

StarExpression::StarExpression(std::string relation_name_p)
    : ParsedExpression(ExpressionType::STAR, ExpressionClass::STAR), relation_name(std::move(relation_name_p)) {}

StarExpression::StarExpression(const case_insensitive_set_t &exclude_list_p,
                               qualified_column_set_t qualified_exclude_list)
    : ParsedExpression(ExpressionType::STAR, ExpressionClass::STAR), exclude_list(std::move(qualified_exclude_list)) {
	// A plain name equal to a qualified one already present (b against t.b)
	// is the same key, so the set keeps the qualified entry.
	for (auto &name : exclude_list_p) {
		exclude_list.insert(QualifiedColumnName(name));
	}
}

std::string StarExpression::ToString() const {
	if (expr) {
		return "COLUMNS(" + expr->ToString() + ")";
	}
	std::string result;
	if (columns) {
		result += "COLUMNS(";
	}
	result += relation_name.empty() ? "*" : relation_name + ".*";
	if (!exclude_list.empty()) {
		result += " EXCLUDE (";
		bool first = true;
		for (auto &entry : exclude_list) {
			result += (first ? "" : ", ") + entry.ToString();
			first = false;
		}
		result += ")";
	}
	if (!replace_list.empty()) {
		result += " REPLACE (";
		bool first = true;
		for (auto &entry : replace_list) {
			result += (first ? "" : ", ") + entry.second->ToString() + " AS " +
			          KeywordHelper::WriteOptionallyQuoted(entry.first, '"', true);
			first = false;
		}
		result += ")";
	}
	if (!rename_list.empty()) {
		result += " RENAME (";
		bool first = true;
		for (auto &entry : rename_list) {
			result += (first ? "" : ", ") + entry.first.ToString() + " AS " +
			          KeywordHelper::WriteOptionallyQuoted(entry.second, '"', true);
			first = false;
		}
		result += ")";
	}
	if (columns) {
		result += ")";
	}
	return result;
}

bool StarExpression::Equal(const StarExpression &a, const StarExpression &b) {
	if (a.relation_name != b.relation_name || a.exclude_list.size() != b.exclude_list.size() ||
	    a.rename_list.size() != b.rename_list.size()) {
		return false;
	}
	// The sets match keys loosely (an empty qualifier is a wildcard); equality
	// of two stars needs every part of every entry.
	for (auto &entry : a.exclude_list) {
		bool found = false;
		for (auto &other : b.exclude_list) {
			if (entry == other) {
				found = true;
				break;
			}
		}
		if (!found) {
			return false;
		}
	}
	for (auto &entry : a.rename_list) {
		bool found = false;
		for (auto &other : b.rename_list) {
			if (entry.first == other.first && entry.second == other.second) {
				found = true;
				break;
			}
		}
		if (!found) {
			return false;
		}
	}
	if (a.columns != b.columns || a.replace_list.size() != b.replace_list.size()) {
		return false;
	}
	for (auto &entry : a.replace_list) {
		auto other = b.replace_list.find(entry.first);
		if (other == b.replace_list.end() || !entry.second->Equals(*other->second)) {
			return false;
		}
	}
	return ParsedExpression::Equals(a.expr, b.expr);
}

unique_ptr<ParsedExpression> StarExpression::Copy() const {
	auto copy = make_uniq<StarExpression>(relation_name);
	copy->exclude_list = exclude_list;
	copy->rename_list = rename_list;
	for (auto &entry : replace_list) {
		copy->replace_list[entry.first] = entry.second->Copy();
	}
	copy->columns = columns;
	copy->expr = expr ? expr->Copy() : nullptr;
	CopyProperties(*copy);
	return std::move(copy);
}

case_insensitive_set_t StarExpression::SerializedExcludeList() const {
	case_insensitive_set_t result;
	for (auto &entry : exclude_list) {
		if (!entry.IsQualified()) {
			result.insert(entry.column);
		}
	}
	return result;
}

qualified_column_set_t StarExpression::SerializedQualifiedExcludeList() const {
	qualified_column_set_t result;
	for (auto &entry : exclude_list) {
		if (entry.IsQualified()) {
			result.insert(entry);
		}
	}
	return result;
}

bool StarExpression::IsStar(const ParsedExpression &expression) {
	return expression.expression_class == ExpressionClass::STAR && !expression.Cast<StarExpression>().columns;
}

bool StarExpression::IsColumns(const ParsedExpression &expression) {
	return expression.expression_class == ExpressionClass::STAR && expression.Cast<StarExpression>().columns;
}

bool StarExpression::IsColumnsUnpacked(const ParsedExpression &expression) {
	return expression.type == ExpressionType::OPERATOR_UNPACK;
}

unique_ptr<ParsedExpression>
StarExpression::DeserializeStarExpression(std::string relation_name, const case_insensitive_set_t &exclude_list,
                                          case_insensitive_map_t<unique_ptr<ParsedExpression>> replace_list,
                                          bool columns, unique_ptr<ParsedExpression> expr, bool unpacked,
                                          const qualified_column_set_t &qualified_exclude_list,
                                          qualified_column_map_t<std::string> rename_list) {
	auto star = make_uniq<StarExpression>(exclude_list, qualified_exclude_list);
	star->relation_name = std::move(relation_name);
	star->replace_list = std::move(replace_list);
	star->columns = columns;
	star->expr = std::move(expr);
	star->rename_list = std::move(rename_list);
	if (unpacked) {
		return make_uniq<OperatorExpression>(ExpressionType::OPERATOR_UNPACK, std::move(star));
	}
	return std::move(star);
}

} // namespace vellum
