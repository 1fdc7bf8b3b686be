#include "vellum/planner/operator/logical_any_join.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

LogicalAnyJoin::LogicalAnyJoin(JoinType join_type) : LogicalJoin(join_type, LogicalOperatorType::LOGICAL_ANY_JOIN) {}

LogicalAnyJoin::~LogicalAnyJoin() = default;

InsertionOrderPreservingMap<std::string> LogicalAnyJoin::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	if (!condition) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	result["Condition"] = condition->ToString();
	SetParamsEstimatedCardinality(result);
	return result;
}

void LogicalAnyJoin::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WriteProperty(200, "join_type", join_type);
	serializer.WritePropertyWithDefault(201, "mark_index", mark_index);
	serializer.WritePropertyWithDefault(202, "left_projection_map", left_projection_map);
	serializer.WritePropertyWithDefault(203, "right_projection_map", right_projection_map);
	serializer.WritePropertyWithDefault(204, "condition", condition);
}

unique_ptr<LogicalOperator> LogicalAnyJoin::Deserialize(Deserializer &deserializer) {
	auto join_type = deserializer.ReadProperty<JoinType>(200, "join_type");
	auto result = make_uniq<LogicalAnyJoin>(join_type);
	deserializer.ReadPropertyWithDefault(201, "mark_index", result->mark_index);
	deserializer.ReadPropertyWithDefault(202, "left_projection_map", result->left_projection_map);
	deserializer.ReadPropertyWithDefault(203, "right_projection_map", result->right_projection_map);
	deserializer.ReadPropertyWithDefault(204, "condition", result->condition);
	return std::move(result);
}

} // namespace vellum
