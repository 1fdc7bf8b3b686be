#pragma once

#include "vellum/function/aggregate_function.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! A bound call of an aggregate function, with its DISTINCT flag and FILTER condition.
//!
//! The ORDER BY given inside the call is attached by the expression binder once order
//! modifiers exist.
class BoundAggregateExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_AGGREGATE;

	//! The return type is the overload's return type.
	BoundAggregateExpression(AggregateFunction function, vector<unique_ptr<Expression>> children,
	                         unique_ptr<Expression> filter, unique_ptr<FunctionData> bind_data,
	                         AggregateType aggregate_type);
	~BoundAggregateExpression() override;

	//! The chosen overload.
	AggregateFunction function;
	//! The arguments.
	vector<unique_ptr<Expression>> children;
	//! What the overload's bind callback produced; may be null.
	unique_ptr<FunctionData> bind_data;
	AggregateType aggregate_type;
	//! The FILTER (WHERE ...) condition; may be null.
	unique_ptr<Expression> filter;

public:
	bool IsDistinct() const {
		return aggregate_type == AggregateType::DISTINCT;
	}
	//! Aggregates are never foldable.
	bool IsFoldable() const override;
	unique_ptr<Expression> Copy() const override;
};

} // namespace vellum
