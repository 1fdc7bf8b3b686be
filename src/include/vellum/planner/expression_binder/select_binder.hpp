#pragma once

#include "vellum/planner/expression_binder/base_select_binder.hpp"

namespace vellum {

//! Binds the select list: a name that is no FROM column may be the alias of an entry to its
//! left, which expands into a copy of that entry.
class SelectBinder : public BaseSelectBinder {
public:
	SelectBinder(Binder &binder, ClientContext &context, BoundSelectNode &node, BoundGroupInformation &info);

protected:
	bool QualifyColumnAlias(const ColumnRefExpression &colref) override;
	unique_ptr<ParsedExpression> GetSQLValueFunction(const std::string &column_name) override;
	BindResult BindColumnRef(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression) override;
	//! UNNEST belongs in the select list; NotImplementedException until its binding exists.
	BindResult BindUnnest(FunctionExpression &expr, idx_t depth, bool root_expression) override;

	//! The nesting of UNNEST calls, used by UNNEST binding.
	idx_t unnest_level = 0;
};

} // namespace vellum
