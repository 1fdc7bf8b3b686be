#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

BindResult ExpressionBinder::BindExpression(ConstantExpression &expr, idx_t depth) {
	return BindResult(make_uniq<BoundConstantExpression>(expr.value));
}

} // namespace vellum
