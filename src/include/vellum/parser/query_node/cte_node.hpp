#pragma once

#include "vellum/common/enums/cte_materialize.hpp"
#include "vellum/parser/query_node.hpp"

#include <string>

namespace vellum {

//! One common table expression placed above the query that sees it: `query`
//! defines it, `child` is the next CTE node or, at the end of the chain, the
//! query node whose WITH clause holds the definitions.
class CTENode : public QueryNode {
public:
	static constexpr const QueryNodeType TYPE = QueryNodeType::CTE_NODE;

	CTENode();
	~CTENode() override;

	std::string cte_name;
	unique_ptr<QueryNode> query;
	unique_ptr<QueryNode> child;
	vector<std::string> aliases;
	CTEMaterialize materialized = CTEMaterialize::CTE_MATERIALIZE_DEFAULT;

public:
	const vector<unique_ptr<ParsedExpression>> &GetSelectList() const override;
	//! The child's text: the definitions print with the WITH clause below.
	std::string ToString() const override;
	bool Equals(const QueryNode *other) const override;
	unique_ptr<QueryNode> Copy() const override;

	//! A materialized CTE is written as itself, without duplicates of its name
	//! below it; any other writes its child in its place.
	void Serialize(Serializer &serializer) const override;
	//! Returns the child read; the CTE comes back through the WITH clause.
	static unique_ptr<QueryNode> Deserialize(Deserializer &deserializer);
};

//! Removes every CTE node named `cte_name` (compared exactly) from the chain
//! that starts at `node`, stopping at the first node that is not a CTE node.
void EraseDuplicateCTE(unique_ptr<QueryNode> &node, const std::string &cte_name);

} // namespace vellum
