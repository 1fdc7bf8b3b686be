#include "vellum/planner/expression/bound_default_expression.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

BoundDefaultExpression::BoundDefaultExpression(LogicalType type)
    : Expression(ExpressionType::VALUE_DEFAULT, ExpressionClass::BOUND_DEFAULT, std::move(type)) {}

std::string BoundDefaultExpression::ToString() const {
	return "DEFAULT";
}

unique_ptr<Expression> BoundDefaultExpression::Copy() const {
	return make_uniq<BoundDefaultExpression>(return_type);
}

} // namespace vellum
