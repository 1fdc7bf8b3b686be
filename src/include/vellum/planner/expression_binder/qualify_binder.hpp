#pragma once

#include "vellum/planner/expression_binder/base_select_binder.hpp"
#include "vellum/planner/expression_binder/column_alias_binder.hpp"

namespace vellum {

//! Binds QUALIFY: BOOLEAN result; window functions and aggregates allowed; a name that is no
//! FROM column may be a select-list alias.
class QualifyBinder : public BaseSelectBinder {
public:
	QualifyBinder(Binder &binder, ClientContext &context, BoundSelectNode &node, BoundGroupInformation &info);

protected:
	BindResult BindColumnRef(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) override;

private:
	ColumnAliasBinder column_alias_binder;
};

} // namespace vellum
