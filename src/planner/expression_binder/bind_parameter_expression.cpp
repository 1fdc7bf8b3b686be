#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/parameter_expression.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_parameter_map.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_parameter_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

BindResult ExpressionBinder::BindExpression(ParameterExpression &expr, idx_t depth) {
	if (!binder.parameters) {
		throw BinderException("Unexpected prepared parameter. This type of statement can't be prepared!");
	}
	auto &parameters = *binder.parameters;
	auto &supplied = parameters.GetParameterData();
	auto entry = supplied.find(expr.identifier);
	if (entry != supplied.end()) {
		// a value supplied while planning binds as a constant of the parameter's type
		unique_ptr<Expression> constant = make_uniq<BoundConstantExpression>(entry->second.value);
		auto return_type = parameters.GetReturnType(expr.identifier);
		if (return_type.id() != LogicalTypeId::STRING_LITERAL && return_type.id() != LogicalTypeId::INTEGER_LITERAL) {
			constant = BoundCastExpression::AddCastToType(context, std::move(constant), return_type);
		}
		return BindResult(std::move(constant));
	}
	return BindResult(parameters.BindParameterExpression(expr));
}

} // namespace vellum
