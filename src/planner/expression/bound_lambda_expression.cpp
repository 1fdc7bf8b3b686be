#include "vellum/planner/expression/bound_lambda_expression.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

BoundLambdaExpression::BoundLambdaExpression(ExpressionType type, LogicalType return_type,
                                             unique_ptr<Expression> lambda_expr_p, idx_t parameter_count_p)
    : Expression(type, ExpressionClass::BOUND_LAMBDA, std::move(return_type)), lambda_expr(std::move(lambda_expr_p)),
      parameter_count(parameter_count_p) {}

std::string BoundLambdaExpression::ToString() const {
	return lambda_expr->ToString();
}

bool BoundLambdaExpression::Equals(const BaseExpression &other_p) const {
	if (!Expression::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<BoundLambdaExpression>();
	return lambda_expr->Equals(*other.lambda_expr) && Expression::ListEquals(captures, other.captures) &&
	       parameter_count == other.parameter_count;
}

unique_ptr<Expression> BoundLambdaExpression::Copy() const {
	auto copy = make_uniq<BoundLambdaExpression>(type, return_type, lambda_expr->Copy(), parameter_count);
	for (auto &capture : captures) {
		copy->captures.push_back(capture->Copy());
	}
	return std::move(copy);
}

} // namespace vellum
