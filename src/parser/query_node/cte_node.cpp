#include "vellum/parser/query_node/cte_node.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

CTENode::CTENode() : QueryNode(QueryNodeType::CTE_NODE) {}

CTENode::~CTENode() = default;

const vector<unique_ptr<ParsedExpression>> &CTENode::GetSelectList() const {
	return query->GetSelectList();
}

std::string CTENode::ToString() const {
	return child->ToString();
}

bool CTENode::Equals(const QueryNode *other_p) const {
	if (!QueryNode::Equals(other_p)) {
		return false;
	}
	if (this == other_p) {
		return true;
	}
	auto &other = other_p->Cast<CTENode>();
	return query->Equals(other.query.get()) && child->Equals(other.child.get());
}

unique_ptr<QueryNode> CTENode::Copy() const {
	auto copy = make_uniq<CTENode>();
	copy->cte_name = cte_name;
	copy->query = query->Copy();
	copy->child = child->Copy();
	copy->aliases = aliases;
	copy->materialized = materialized;
	CopyProperties(*copy);
	return std::move(copy);
}

void EraseDuplicateCTE(unique_ptr<QueryNode> &node, const std::string &cte_name) {
	unique_ptr<QueryNode> *link = &node;
	while ((*link)->type == QueryNodeType::CTE_NODE) {
		auto &cte = (*link)->Cast<CTENode>();
		if (cte.cte_name == cte_name) {
			// Detach the child first: assigning it frees the node that owns it.
			auto child = std::move(cte.child);
			*link = std::move(child);
		} else {
			link = &cte.child;
		}
	}
}

} // namespace vellum
