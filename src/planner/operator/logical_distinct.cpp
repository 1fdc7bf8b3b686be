#include "vellum/planner/operator/logical_distinct.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

LogicalDistinct::LogicalDistinct(DistinctType distinct_type_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_DISTINCT), distinct_type(distinct_type_p) {}

LogicalDistinct::LogicalDistinct(vector<unique_ptr<Expression>> targets, DistinctType distinct_type_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_DISTINCT), distinct_type(distinct_type_p),
      distinct_targets(std::move(targets)) {}

vector<ColumnBinding> LogicalDistinct::GetColumnBindings() {
	return children[0]->GetColumnBindings();
}

void LogicalDistinct::ResolveTypes() {
	types = children[0]->types;
}

InsertionOrderPreservingMap<std::string> LogicalDistinct::ParamsToString() const {
	auto result = LogicalOperator::ParamsToString();
	if (!distinct_targets.empty()) {
		std::string targets_text;
		for (idx_t i = 0; i < distinct_targets.size(); i++) {
			targets_text += (i > 0 ? "\n" : "") + distinct_targets[i]->GetName();
		}
		result["Distinct Targets"] = targets_text;
	}
	SetParamsEstimatedCardinality(result);
	return result;
}

void LogicalDistinct::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WriteProperty(200, "distinct_type", distinct_type);
	serializer.WritePropertyWithDefault(201, "distinct_targets", distinct_targets);
	serializer.WritePropertyWithDefault(202, "order_by", order_by);
}

unique_ptr<LogicalOperator> LogicalDistinct::Deserialize(Deserializer &deserializer) {
	auto distinct_type = deserializer.ReadProperty<DistinctType>(200, "distinct_type");
	auto targets = deserializer.ReadPropertyWithDefault<vector<unique_ptr<Expression>>>(201, "distinct_targets");
	auto result = make_uniq<LogicalDistinct>(std::move(targets), distinct_type);
	deserializer.ReadPropertyWithDefault(202, "order_by", result->order_by);
	return std::move(result);
}

} // namespace vellum
