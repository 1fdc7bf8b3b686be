#include "vellum/planner/operator/logical_comparison_join.hpp"

#include "vellum/common/enum_util.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/execution/operator/join/join_filter_pushdown.hpp"
#include "vellum/planner/expression/bound_comparison_expression.hpp"

namespace vellum {

LogicalComparisonJoin::LogicalComparisonJoin(JoinType join_type, LogicalOperatorType logical_type)
    : LogicalJoin(join_type, logical_type), delim_flipped(false), convert_mark_to_semi(true) {}

LogicalComparisonJoin::~LogicalComparisonJoin() = default;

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

void LogicalComparisonJoin::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WriteProperty(200, "join_type", join_type);
	serializer.WritePropertyWithDefault(201, "mark_index", mark_index);
	serializer.WritePropertyWithDefault(202, "left_projection_map", left_projection_map);
	serializer.WritePropertyWithDefault(203, "right_projection_map", right_projection_map);
	serializer.WritePropertyWithDefault(204, "conditions", conditions);
	serializer.WritePropertyWithDefault(205, "mark_types", mark_types);
	serializer.WritePropertyWithDefault(206, "duplicate_eliminated_columns", duplicate_eliminated_columns);
	serializer.WritePropertyWithDefault(207, "delim_flipped", delim_flipped, false);
	serializer.WritePropertyWithDefault(208, "predicate", predicate);
}

unique_ptr<LogicalOperator> LogicalComparisonJoin::Deserialize(Deserializer &deserializer) {
	auto join_type = deserializer.ReadProperty<JoinType>(200, "join_type");
	auto result = make_uniq<LogicalComparisonJoin>(join_type, deserializer.Get<LogicalOperatorType>());
	deserializer.ReadPropertyWithDefault(201, "mark_index", result->mark_index);
	deserializer.ReadPropertyWithDefault(202, "left_projection_map", result->left_projection_map);
	deserializer.ReadPropertyWithDefault(203, "right_projection_map", result->right_projection_map);
	deserializer.ReadPropertyWithDefault(204, "conditions", result->conditions);
	deserializer.ReadPropertyWithDefault(205, "mark_types", result->mark_types);
	deserializer.ReadPropertyWithDefault(206, "duplicate_eliminated_columns", result->duplicate_eliminated_columns);
	result->delim_flipped = deserializer.ReadPropertyWithExplicitDefault<bool>(207, "delim_flipped", false);
	deserializer.ReadPropertyWithDefault(208, "predicate", result->predicate);
	return std::move(result);
}

} // namespace vellum
