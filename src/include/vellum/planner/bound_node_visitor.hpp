#pragma once

#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class BoundQueryNode;
class BoundTableRef;
class Expression;

//! Walks the bound form of a query before it is planned: a bound query node, its table
//! references and every expression they hold. Subclasses override the visits they care about and
//! call the base to keep descending. Not thread-safe; a walk changes the tree only where a
//! subclass does.
class BoundNodeVisitor {
public:
	virtual ~BoundNodeVisitor() = default;

	//! The node's expressions and FROM clause, then its result modifiers. NotImplementedException
	//! for a kind of node the walk does not know.
	virtual void VisitBoundQueryNode(BoundQueryNode &node);
	//! The children of the reference (join sides and condition, a subquery's node, VALUES rows).
	//! NotImplementedException for a kind of reference the walk does not know.
	virtual void VisitBoundTableRef(BoundTableRef &ref);
	//! InternalException for an empty slot; otherwise the expression's children.
	virtual void VisitExpression(unique_ptr<Expression> &expression);
	virtual void VisitExpressionChildren(Expression &expression);
};

} // namespace vellum
