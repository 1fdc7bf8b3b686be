#pragma once

#include "vellum/common/column_positions.hpp"
#include "vellum/planner/expression_binder.hpp"

#include <string>

namespace vellum {

class ColumnList;

//! Binds a CHECK constraint against the table's own columns (not a FROM clause): each column
//! becomes a reference to its storage position and is recorded in `bound_columns`; a generated
//! column stands for the expression that generates it. Subqueries, window functions and
//! aggregates are refused; the result is cast to INTEGER.
class CheckBinder : public ExpressionBinder {
public:
	CheckBinder(Binder &binder, ClientContext &context, std::string table, const ColumnList &columns,
	            physical_index_set_t &bound_columns);

	std::string table;
	const ColumnList &columns;
	//! Owned by the caller: every stored column the constraint reads.
	physical_index_set_t &bound_columns;

protected:
	BindResult BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
	                          bool root_expression = false) override;
	BindResult BindCheckColumn(ColumnRefExpression &colref);
	std::string UnsupportedAggregateMessage() override;
};

} // namespace vellum
