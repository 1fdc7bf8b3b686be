#include "vellum/planner/expression/bound_unnest_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types/hash.hpp"

namespace vellum {

BoundUnnestExpression::BoundUnnestExpression(LogicalType return_type)
    : Expression(ExpressionType::BOUND_UNNEST, ExpressionClass::BOUND_UNNEST, std::move(return_type)) {}

std::string BoundUnnestExpression::ToString() const {
	return "UNNEST(" + child->ToString() + ")";
}

hash_t BoundUnnestExpression::Hash() const {
	return Expression::Hash() ^ vellum::Hash("unnest");
}

bool BoundUnnestExpression::Equals(const BaseExpression &other_p) const {
	if (!Expression::Equals(other_p)) {
		return false;
	}
	return child->Equals(*other_p.Cast<BoundUnnestExpression>().child);
}

unique_ptr<Expression> BoundUnnestExpression::Copy() const {
	auto copy = make_uniq<BoundUnnestExpression>(return_type);
	copy->child = child->Copy();
	return std::move(copy);
}

} // namespace vellum
