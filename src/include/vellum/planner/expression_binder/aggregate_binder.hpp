#pragma once

#include "vellum/planner/expression_binder.hpp"

namespace vellum {

//! Binds the arguments, FILTER and ORDER BY keys of one aggregate call. It takes the place of
//! the clause's binder on the stack of active binders while it lives, so that a failed name is
//! retried in the enclosing queries and not in the clause that holds the aggregate.
class AggregateBinder : public ExpressionBinder {
public:
	AggregateBinder(Binder &binder, ClientContext &context);

protected:
	BindResult BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
	                          bool root_expression = false) override;
	std::string UnsupportedAggregateMessage() override;
};

} // namespace vellum
