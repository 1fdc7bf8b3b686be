#include "vellum/parser/query_node/set_operation_node.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

SetOperationNode::SetOperationNode()
    : QueryNode(QueryNodeType::SET_OPERATION_NODE), setop_type(SetOperationType::NONE), setop_all(false) {}

SetOperationNode::SetOperationNode(SetOperationType setop_type_p, unique_ptr<QueryNode> left_p,
                                   unique_ptr<QueryNode> right_p, vector<unique_ptr<QueryNode>> children,
                                   bool setop_all_p)
    : QueryNode(QueryNodeType::SET_OPERATION_NODE), setop_type(setop_type_p), setop_all(setop_all_p) {
	if (left_p && right_p) {
		left = std::move(left_p);
		right = std::move(right_p);
		return;
	}
	if (children.size() < 2) {
		throw SerializationException("Set Operation requires at least 2 children");
	}
	if (setop_type != SetOperationType::UNION) {
		throw SerializationException("Multiple children in set-operations are only supported for UNION");
	}
	// Fold neighbours pairwise into UNION nodes until two inputs remain, so
	// that the tree stays balanced.
	while (children.size() > 2) {
		vector<unique_ptr<QueryNode>> folded;
		for (idx_t i = 0; i + 1 < children.size(); i += 2) {
			folded.push_back(make_uniq<SetOperationNode>(SetOperationType::UNION, std::move(children[i]),
			                                             std::move(children[i + 1]), vector<unique_ptr<QueryNode>>(),
			                                             setop_all));
		}
		if (children.size() % 2 == 1) {
			folded.push_back(std::move(children.back()));
		}
		children = std::move(folded);
	}
	left = std::move(children[0]);
	right = std::move(children[1]);
}

SetOperationNode::~SetOperationNode() = default;

const vector<unique_ptr<ParsedExpression>> &SetOperationNode::GetSelectList() const {
	return left->GetSelectList();
}

std::string SetOperationNode::ToString() const {
	std::string result = cte_map.ToString();
	result += "(" + left->ToString() + ") ";
	switch (setop_type) {
	case SetOperationType::UNION:
		result += setop_all ? "UNION ALL" : "UNION";
		break;
	case SetOperationType::EXCEPT:
		result += setop_all ? "EXCEPT ALL" : "EXCEPT";
		break;
	case SetOperationType::INTERSECT:
		result += setop_all ? "INTERSECT ALL" : "INTERSECT";
		break;
	case SetOperationType::UNION_BY_NAME:
		result += setop_all ? "UNION ALL BY NAME" : "UNION BY NAME";
		break;
	default:
		throw InternalException("Unsupported set operation type");
	}
	result += " (" + right->ToString() + ")";
	return result + ResultModifiersToString();
}

bool SetOperationNode::Equals(const QueryNode *other_p) const {
	if (!QueryNode::Equals(other_p)) {
		return false;
	}
	if (this == other_p) {
		return true;
	}
	auto &other = other_p->Cast<SetOperationNode>();
	if (setop_type != other.setop_type || setop_all != other.setop_all) {
		return false;
	}
	return left->Equals(other.left.get()) && right->Equals(other.right.get());
}

unique_ptr<QueryNode> SetOperationNode::Copy() const {
	auto copy = make_uniq<SetOperationNode>();
	copy->setop_type = setop_type;
	copy->setop_all = setop_all;
	copy->left = left->Copy();
	copy->right = right->Copy();
	CopyProperties(*copy);
	return std::move(copy);
}

vector<unique_ptr<QueryNode>> SetOperationNode::SerializeChildNodes() const {
	return vector<unique_ptr<QueryNode>>();
}

} // namespace vellum
