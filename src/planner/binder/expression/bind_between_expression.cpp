#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/between_expression.hpp"
#include "vellum/planner/expression/bound_between_expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"
#include "vellum/planner/expression/bound_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

BindResult ExpressionBinder::BindExpression(BetweenExpression &expr, idx_t depth) {
	ErrorData error;
	BindChild(expr.input, depth, error);
	BindChild(expr.lower, depth, error);
	BindChild(expr.upper, depth, error);
	if (error.HasError()) {
		return BindResult(std::move(error));
	}
	auto &input = BoundExpression::GetExpression(*expr.input);
	auto &lower = BoundExpression::GetExpression(*expr.lower);
	auto &upper = BoundExpression::GetExpression(*expr.upper);
	auto input_type = GetExpressionReturnType(*input);
	auto lower_type = GetExpressionReturnType(*lower);
	auto upper_type = GetExpressionReturnType(*upper);

	LogicalType result_type;
	if (!BoundComparisonExpression::TryBindComparison(context, input_type, lower_type, result_type, expr.type)) {
		throw BinderException(expr,
		                      "Cannot mix values of type %s and %s in BETWEEN clause - an explicit cast is required",
		                      input_type.ToString(), lower_type.ToString());
	}
	auto partial_type = result_type;
	if (!BoundComparisonExpression::TryBindComparison(context, partial_type, upper_type, result_type, expr.type)) {
		throw BinderException(expr,
		                      "Cannot mix values of type %s and %s in BETWEEN clause - an explicit cast is required",
		                      partial_type.ToString(), upper_type.ToString());
	}
	input = BoundCastExpression::AddCastToType(context, std::move(input), result_type);
	lower = BoundCastExpression::AddCastToType(context, std::move(lower), result_type);
	upper = BoundCastExpression::AddCastToType(context, std::move(upper), result_type);
	PushCollation(context, input, result_type, CollationType::ALL_COLLATIONS);
	PushCollation(context, lower, result_type, CollationType::ALL_COLLATIONS);
	PushCollation(context, upper, result_type, CollationType::ALL_COLLATIONS);

	if (!input->IsVolatile() && !input->HasParameter() && !input->HasSubquery()) {
		// two plain comparisons are what the rest of the planner understands best; the input may
		// be evaluated twice since it has no side effects
		auto left = make_uniq<BoundComparisonExpression>(ExpressionType::COMPARE_GREATERTHANOREQUALTO, input->Copy(),
		                                                 std::move(lower));
		auto right = make_uniq<BoundComparisonExpression>(ExpressionType::COMPARE_LESSTHANOREQUALTO, std::move(input),
		                                                  std::move(upper));
		return BindResult(make_uniq<BoundConjunctionExpression>(ExpressionType::CONJUNCTION_AND, std::move(left),
		                                                        std::move(right)));
	}
	return BindResult(
	    make_uniq<BoundBetweenExpression>(std::move(input), std::move(lower), std::move(upper), true, true));
}

} // namespace vellum
