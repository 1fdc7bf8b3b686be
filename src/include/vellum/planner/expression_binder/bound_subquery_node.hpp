#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/parser/query_node.hpp"

namespace vellum {

class Binder;
class BoundQueryNode;
class SelectStatement;

//! Stands in a parsed subquery expression once its query has been bound, so that binding the
//! same parsed expression again (after a failure elsewhere in it, or in an enclosing query) does
//! not bind the subquery twice. Keeps the child binder, the bound node and the statement as
//! parsed. It cannot be printed, copied or stored: each raises InternalException.
class BoundSubqueryNode : public QueryNode {
public:
	static constexpr const QueryNodeType TYPE = QueryNodeType::BOUND_SUBQUERY_NODE;

	BoundSubqueryNode(shared_ptr<Binder> subquery_binder, unique_ptr<BoundQueryNode> bound_node,
	                  unique_ptr<SelectStatement> subquery);
	~BoundSubqueryNode() override;

	shared_ptr<Binder> subquery_binder;
	unique_ptr<BoundQueryNode> bound_node;
	unique_ptr<SelectStatement> subquery;

public:
	const vector<unique_ptr<ParsedExpression>> &GetSelectList() const override;
	std::string ToString() const override;
	unique_ptr<QueryNode> Copy() const override;
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
