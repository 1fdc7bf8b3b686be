#include "vellum/planner/expression/bound_reference_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types/hash.hpp"

namespace vellum {

BoundReferenceExpression::BoundReferenceExpression(std::string alias_p, LogicalType type, idx_t index_p)
    : Expression(ExpressionType::BOUND_REF, ExpressionClass::BOUND_REF, std::move(type)), index(index_p) {
	alias = std::move(alias_p);
}

BoundReferenceExpression::BoundReferenceExpression(LogicalType type, idx_t index_p)
    : BoundReferenceExpression(std::string(), std::move(type), index_p) {}

std::string BoundReferenceExpression::ToString() const {
	if (!alias.empty()) {
		return alias;
	}
	return "#" + std::to_string(index);
}

hash_t BoundReferenceExpression::Hash() const {
	return Expression::Hash() ^ vellum::Hash<uint64_t>(index);
}

bool BoundReferenceExpression::Equals(const BaseExpression &other_p) const {
	if (!Expression::Equals(other_p)) {
		return false;
	}
	return index == other_p.Cast<BoundReferenceExpression>().index;
}

unique_ptr<Expression> BoundReferenceExpression::Copy() const {
	return make_uniq<BoundReferenceExpression>(alias, return_type, index);
}

} // namespace vellum
