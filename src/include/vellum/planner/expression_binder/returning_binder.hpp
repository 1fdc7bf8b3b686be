#pragma once

#include "vellum/planner/expression_binder.hpp"

namespace vellum {

//! Binds the RETURNING list of a data-changing statement: no subqueries.
class ReturningBinder : public ExpressionBinder {
public:
	ReturningBinder(Binder &binder, ClientContext &context);

protected:
	BindResult BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
	                          bool root_expression = false) override;
};

} // namespace vellum
