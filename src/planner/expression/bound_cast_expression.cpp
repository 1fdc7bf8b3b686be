#include "vellum/planner/expression/bound_cast_expression.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/function/cast/cast_function_set.hpp"

namespace vellum {

namespace {

void CheckNotNull(const unique_ptr<Expression> &expr) {
	if (!expr) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
}

} // namespace

BoundCastExpression::BoundCastExpression(unique_ptr<Expression> child_p, LogicalType target_type,
                                         BoundCastInfo bound_cast_p, bool try_cast_p)
    : Expression(ExpressionType::OPERATOR_CAST, ExpressionClass::BOUND_CAST, std::move(target_type)),
      child(std::move(child_p)), try_cast(try_cast_p), bound_cast(std::move(bound_cast_p)) {
	CheckNotNull(child);
}

BoundCastExpression::BoundCastExpression(ClientContext &context, unique_ptr<Expression> child_p,
                                         LogicalType target_type)
    : Expression(ExpressionType::OPERATOR_CAST, ExpressionClass::BOUND_CAST, std::move(target_type)),
      child(std::move(child_p)), try_cast(false) {
	CheckNotNull(child);
	GetCastFunctionInput input(context);
	bound_cast = CastFunctionSet::Get(context).GetCastFunction(child->return_type, return_type, input);
}

bool BoundCastExpression::IsFoldable() const {
	return child->IsFoldable();
}

std::string BoundCastExpression::ToString() const {
	return (try_cast ? "TRY_CAST(" : "CAST(") + child->ToString() + " AS " + return_type.ToString() + ")";
}

bool BoundCastExpression::Equals(const BaseExpression &other_p) const {
	if (!Expression::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<BoundCastExpression>();
	return child->Equals(*other.child) && try_cast == other.try_cast;
}

BoundCastExpression::~BoundCastExpression() = default;

unique_ptr<Expression> BoundCastExpression::Copy() const {
	auto copy = make_uniq<BoundCastExpression>(child->Copy(), return_type, bound_cast.Copy(), try_cast);
	CopyProperties(*copy);
	return std::move(copy);
}

} // namespace vellum
