#include "vellum/planner/expression/bound_lambdaref_expression.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types/hash.hpp"

namespace vellum {

BoundLambdaRefExpression::BoundLambdaRefExpression(std::string alias_p, LogicalType type, ColumnBinding binding_p,
                                                   idx_t lambda_index_p, idx_t depth_p)
    : Expression(ExpressionType::BOUND_LAMBDA_REF, ExpressionClass::BOUND_LAMBDA_REF, std::move(type)),
      binding(binding_p), lambda_index(lambda_index_p), depth(depth_p) {
	alias = std::move(alias_p);
}

BoundLambdaRefExpression::BoundLambdaRefExpression(LogicalType type, ColumnBinding binding_p, idx_t lambda_index_p,
                                                   idx_t depth_p)
    : BoundLambdaRefExpression(std::string(), std::move(type), binding_p, lambda_index_p, depth_p) {}

std::string BoundLambdaRefExpression::ToString() const {
	if (!alias.empty()) {
		return alias;
	}
	return "#[" + std::to_string(binding.table_index) + "." + std::to_string(binding.column_index) + "." +
	       std::to_string(lambda_index) + "]";
}

hash_t BoundLambdaRefExpression::Hash() const {
	auto result = Expression::Hash();
	result ^= vellum::Hash<uint64_t>(binding.table_index);
	result ^= vellum::Hash<uint64_t>(binding.column_index);
	result ^= vellum::Hash<uint64_t>(lambda_index);
	result ^= vellum::Hash<uint64_t>(depth);
	return result;
}

bool BoundLambdaRefExpression::Equals(const BaseExpression &other_p) const {
	if (!Expression::Equals(other_p)) {
		return false;
	}
	auto &other = other_p.Cast<BoundLambdaRefExpression>();
	return binding == other.binding && lambda_index == other.lambda_index && depth == other.depth;
}

unique_ptr<Expression> BoundLambdaRefExpression::Copy() const {
	return make_uniq<BoundLambdaRefExpression>(alias, return_type, binding, lambda_index, depth);
}

} // namespace vellum
