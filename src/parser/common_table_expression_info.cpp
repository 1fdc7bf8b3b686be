#include "vellum/parser/common_table_expression_info.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parser/keyword_helper.hpp"
#include "vellum/parser/query_node.hpp"
#include "vellum/parser/statement/select_statement.hpp"

namespace vellum {

CommonTableExpressionInfo::CommonTableExpressionInfo() = default;
CommonTableExpressionInfo::~CommonTableExpressionInfo() = default;

unique_ptr<CommonTableExpressionInfo> CommonTableExpressionInfo::Copy() const {
	auto copy = make_uniq<CommonTableExpressionInfo>();
	copy->aliases = aliases;
	copy->key_targets = ParsedExpression::CopyList(key_targets);
	copy->query = query ? query->CopySelect() : nullptr;
	copy->materialized = materialized;
	return copy;
}

CommonTableExpressionMap::CommonTableExpressionMap() = default;
CommonTableExpressionMap::~CommonTableExpressionMap() = default;
CommonTableExpressionMap::CommonTableExpressionMap(CommonTableExpressionMap &&other) noexcept = default;
CommonTableExpressionMap &CommonTableExpressionMap::operator=(CommonTableExpressionMap &&other) noexcept = default;

CommonTableExpressionMap CommonTableExpressionMap::Copy() const {
	CommonTableExpressionMap copy;
	for (auto &entry : map) {
		copy.map[entry.first] = entry.second->Copy();
	}
	return copy;
}

std::string CommonTableExpressionMap::ToString() const {
	if (map.empty()) {
		return std::string();
	}
	bool recursive = false;
	for (auto &entry : map) {
		auto &query = entry.second->query;
		if (query && query->node && query->node->type == QueryNodeType::RECURSIVE_CTE_NODE) {
			recursive = true;
		}
	}
	std::string result = recursive ? "WITH RECURSIVE " : "WITH ";
	bool first = true;
	for (auto &entry : map) {
		auto &info = *entry.second;
		result += (first ? "" : ", ") + KeywordHelper::WriteOptionallyQuoted(entry.first, '"', true);
		first = false;
		if (!info.aliases.empty()) {
			result += " (";
			for (idx_t i = 0; i < info.aliases.size(); i++) {
				result += (i > 0 ? ", " : "") + KeywordHelper::WriteOptionallyQuoted(info.aliases[i], '"', true);
			}
			result += ")";
		}
		if (!info.key_targets.empty()) {
			result += " USING KEY (";
			for (idx_t i = 0; i < info.key_targets.size(); i++) {
				result += (i > 0 ? ", " : "") + info.key_targets[i]->ToString();
			}
			result += ") ";
		}
		switch (info.materialized) {
		case CTEMaterialize::CTE_MATERIALIZE_ALWAYS:
			result += " AS MATERIALIZED (";
			break;
		case CTEMaterialize::CTE_MATERIALIZE_NEVER:
			result += " AS NOT MATERIALIZED (";
			break;
		default:
			result += " AS (";
			break;
		}
		result += info.query->ToString() + ")";
	}
	return result;
}

} // namespace vellum
