#include "vellum/planner/expression/bound_columnref_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types/hash.hpp"

namespace vellum {

BoundColumnRefExpression::BoundColumnRefExpression(std::string alias_p, LogicalType type, ColumnBinding binding_p,
                                                   idx_t depth_p)
    : Expression(ExpressionType::BOUND_COLUMN_REF, ExpressionClass::BOUND_COLUMN_REF, std::move(type)),
      binding(binding_p), depth(depth_p) {
	alias = std::move(alias_p);
}

BoundColumnRefExpression::BoundColumnRefExpression(LogicalType type, ColumnBinding binding_p, idx_t depth_p)
    : BoundColumnRefExpression(std::string(), std::move(type), binding_p, depth_p) {}

std::string BoundColumnRefExpression::ToString() const {
	if (!alias.empty()) {
		return alias;
	}
	return binding.ToString();
}

hash_t BoundColumnRefExpression::Hash() const {
	auto result = Expression::Hash();
	result ^= vellum::Hash<uint64_t>(binding.table_index);
	result ^= vellum::Hash<uint64_t>(binding.column_index);
	result ^= vellum::Hash<uint64_t>(depth);
	return result;
}

bool BoundColumnRefExpression::Equals(const BaseExpression &other_p) const {
	if (!Expression::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<BoundColumnRefExpression>();
	return binding == other.binding && depth == other.depth;
}

unique_ptr<Expression> BoundColumnRefExpression::Copy() const {
	return make_uniq<BoundColumnRefExpression>(alias, return_type, binding, depth);
}

} // namespace vellum
