#pragma once

#include "vellum/planner/column_binding.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! A bound reference to a column of a child operator.
class BoundColumnRefExpression : public Expression {
public:
	BoundColumnRefExpression(LogicalType type, ColumnBinding binding, idx_t depth = 0)
	    : Expression(std::move(type)), binding(binding), depth(depth) {}

	ColumnBinding binding;
	//! How many subquery levels up the column lives; 0 for the same level.
	idx_t depth;
};

} // namespace vellum
