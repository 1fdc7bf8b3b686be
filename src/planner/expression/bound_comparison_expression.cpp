#include "vellum/planner/expression/bound_comparison_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

BoundComparisonExpression::BoundComparisonExpression(ExpressionType type, unique_ptr<Expression> left_p,
                                                     unique_ptr<Expression> right_p)
    : Expression(type, ExpressionClass::BOUND_COMPARISON, LogicalType::BOOLEAN), left(std::move(left_p)),
      right(std::move(right_p)) {}

std::string BoundComparisonExpression::ToString() const {
	return StringUtil::Format("(%s %s %s)", left->ToString(), ExpressionTypeToOperator(type), right->ToString());
}

bool BoundComparisonExpression::Equals(const BaseExpression &other_p) const {
	if (!Expression::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<BoundComparisonExpression>();
	return left->Equals(*other.left) && right->Equals(*other.right);
}

unique_ptr<Expression> BoundComparisonExpression::Copy() const {
	auto copy = make_uniq<BoundComparisonExpression>(type, left->Copy(), right->Copy());
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
