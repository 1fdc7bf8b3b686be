#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/case_expression.hpp"
#include "vellum/planner/expression/bound_case_expression.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

BindResult ExpressionBinder::BindExpression(CaseExpression &expr, idx_t depth) {
	ErrorData error;
	for (auto &check : expr.case_checks) {
		BindChild(check.when_expr, depth, error);
		BindChild(check.then_expr, depth, error);
	}
	BindChild(expr.else_expr, depth, error);
	if (error.HasError()) {
		return BindResult(std::move(error));
	}
	auto result_type = GetExpressionReturnType(*BoundExpression::GetExpression(*expr.else_expr));
	for (auto &check : expr.case_checks) {
		auto then_type = GetExpressionReturnType(*BoundExpression::GetExpression(*check.then_expr));
		LogicalType combined;
		if (!LogicalType::TryGetMaxLogicalType(context, result_type, then_type, combined)) {
			throw BinderException(
			    expr, "Cannot mix values of type %s and %s in CASE expression - an explicit cast is required",
			    result_type.ToString(), then_type.ToString());
		}
		result_type = combined;
	}
	if (result_type.id() == LogicalTypeId::STRING_LITERAL || result_type.id() == LogicalTypeId::INTEGER_LITERAL) {
		// literal types only compete during binding; the result needs a real type
		result_type = LogicalType::NormalizeType(result_type);
	}
	auto result = make_uniq<BoundCaseExpression>(result_type);
	for (auto &check : expr.case_checks) {
		auto &when_expr = BoundExpression::GetExpression(*check.when_expr);
		auto &then_expr = BoundExpression::GetExpression(*check.then_expr);
		BoundCaseCheck bound_check;
		bound_check.when_expr = BoundCastExpression::AddCastToType(context, std::move(when_expr), LogicalType::BOOLEAN);
		bound_check.then_expr = BoundCastExpression::AddCastToType(context, std::move(then_expr), result_type);
		result->case_checks.push_back(std::move(bound_check));
	}
	auto &else_expr = BoundExpression::GetExpression(*expr.else_expr);
	result->else_expr = BoundCastExpression::AddCastToType(context, std::move(else_expr), result_type);
	return BindResult(std::move(result));
}

} // namespace vellum
