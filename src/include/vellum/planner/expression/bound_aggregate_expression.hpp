#pragma once

#include "vellum/function/aggregate_function.hpp"
#include "vellum/planner/bound_result_modifier.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! A bound call of an aggregate function, with its DISTINCT flag, FILTER condition and the
//! ORDER BY given inside the call.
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
	//! The ORDER BY inside the call; may be null.
	unique_ptr<BoundOrderModifier> order_bys;

public:
	bool IsDistinct() const { return aggregate_type == AggregateType::DISTINCT; }
	bool IsAggregate() const override { return true; }
	//! Aggregates are never foldable.
	bool IsFoldable() const override;
	//! The call as SQL: name(DISTINCT args ORDER BY keys) FILTER (WHERE cond).
	std::string ToString() const override;
	//! Function, DISTINCT, children, filter, ORDER BY and bind data equal.
	bool Equals(const BaseExpression &other) const override;
	unique_ptr<Expression> Copy() const override;
	//! NotImplementedException until aggregate serialization exists.
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
