#include "vellum/planner/expression/bound_constant_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/value_operations/value_operations.hpp"

namespace vellum {

BoundConstantExpression::BoundConstantExpression(Value value_p)
    : Expression(ExpressionType::VALUE_CONSTANT, ExpressionClass::BOUND_CONSTANT, value_p.type()),
      value(std::move(value_p)) {}

BoundConstantExpression::~BoundConstantExpression() = default;

std::string BoundConstantExpression::ToString() const {
	return value.ToSQLString();
}

hash_t BoundConstantExpression::Hash() const {
	return Expression::Hash() ^ value.Hash();
}

bool BoundConstantExpression::Equals(const BaseExpression &other_p) const {
	if (!Expression::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<BoundConstantExpression>();
	return value.type() == other.value.type() && !ValueOperations::DistinctFrom(value, other.value);
}

unique_ptr<Expression> BoundConstantExpression::Copy() const {
	auto copy = make_uniq<BoundConstantExpression>(value);
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
