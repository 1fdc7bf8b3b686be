#include "vellum/planner/join_condition.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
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
		auto expression = CreateExpression(std::move(condition));
		if (!result) {
			result = std::move(expression);
			continue;
		}
		result = make_uniq<BoundConjunctionExpression>(ExpressionType::CONJUNCTION_AND, std::move(expression),
		                                               std::move(result));
	}
	return result;
}

void JoinCondition::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault(100, "left", left);
	serializer.WritePropertyWithDefault(101, "right", right);
	serializer.WriteProperty(102, "comparison", comparison);
}

JoinCondition JoinCondition::Deserialize(Deserializer &deserializer) {
	JoinCondition result;
	deserializer.ReadPropertyWithDefault(100, "left", result.left);
	deserializer.ReadPropertyWithDefault(101, "right", result.right);
	deserializer.ReadProperty(102, "comparison", result.comparison);
	return result;
}

} // namespace vellum
