#pragma once

#include "vellum/planner/correlated_columns.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

class LogicalOperator;

//! Stands for the left side of a join while its right side is bound: a name the right side
//! cannot resolve in its own scope is looked up here and becomes a correlated column of the
//! right side (a LATERAL reference). Lives on the stack of the join binding.
class LateralBinder : public ExpressionBinder {
public:
	LateralBinder(Binder &binder, ClientContext &context);

	//! The left-side columns the right side referred to, most recent first.
	CorrelatedColumns correlated_columns;

	//! Records every correlated column reference of the bound tree, once per binding.
	void ExtractCorrelatedColumns(Expression &expr);
	//! Lowers by one the depth of every reference to one of the columns inside the plan, also
	//! inside its subqueries and nested joins: a right side that turned out not to be lateral
	//! was bound one level too deep.
	static void ReduceExpressionDepth(LogicalOperator &op, const CorrelatedColumns &info);

protected:
	BindResult BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
	                          bool root_expression = false) override;
	std::string UnsupportedAggregateMessage() override;

private:
	BindResult BindColumnRef(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression);
};

} // namespace vellum
