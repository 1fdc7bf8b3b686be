#pragma once

#include "vellum/common/types/value.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

//! A constant: a value known while binding.
class BoundConstantExpression : public Expression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::BOUND_CONSTANT;

	//! The return type is the value's type.
	explicit BoundConstantExpression(Value value);
	~BoundConstantExpression() override;

	Value value;

public:
	//! The value as an SQL literal.
	std::string ToString() const override;
	hash_t Hash() const override;
	//! Equal types and values not distinct: two NULLs of one type are equal.
	bool Equals(const BaseExpression &other) const override;
	unique_ptr<Expression> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<Expression> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
