#pragma once

#include "vellum/planner/expression.hpp"

namespace vellum {

//! A lambda argument of a list function: its body, the outer values the body refers to and
//! its number of parameters.
class BoundLambdaExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_LAMBDA;

	BoundLambdaExpression(ExpressionType type, LogicalType return_type, unique_ptr<Expression> lambda_expr,
	                      idx_t parameter_count);

	unique_ptr<Expression> lambda_expr;
	vector<unique_ptr<Expression>> captures;
	idx_t parameter_count;

public:
	//! The body's text.
	std::string ToString() const override;
	bool Equals(const BaseExpression &other) const override;
	//! Type, return type, body, parameter count and captures; no alias or query location.
	unique_ptr<Expression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Expression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
