#include "vellum/planner/join_condition.hpp"

#include "vellum/common/helper.hpp"

#include "vellum/planner/expression/bound_comparison_expression.hpp"
#include "vellum/planner/expression/bound_conjunction_expression.hpp"

namespace vellum {

unique_ptr<Expression> JoinCondition::CreateExpression(JoinCondition condition) {
	return make_uniq<BoundComparisonExpression>(condition.comparison, std::move(condition.left),
	                                            std::move(condition.right));
}

unique_ptr<Expression> JoinCondition::CreateExpression(vector<JoinCondition> conditions) {
	unique_ptr<Expression> result;
	for (auto &condition : conditions) {
		auto comparison = CreateExpression(std::move(condition));
		if (!result) {
			result = std::move(comparison);
			continue;
		}
		result = make_uniq<BoundConjunctionExpression>(ExpressionType::CONJUNCTION_AND, std::move(comparison),
		                                               std::move(result));
	}
	return result;
}

} // namespace vellum
