#include "vellum/planner/expression/bound_constant_expression.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

BoundConstantExpression::BoundConstantExpression(Value value_p)
    : Expression(ExpressionType::VALUE_CONSTANT, ExpressionClass::BOUND_CONSTANT, value_p.type()),
      value(std::move(value_p)) {
}

BoundConstantExpression::~BoundConstantExpression() = default;

unique_ptr<Expression> BoundConstantExpression::Copy() const {
	auto copy = make_uniq<BoundConstantExpression>(value);
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
