#pragma once

#include "vellum/planner/expression.hpp"

namespace vellum {

//! NOT, IS [NOT] NULL, [NOT] IN, COALESCE, TRY and the other operators, over their children in
//! order.
class BoundOperatorExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_OPERATOR;

	BoundOperatorExpression(ExpressionType type, LogicalType return_type);

	vector<unique_ptr<Expression>> children;

public:
	std::string ToString() const override;
	//! Children equal in order.
	bool Equals(const BaseExpression &other) const override;
	unique_ptr<Expression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Expression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
