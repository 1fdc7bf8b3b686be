#pragma once

#include "vellum/common/enums/set_operation_type.hpp"
#include "vellum/parser/query_node.hpp"

namespace vellum {

//! UNION, EXCEPT, INTERSECT and UNION BY NAME of exactly two inputs.
class SetOperationNode : public QueryNode {
public:
	static constexpr const QueryNodeType TYPE = QueryNodeType::SET_OPERATION_NODE;

	SetOperationNode();
	//! Takes left and right when both are present, otherwise builds the node
	//! from the children (UNION only for more than two, folded pairwise).
	//! Throws SerializationException for an unusable list of inputs.
	SetOperationNode(SetOperationType setop_type, unique_ptr<QueryNode> left, unique_ptr<QueryNode> right,
	                 vector<unique_ptr<QueryNode>> children, bool setop_all);
	~SetOperationNode() override;

	SetOperationType setop_type;
	//! ALL (keep duplicates).
	bool setop_all;
	unique_ptr<QueryNode> left;
	unique_ptr<QueryNode> right;

public:
	const vector<unique_ptr<ParsedExpression>> &GetSelectList() const override;
	std::string ToString() const override;
	bool Equals(const QueryNode *other) const override;
	unique_ptr<QueryNode> Copy() const override;
	//! The value of the persisted "children": always empty.
	vector<unique_ptr<QueryNode>> SerializeChildNodes() const;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<QueryNode> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
