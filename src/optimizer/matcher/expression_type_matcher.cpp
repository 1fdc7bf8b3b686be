#include "vellum/optimizer/matcher/expression_type_matcher.hpp"

namespace vellum {

bool SpecificExpressionTypeMatcher::Match(ExpressionType expr_type) {
	return expr_type == type;
}

bool ComparisonExpressionTypeMatcher::Match(ExpressionType type) {
	switch (type) {
	case ExpressionType::COMPARE_EQUAL:
	case ExpressionType::COMPARE_LESSTHAN:
	case ExpressionType::COMPARE_GREATERTHAN:
	case ExpressionType::COMPARE_LESSTHANOREQUALTO:
	case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		return true;
	default:
		return false;
	}
}

} // namespace vellum
