#pragma once

#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! Computes one output column per expression.
class LogicalProjection : public LogicalOperator {
public:
	LogicalProjection(idx_t table_index, vector<unique_ptr<Expression>> select_list)
	    : LogicalOperator(LogicalOperatorType::LOGICAL_PROJECTION, std::move(select_list)), table_index(table_index) {}

	idx_t table_index;
};

} // namespace vellum
