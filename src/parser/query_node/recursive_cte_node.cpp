#include "vellum/parser/query_node/recursive_cte_node.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

RecursiveCTENode::RecursiveCTENode() : QueryNode(QueryNodeType::RECURSIVE_CTE_NODE) {}

RecursiveCTENode::~RecursiveCTENode() = default;

const vector<unique_ptr<ParsedExpression>> &RecursiveCTENode::GetSelectList() const {
	return left->GetSelectList();
}

std::string RecursiveCTENode::ToString() const {
	std::string result = cte_map.ToString();
	result += "(" + left->ToString() + ")";
	result += " UNION ";
	if (union_all) {
		result += " ALL ";
	}
	result += "(" + right->ToString() + ")";
	return result;
}

bool RecursiveCTENode::Equals(const QueryNode *other_p) const {
	if (!QueryNode::Equals(other_p)) {
		return false;
	}
	if (this == other_p) {
		return true;
	}
	auto &other = other_p->Cast<RecursiveCTENode>();
	if (union_all != other.union_all || !ParsedExpression::ListEquals(key_targets, other.key_targets)) {
		return false;
	}
	return left->Equals(other.left.get()) && right->Equals(other.right.get());
}

unique_ptr<QueryNode> RecursiveCTENode::Copy() const {
	auto copy = make_uniq<RecursiveCTENode>();
	copy->cte_name = cte_name;
	copy->union_all = union_all;
	copy->left = left->Copy();
	copy->right = right->Copy();
	copy->aliases = aliases;
	copy->key_targets = ParsedExpression::CopyList(key_targets);
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
