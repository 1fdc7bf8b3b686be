#pragma once

#include "vellum/planner/expression_binder.hpp"

namespace vellum {

//! Binds the values of an INSERT (and VALUES lists): no DEFAULT inside expressions, no windows
//! or aggregates.
class InsertBinder : public ExpressionBinder {
public:
	InsertBinder(Binder &binder, ClientContext &context);

protected:
	BindResult BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
	                          bool root_expression = false) override;
	std::string UnsupportedAggregateMessage() override;
};

} // namespace vellum
