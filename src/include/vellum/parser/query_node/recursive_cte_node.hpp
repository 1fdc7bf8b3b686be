#pragma once

#include "vellum/parser/query_node.hpp"

#include <string>

namespace vellum {

//! The definition of a WITH RECURSIVE entry: anchor UNION [ALL] recursive part.
class RecursiveCTENode : public QueryNode {
public:
	static constexpr const QueryNodeType TYPE = QueryNodeType::RECURSIVE_CTE_NODE;

	RecursiveCTENode();
	~RecursiveCTENode() override;

	std::string cte_name;
	bool union_all = false;
	//! The anchor query.
	unique_ptr<QueryNode> left;
	//! The recursive query.
	unique_ptr<QueryNode> right;
	vector<std::string> aliases;
	//! USING KEY targets.
	vector<unique_ptr<ParsedExpression>> key_targets;

public:
	const vector<unique_ptr<ParsedExpression>> &GetSelectList() const override;
	std::string ToString() const override;
	bool Equals(const QueryNode *other) const override;
	unique_ptr<QueryNode> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<QueryNode> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
