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
	unique_ptr<Expression> Copy() const override;
};

} // namespace vellum
