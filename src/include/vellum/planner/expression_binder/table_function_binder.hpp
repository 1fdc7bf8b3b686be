#pragma once

#include "vellum/planner/expression_binder.hpp"

#include <string>

namespace vellum {

//! Binds values that must be known at bind time and have no FROM clause of their own: the
//! arguments of a table function, the options of ATTACH and COPY, the inside of COLUMNS(...). A
//! bare identifier that is no lambda parameter and no SQL value function becomes the text of the
//! identifier, so that such values may be written unquoted; a column of an enclosing query is
//! refused, as are subqueries, window functions, aggregates and DEFAULT.
class TableFunctionBinder : public ExpressionBinder {
public:
	TableFunctionBinder(Binder &binder, ClientContext &context, std::string table_function_name = std::string(),
	                    std::string clause_name = "Table function");

	//! The name in the refusal of outer columns; empty inside COLUMNS(...).
	std::string table_function_name;
	//! The prefix of the refusal messages.
	std::string clause_name;

protected:
	BindResult BindExpression(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth,
	                          bool root_expression = false) override;
	BindResult BindColumnReference(unique_ptr<ParsedExpression> &expr_ptr, idx_t depth, bool root_expression);
	std::string UnsupportedAggregateMessage() override;
};

} // namespace vellum
