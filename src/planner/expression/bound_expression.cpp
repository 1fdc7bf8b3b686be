#include "vellum/planner/expression/bound_expression.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

BoundExpression::BoundExpression(unique_ptr<Expression> expr_p)
    : ParsedExpression(ExpressionType::INVALID, ExpressionClass::BOUND_EXPRESSION), expr(std::move(expr_p)) {
	// the checked pointer reports a null expression
	alias = expr->alias;
}

unique_ptr<Expression> &BoundExpression::GetExpression(ParsedExpression &expr) {
	auto &bound = expr.Cast<BoundExpression>();
	if (!bound.expr) {
		throw InternalException("BoundExpression::GetExpression called on empty bound expression");
	}
	return bound.expr;
}

std::string BoundExpression::ToString() const {
	if (!expr) {
		throw InternalException("ToString(): BoundExpression does not have a child");
	}
	return expr->ToString();
}

hash_t BoundExpression::Hash() const {
	return 0;
}

bool BoundExpression::Equals(const BaseExpression &other) const {
	return false;
}

unique_ptr<ParsedExpression> BoundExpression::Copy() const {
	throw SerializationException("Cannot copy bound expression");
}

void BoundExpression::Serialize(Serializer &serializer) const {
	throw SerializationException("Cannot serialize bound expression");
}

} // namespace vellum
