#pragma once

#include "vellum/planner/expression.hpp"

namespace vellum {

//! AND or OR over any number of children; BOOLEAN.
class BoundConjunctionExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_CONJUNCTION;

	explicit BoundConjunctionExpression(ExpressionType type);
	//! children = [left, right].
	BoundConjunctionExpression(ExpressionType type, unique_ptr<Expression> left, unique_ptr<Expression> right);

	vector<unique_ptr<Expression>> children;

public:
	//! "(a AND b AND c)". InternalException for a conjunction without children.
	std::string ToString() const override;
	//! The children as multisets: a AND b equals b AND a.
	bool Equals(const BaseExpression &other) const override;
	bool PropagatesNullValues() const override;
	unique_ptr<Expression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Expression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
