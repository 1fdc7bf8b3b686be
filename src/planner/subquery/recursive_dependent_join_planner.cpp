#include "vellum/planner/subquery/recursive_dependent_join_planner.hpp"

#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_subquery_expression.hpp"
#include "vellum/planner/logical_operator.hpp"

namespace vellum {

RecursiveDependentJoinPlanner::RecursiveDependentJoinPlanner(Binder &binder) : binder(binder) {}

void RecursiveDependentJoinPlanner::VisitOperator(LogicalOperator &op) {
	for (auto &child : op.children) {
		VisitOperator(*child);
	}
	if (op.children.empty()) {
		// a leaf holds no subquery that could be joined to an input
		return;
	}
	root = std::move(op.children[0]);
	VisitOperatorExpressions(op);
	op.children[0] = std::move(root);
}

unique_ptr<Expression> RecursiveDependentJoinPlanner::VisitReplace(BoundSubqueryExpression &expr,
                                                                   unique_ptr<Expression> *expr_ptr) {
	return binder.PlanSubquery(expr, root);
}

} // namespace vellum
