// CAST, TRY_CAST and COLLATE: the two parsed classes whose type decision is written in the query.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/parser/expression/cast_expression.hpp"
#include "vellum/parser/expression/collate_expression.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_expression.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

BindResult ExpressionBinder::BindExpression(CastExpression &expr, idx_t depth) {
	auto error = Bind(expr.child, depth);
	if (error.HasError()) {
		return BindResult(std::move(error));
	}
	// user type names (and user types nested in the written type) resolve through the catalog
	binder.BindLogicalType(expr.cast_type);
	auto &child = BoundExpression::GetExpression(*expr.child);
	if (expr.try_cast) {
		if (GetExpressionReturnType(*child) == expr.cast_type) {
			// a TRY_CAST to the type the value has already cannot fail
			return BindResult(std::move(child));
		}
		child = BoundCastExpression::AddCastToType(context, std::move(child), expr.cast_type, true);
	} else {
		child = BoundCastExpression::AddCastToType(context, std::move(child), expr.cast_type);
	}
	return BindResult(std::move(child));
}

BindResult ExpressionBinder::BindExpression(CollateExpression &expr, idx_t depth) {
	auto error = Bind(expr.child, depth);
	if (error.HasError()) {
		return BindResult(std::move(error));
	}
	auto &child = BoundExpression::GetExpression(*expr.child);
	if (child->HasParameter()) {
		throw ParameterNotResolvedException();
	}
	if (child->return_type.id() != LogicalTypeId::VARCHAR) {
		throw BinderException("collations are only supported for type varchar");
	}
	// validate the collation now; it is applied where values are compared, ordered or grouped
	auto collated_type = LogicalType::VARCHAR_COLLATION(expr.collation);
	unique_ptr<Expression> probe = make_uniq<BoundConstantExpression>(Value(child->return_type));
	PushCollation(context, probe, collated_type, CollationType::ALL_COLLATIONS);
	child->return_type = collated_type;
	return BindResult(std::move(child));
}

} // namespace vellum
