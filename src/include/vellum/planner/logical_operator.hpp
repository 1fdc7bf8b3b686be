#pragma once

#include "vellum/common/enums/logical_operator_type.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! A node of a logical plan. Only the fields every operator has exist so far:
//! its kind, its children and its expressions; the planner completes it.
class LogicalOperator {
public:
	explicit LogicalOperator(LogicalOperatorType type) : type(type) {}
	LogicalOperator(LogicalOperatorType type, vector<unique_ptr<Expression>> expressions)
	    : type(type), expressions(std::move(expressions)) {}
	virtual ~LogicalOperator() = default;

	LogicalOperatorType type;
	vector<unique_ptr<LogicalOperator>> children;

	//! Whether the optimizer runs over a plan with this root.
	virtual bool RequireOptimizer() const { return true; }
	vector<unique_ptr<Expression>> expressions;
};

} // namespace vellum
