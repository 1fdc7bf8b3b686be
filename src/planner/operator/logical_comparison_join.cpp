#include "vellum/planner/operator/logical_comparison_join.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"

namespace vellum {

LogicalComparisonJoin::LogicalComparisonJoin(JoinType join_type, LogicalOperatorType logical_type)
    : LogicalJoin(join_type, logical_type) {}

InsertionOrderPreservingMap<std::string> LogicalComparisonJoin::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	result["Join Type"] = EnumUtil::ToChars<JoinType>(join_type);
	std::string conditions_text;
	for (auto &condition : conditions) {
		if (!conditions_text.empty()) {
			conditions_text += "\n";
		}
		BoundComparisonExpression comparison(condition.comparison, condition.left->Copy(), condition.right->Copy());
		conditions_text += comparison.ToString();
	}
	if (predicate) {
		if (!conditions.empty()) {
			conditions_text += "\n";
		}
		conditions_text += predicate->ToString();
	}
	result["Conditions"] = conditions_text;
	SetParamsEstimatedCardinality(result);
	return result;
}

bool LogicalComparisonJoin::HasEquality(idx_t &range_count) const {
	bool has_equality = false;
	for (auto &condition : conditions) {
		switch (condition.comparison) {
		case ExpressionType::COMPARE_EQUAL:
		case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
			has_equality = true;
			break;
		case ExpressionType::COMPARE_NOTEQUAL:
		case ExpressionType::COMPARE_DISTINCT_FROM:
			break;
		case ExpressionType::COMPARE_LESSTHAN:
		case ExpressionType::COMPARE_GREATERTHAN:
		case ExpressionType::COMPARE_LESSTHANOREQUALTO:
		case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
			range_count++;
			break;
		default:
			throw NotImplementedException("Unimplemented comparison join");
		}
	}
	return has_equality;
}

} // namespace vellum
