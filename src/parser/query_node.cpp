#include "vellum/parser/query_node.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/query_node/cte_node.hpp"
#include "vellum/parser/statement/select_statement.hpp"

namespace vellum {

namespace {

bool CTEMapsEqual(const CommonTableExpressionMap &a, const CommonTableExpressionMap &b) {
	if (a.map.size() != b.map.size()) {
		return false;
	}
	for (auto &entry : a.map) {
		auto other = b.map.find(entry.first);
		if (other == b.map.end()) {
			return false;
		}
		auto &left = *entry.second;
		auto &right = *other->second;
		if (left.aliases != right.aliases || !ParsedExpression::ListEquals(left.key_targets, right.key_targets)) {
			return false;
		}
		if (!left.query->Equals(*right.query)) {
			return false;
		}
	}
	return true;
}

} // namespace

bool QueryNode::Equals(const QueryNode *other) const {
	if (!other) {
		return false;
	}
	if (this == other) {
		return true;
	}
	if (type != other->type || modifiers.size() != other->modifiers.size()) {
		return false;
	}
	for (idx_t i = 0; i < modifiers.size(); i++) {
		if (!modifiers[i]->Equals(*other->modifiers[i])) {
			return false;
		}
	}
	return CTEMapsEqual(cte_map, other->cte_map);
}

void QueryNode::CopyProperties(QueryNode &other) const {
	for (auto &modifier : modifiers) {
		other.modifiers.push_back(modifier->Copy());
	}
	for (auto &entry : cte_map.map) {
		other.cte_map.map[entry.first] = entry.second->Copy();
	}
}

std::string QueryNode::ResultModifiersToString() const {
	std::string result;
	for (auto &modifier : modifiers) {
		switch (modifier->type) {
		case ResultModifierType::ORDER_MODIFIER: {
			auto &order = modifier->Cast<OrderModifier>();
			result += " ORDER BY ";
			for (idx_t i = 0; i < order.orders.size(); i++) {
				result += (i > 0 ? ", " : "") + order.orders[i].ToString();
			}
			break;
		}
		case ResultModifierType::LIMIT_MODIFIER: {
			auto &limit = modifier->Cast<LimitModifier>();
			if (limit.limit) {
				result += " LIMIT " + limit.limit->ToString();
			}
			if (limit.offset) {
				result += " OFFSET " + limit.offset->ToString();
			}
			break;
		}
		case ResultModifierType::LIMIT_PERCENT_MODIFIER: {
			auto &limit = modifier->Cast<LimitPercentModifier>();
			if (limit.limit) {
				result += " LIMIT (" + limit.limit->ToString() + ") %";
			}
			if (limit.offset) {
				result += " OFFSET " + limit.offset->ToString();
			}
			break;
		}
		default:
			break;
		}
	}
	return result;
}

void QueryNode::AddDistinct() {
	for (idx_t i = modifiers.size(); i > 0; i--) {
		auto &modifier = *modifiers[i - 1];
		if (modifier.type == ResultModifierType::DISTINCT_MODIFIER) {
			if (modifier.Cast<DistinctModifier>().distinct_on_targets.empty()) {
				return;
			}
		} else if (modifier.type == ResultModifierType::LIMIT_MODIFIER ||
		           modifier.type == ResultModifierType::LIMIT_PERCENT_MODIFIER) {
			break;
		}
	}
	modifiers.push_back(make_uniq<DistinctModifier>());
}

void QueryNode::ExtractCTENodes(unique_ptr<QueryNode> &query_node) {
	if (query_node->cte_map.map.empty()) {
		return;
	}
	vector<unique_ptr<CTENode>> cte_nodes;
	for (auto &entry : query_node->cte_map.map) {
		auto &info = *entry.second;
		auto cte = make_uniq<CTENode>();
		cte->cte_name = entry.first;
		cte->query = info.query->node->Copy();
		cte->aliases = info.aliases;
		cte->materialized = info.materialized;
		cte_nodes.push_back(std::move(cte));
	}
	// The last entry sits directly above the query; the first one ends up on top.
	auto root = std::move(query_node);
	for (idx_t i = cte_nodes.size(); i > 0; i--) {
		auto &cte = cte_nodes[i - 1];
		cte->cte_map = root->cte_map.Copy();
		cte->child = std::move(root);
		root = std::move(cte);
	}
	query_node = std::move(root);
}

void QueryNode::ThrowCastMismatch() {
	throw InternalException("Failed to cast query node to type - query node type mismatch");
}

} // namespace vellum
