#include "vellum/planner/expression/bound_cast_expression.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/function/cast/cast_function_set.hpp"
#include "vellum/planner/expression_binder.hpp"

namespace vellum {

namespace {

void CheckNotNull(const unique_ptr<Expression> &expr) {
	if (!expr) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
}

//! Whether a list-typed expression already fits a list target whose element type is ANY or
//! equal to its own.
bool ListFitsTarget(const LogicalType &source, const LogicalType &target) {
	if (source.id() != LogicalTypeId::LIST || target.id() != LogicalTypeId::LIST) {
		return false;
	}
	if (!source.AuxInfo() || !target.AuxInfo()) {
		return false;
	}
	auto &target_element = ListType::GetChildType(target);
	return target_element.id() == LogicalTypeId::ANY || target_element == ListType::GetChildType(source);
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

bool BoundCastExpression::CanThrow() const {
	auto &source = child->return_type;
	if (source.id() != return_type.id()) {
		// a cast into a type narrower than its source may fail on some value
		auto max_type = LogicalType::ForceMaxLogicalType(return_type, source);
		if (max_type == LogicalType(source.id())) {
			return true;
		}
	}
	return child->CanThrow();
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

unique_ptr<Expression> BoundCastExpression::AddCastToType(ClientContext &context, unique_ptr<Expression> expr,
                                                          const LogicalType &target_type, bool try_cast) {
	CheckNotNull(expr);
	auto &source_type = expr->return_type;
	if (!target_type.IsValid()) {
		return expr;
	}
	// a literal reports its literal type here, so that it is always given a cast to the type
	// it was chosen for
	if (ExpressionBinder::GetExpressionReturnType(*expr) == target_type) {
		return expr;
	}
	if (ListFitsTarget(source_type, target_type)) {
		return expr;
	}
	GetCastFunctionInput input(context);
	input.query_location = expr->query_location;
	auto bound_cast = CastFunctionSet::Get(context).GetCastFunction(source_type, target_type, input);
	auto query_location = expr->query_location;
	auto result = make_uniq<BoundCastExpression>(std::move(expr), target_type, std::move(bound_cast), try_cast);
	result->query_location = query_location;
	return std::move(result);
}

} // namespace vellum
