#include "vellum/planner/expression/bound_conjunction_expression.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

BoundConjunctionExpression::BoundConjunctionExpression(ExpressionType type)
    : Expression(type, ExpressionClass::BOUND_CONJUNCTION, LogicalType::BOOLEAN) {}

BoundConjunctionExpression::BoundConjunctionExpression(ExpressionType type, unique_ptr<Expression> left,
                                                       unique_ptr<Expression> right)
    : BoundConjunctionExpression(type) {
	children.push_back(std::move(left));
	children.push_back(std::move(right));
}

std::string BoundConjunctionExpression::ToString() const {
	auto op = ExpressionTypeToOperator(type);
	// the checked vector reports a conjunction without children
	std::string result = "(" + children[0]->ToString();
	for (idx_t i = 1; i < children.size(); i++) {
		result += " " + op + " " + children[i]->ToString();
	}
	return result + ")";
}

bool BoundConjunctionExpression::Equals(const BaseExpression &other_p) const {
	if (!Expression::Equals(other_p)) {
		return false;
	}
	return Expression::SetEquals(children, other_p.Cast<BoundConjunctionExpression>().children);
}

bool BoundConjunctionExpression::PropagatesNullValues() const {
	// NULL AND FALSE is FALSE, NULL OR TRUE is TRUE
	return false;
}

unique_ptr<Expression> BoundConjunctionExpression::Copy() const {
	auto copy = make_uniq<BoundConjunctionExpression>(type);
	for (auto &child : children) {
		copy->children.push_back(child->Copy());
	}
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
