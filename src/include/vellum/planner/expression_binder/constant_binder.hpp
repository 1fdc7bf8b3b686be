#pragma once

#include "vellum/planner/expression_binder.hpp"

#include <string>

namespace vellum {

//! Binds an expression that must be constant (a DEFAULT value, a SET or PRAGMA value, an AT
//! clause): no columns except SQL value functions, no subqueries, windows or aggregates. The
//! clause text names the clause in refusals.
class ConstantBinder : public ExpressionBinder {
public:
	ConstantBinder(Binder &binder, ClientContext &context, std::string clause);

	std::string clause;

protected:
	BindResult BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
	                          bool root_expression = false) override;
	std::string UnsupportedAggregateMessage() override;
};

} // namespace vellum
