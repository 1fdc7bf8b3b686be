#include "vellum/parser/statement/returning_clause.hpp"

#include "vellum/common/string_util.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/parser/parsed_expression.hpp"

namespace vellum {

std::string ReturningClauseToString(const vector<unique_ptr<ParsedExpression>> &returning_list) {
	if (returning_list.empty()) {
		return std::string();
	}
	std::string result = " RETURNING ";
	for (idx_t i = 0; i < returning_list.size(); i++) {
		if (i > 0) {
			result += ", ";
		}
		auto &expression = *returning_list[i];
		result += expression.ToString();
		if (!expression.alias.empty()) {
			result += StringUtil::Format(" AS %s", KeywordHelper::WriteOptionallyQuoted(expression.alias, '"', true));
		}
	}
	return result;
}

} // namespace vellum
