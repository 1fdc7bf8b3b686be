#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <functional>

namespace vellum {

class BoundAggregateExpression;
class BoundBetweenExpression;
class BoundCaseExpression;
class BoundCastExpression;
class BoundColumnRefExpression;
class BoundComparisonExpression;
class BoundConjunctionExpression;
class BoundConstantExpression;
class BoundDefaultExpression;
class BoundFunctionExpression;
class BoundOperatorExpression;
class BoundParameterExpression;
class BoundReferenceExpression;
class BoundSubqueryExpression;
class BoundUnnestExpression;
class BoundWindowExpression;
class Expression;
class LogicalOperator;

//! Walks a logical plan bottom-up: the children of an operator, then every expression the
//! operator holds, offering each expression to a per-class replacement hook before descending
//! into it. Keeps projection maps valid when a visit changes a child's columns. Passes derive
//! from it and override what they need.
class LogicalOperatorVisitor {
public:
	virtual ~LogicalOperatorVisitor() = default;

	//! The children, then the expressions of the operator.
	virtual void VisitOperator(LogicalOperator &op);
	//! Offers the expression in the slot to its VisitReplace; a returned expression replaces it
	//! (and is not visited), otherwise the walk descends into the children.
	virtual void VisitExpression(unique_ptr<Expression> *expression);
	virtual void VisitExpressionChildren(Expression &expression);

	void VisitOperatorChildren(LogicalOperator &op);
	void VisitOperatorWithProjectionMapChildren(LogicalOperator &op);
	//! Visits the child and re-derives the projection map when the child's bindings changed; the
	//! map becomes empty (pass everything) when a mapped column disappeared.
	void VisitChildOfOperatorWithProjectionMap(LogicalOperator &child, vector<idx_t> &projection_map);
	void VisitOperatorExpressions(LogicalOperator &op);

	//! Every expression slot the operator holds: the kind-specific ones first, then
	//! `expressions`. Children are not visited.
	static void EnumerateExpressions(LogicalOperator &op,
	                                 const std::function<void(unique_ptr<Expression> *child)> &callback);

protected:
	// Each returns null to keep the expression and descend, or the replacement.
	virtual unique_ptr<Expression> VisitReplace(BoundAggregateExpression &expr, unique_ptr<Expression> *expr_ptr);
	virtual unique_ptr<Expression> VisitReplace(BoundBetweenExpression &expr, unique_ptr<Expression> *expr_ptr);
	virtual unique_ptr<Expression> VisitReplace(BoundCaseExpression &expr, unique_ptr<Expression> *expr_ptr);
	virtual unique_ptr<Expression> VisitReplace(BoundCastExpression &expr, unique_ptr<Expression> *expr_ptr);
	virtual unique_ptr<Expression> VisitReplace(BoundColumnRefExpression &expr, unique_ptr<Expression> *expr_ptr);
	virtual unique_ptr<Expression> VisitReplace(BoundComparisonExpression &expr, unique_ptr<Expression> *expr_ptr);
	virtual unique_ptr<Expression> VisitReplace(BoundConjunctionExpression &expr, unique_ptr<Expression> *expr_ptr);
	virtual unique_ptr<Expression> VisitReplace(BoundConstantExpression &expr, unique_ptr<Expression> *expr_ptr);
	virtual unique_ptr<Expression> VisitReplace(BoundDefaultExpression &expr, unique_ptr<Expression> *expr_ptr);
	virtual unique_ptr<Expression> VisitReplace(BoundFunctionExpression &expr, unique_ptr<Expression> *expr_ptr);
	virtual unique_ptr<Expression> VisitReplace(BoundOperatorExpression &expr, unique_ptr<Expression> *expr_ptr);
	virtual unique_ptr<Expression> VisitReplace(BoundReferenceExpression &expr, unique_ptr<Expression> *expr_ptr);
	virtual unique_ptr<Expression> VisitReplace(BoundSubqueryExpression &expr, unique_ptr<Expression> *expr_ptr);
	virtual unique_ptr<Expression> VisitReplace(BoundParameterExpression &expr, unique_ptr<Expression> *expr_ptr);
	virtual unique_ptr<Expression> VisitReplace(BoundWindowExpression &expr, unique_ptr<Expression> *expr_ptr);
	virtual unique_ptr<Expression> VisitReplace(BoundUnnestExpression &expr, unique_ptr<Expression> *expr_ptr);
};

} // namespace vellum
