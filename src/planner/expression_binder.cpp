#include "vellum/planner/expression_binder.hpp"

#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"

namespace vellum {

LogicalType ExpressionBinder::GetExpressionReturnType(const Expression &expr) {
	if (expr.expression_class == ExpressionClass::BOUND_CONSTANT) {
		auto &constant = expr.Cast<BoundConstantExpression>();
		// untyped literals compete as literal types, so that a literal can reach overloads
		// that a column of its natural type could not reach as cheaply
		if (expr.return_type.id() == LogicalTypeId::VARCHAR && StringType::GetCollation(expr.return_type).empty()) {
			return LogicalType(LogicalTypeId::STRING_LITERAL);
		}
		if (!constant.value.IsNull() && expr.return_type.IsIntegral()) {
			return LogicalType::INTEGER_LITERAL(constant.value);
		}
	}
	return expr.return_type;
}

bool ExpressionBinder::PushCollation(ClientContext &context, unique_ptr<Expression> &source,
                                     const LogicalType &sql_type, CollationType type) {
	return false;
}

} // namespace vellum
