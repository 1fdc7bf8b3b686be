#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

class ColumnAliasBinder;

//! Binds a WHERE clause (and join conditions): BOOLEAN result, no DEFAULT, windows or
//! aggregates; a name that is no column may be a select-list alias when an alias binder is given.
class WhereBinder : public ExpressionBinder {
public:
	WhereBinder(Binder &binder, ClientContext &context, optional_ptr<ColumnAliasBinder> column_alias_binder = nullptr);

protected:
	BindResult BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
	                          bool root_expression = false) override;
	bool QualifyColumnAlias(const ColumnRefExpression &colref) override;
	std::string UnsupportedAggregateMessage() override;

private:
	BindResult BindColumnRef(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression);

	optional_ptr<ColumnAliasBinder> column_alias_binder;
};

} // namespace vellum
