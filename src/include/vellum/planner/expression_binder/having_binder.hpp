#pragma once

#include "vellum/common/enums/aggregate_handling.hpp"
#include "vellum/planner/expression_binder/base_select_binder.hpp"
#include "vellum/planner/expression_binder/column_alias_binder.hpp"

namespace vellum {

//! Binds HAVING: BOOLEAN result; names are groups, aggregates, SQL value functions or select-list
//! aliases; no window functions.
class HavingBinder : public BaseSelectBinder {
public:
	HavingBinder(Binder &binder, ClientContext &context, BoundSelectNode &node, BoundGroupInformation &info,
	             AggregateHandling aggregate_handling);

	unique_ptr<ParsedExpression> QualifyColumnName(ColumnRefExpression &colref, ErrorData &error) override;

protected:
	BindResult BindWindow(WindowExpression &expr, idx_t depth) override;
	BindResult BindColumnRef(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) override;

private:
	ColumnAliasBinder column_alias_binder;
	AggregateHandling aggregate_handling;
};

} // namespace vellum
