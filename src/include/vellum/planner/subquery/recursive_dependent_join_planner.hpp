#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/planner/logical_operator_visitor.hpp"

namespace vellum {

class Binder;
class LogicalOperator;

//! Plans the subqueries that were left inside a finished plan (a LATERAL join whose side holds
//! correlated subqueries that could not be planned while the side was bound). Each operator's
//! leftover subqueries are planned against its first input, which grows by the joins that
//! compute them. Used once per plan by the binder that owns it; single-threaded.
class RecursiveDependentJoinPlanner : public LogicalOperatorVisitor {
public:
	explicit RecursiveDependentJoinPlanner(Binder &binder);

	//! The inputs first, then the operator's own expressions.
	void VisitOperator(LogicalOperator &op) override;

protected:
	unique_ptr<Expression> VisitReplace(BoundSubqueryExpression &expr, unique_ptr<Expression> *expr_ptr) override;

private:
	Binder &binder;
	//! The input of the operator whose expressions are being visited.
	unique_ptr<LogicalOperator> root;
};

} // namespace vellum
