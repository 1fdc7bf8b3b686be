#include "vellum/parser/query_node/select_node.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parser/expression_util.hpp"
#include "vellum/parser/keyword_helper.hpp"

namespace vellum {

SelectNode::SelectNode()
    : QueryNode(QueryNodeType::SELECT_NODE), aggregate_handling(AggregateHandling::STANDARD_HANDLING) {}

SelectNode::~SelectNode() = default;

namespace {

//! "DISTINCT " (with "ON (...) ") for every DISTINCT modifier, wherever it
//! stands among the modifiers: the keyword belongs right after SELECT.
std::string DistinctToString(const vector<unique_ptr<ResultModifier>> &modifiers) {
	std::string result;
	for (auto &modifier : modifiers) {
		if (modifier->type != ResultModifierType::DISTINCT_MODIFIER) {
			continue;
		}
		auto &distinct = modifier->Cast<DistinctModifier>();
		result += "DISTINCT ";
		if (!distinct.distinct_on_targets.empty()) {
			result += "ON (";
			for (idx_t i = 0; i < distinct.distinct_on_targets.size(); i++) {
				result += (i > 0 ? ", " : "") + distinct.distinct_on_targets[i]->ToString();
			}
			result += ") ";
		}
	}
	return result;
}

std::string SelectListToString(const vector<unique_ptr<ParsedExpression>> &select_list) {
	std::string result;
	for (idx_t i = 0; i < select_list.size(); i++) {
		auto &entry = select_list[i];
		result += (i > 0 ? ", " : "") + entry->ToString();
		if (!entry->alias.empty()) {
			result += " AS " + KeywordHelper::WriteOptionallyQuoted(entry->alias, '"', true);
		}
	}
	return result;
}

//! Decided by the grouping sets alone: an expression no set refers to is
//! not printed.
std::string GroupByToString(const GroupByNode &group_by, AggregateHandling aggregate_handling) {
	auto &sets = group_by.group_sets;
	if (sets.empty()) {
		return aggregate_handling == AggregateHandling::FORCE_AGGREGATES ? " GROUP BY ALL" : std::string();
	}
	const bool multiple = sets.size() > 1;
	std::string result = multiple ? " GROUP BY GROUPING SETS (" : " GROUP BY ";
	for (idx_t i = 0; i < sets.size(); i++) {
		if (i > 0) {
			result += ",";
		}
		if (sets[i].empty()) {
			result += "()";
			continue;
		}
		if (multiple) {
			result += "(";
		}
		bool first = true;
		for (auto index : sets[i]) {
			result += (first ? "" : ", ") + group_by.group_expressions[index]->ToString();
			first = false;
		}
		if (multiple) {
			result += ")";
		}
	}
	if (multiple) {
		result += ")";
	}
	return result;
}

std::string SampleClauseToString(const SampleOptions &sample) {
	std::string result = " USING SAMPLE " + sample.sample_size.ToString();
	if (sample.is_percentage) {
		result += "%";
	}
	result += " (" + SampleMethodToString(sample.method);
	if (sample.seed.IsValid()) {
		result += ", " + std::to_string(sample.seed.GetIndex());
	}
	return result + ")";
}

} // namespace

std::string SelectNode::ToString() const {
	// SHOW forms become select nodes over a SHOW reference, which prints the
	// whole statement.
	if (from_table && from_table->type == TableReferenceType::SHOW_REF) {
		return from_table->ToString();
	}
	std::string result = cte_map.ToString() + "SELECT " + DistinctToString(modifiers) + SelectListToString(select_list);
	if (from_table && from_table->type != TableReferenceType::EMPTY) {
		result += " FROM " + from_table->ToString();
	}
	if (where_clause) {
		result += " WHERE " + where_clause->ToString();
	}
	result += GroupByToString(group_by, aggregate_handling);
	if (having) {
		result += " HAVING " + having->ToString();
	}
	if (qualify) {
		result += " QUALIFY " + qualify->ToString();
	}
	if (sample) {
		result += SampleClauseToString(*sample);
	}
	return result + ResultModifiersToString();
}

bool SelectNode::Equals(const QueryNode *other_p) const {
	if (!QueryNode::Equals(other_p)) {
		return false;
	}
	if (this == other_p) {
		return true;
	}
	auto &other = other_p->Cast<SelectNode>();
	if (!ExpressionUtil::ListEquals(select_list, other.select_list)) {
		return false;
	}
	if (!TableRef::Equals(from_table, other.from_table)) {
		return false;
	}
	if (!ParsedExpression::Equals(where_clause, other.where_clause)) {
		return false;
	}
	if (!ParsedExpression::ListEquals(group_by.group_expressions, other.group_by.group_expressions)) {
		return false;
	}
	if (group_by.group_sets != other.group_by.group_sets) {
		return false;
	}
	if (!SampleOptions::Equals(sample.get(), other.sample.get())) {
		return false;
	}
	return ParsedExpression::Equals(having, other.having) && ParsedExpression::Equals(qualify, other.qualify);
}

unique_ptr<QueryNode> SelectNode::Copy() const {
	auto copy = make_uniq<SelectNode>();
	copy->select_list = ParsedExpression::CopyList(select_list);
	copy->from_table = from_table ? from_table->Copy() : nullptr;
	copy->where_clause = where_clause ? where_clause->Copy() : nullptr;
	copy->group_by.group_expressions = ParsedExpression::CopyList(group_by.group_expressions);
	copy->group_by.group_sets = group_by.group_sets;
	copy->aggregate_handling = aggregate_handling;
	copy->having = having ? having->Copy() : nullptr;
	copy->qualify = qualify ? qualify->Copy() : nullptr;
	copy->sample = sample ? sample->Copy() : nullptr;
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
