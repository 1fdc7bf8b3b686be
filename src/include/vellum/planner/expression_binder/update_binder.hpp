#pragma once

#include "vellum/planner/expression_binder.hpp"

namespace vellum {

//! Binds the SET expressions of an UPDATE: no windows or aggregates.
class UpdateBinder : public ExpressionBinder {
public:
	UpdateBinder(Binder &binder, ClientContext &context);

protected:
	BindResult BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
	                          bool root_expression = false) override;
	std::string UnsupportedAggregateMessage() override;
};

} // namespace vellum
