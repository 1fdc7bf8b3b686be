#include "vellum/planner/operator/logical_aggregate.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"

namespace vellum {

LogicalAggregate::LogicalAggregate(idx_t group_index_p, idx_t aggregate_index_p,
                                   vector<unique_ptr<Expression>> select_list)
    : LogicalOperator(LogicalOperatorType::LOGICAL_AGGREGATE_AND_GROUP_BY, std::move(select_list)),
      group_index(group_index_p), aggregate_index(aggregate_index_p), groupings_index(DConstants::INVALID_INDEX),
      distinct_validity(TupleDataValidityType::CAN_HAVE_NULL_VALUES) {}

LogicalAggregate::~LogicalAggregate() = default;

vector<ColumnBinding> LogicalAggregate::GetColumnBindings() {
	vector<ColumnBinding> result;
	result.reserve(groups.size() + expressions.size() + grouping_functions.size());
	for (idx_t i = 0; i < groups.size(); i++) {
		result.emplace_back(group_index, i);
	}
	for (idx_t i = 0; i < expressions.size(); i++) {
		result.emplace_back(aggregate_index, i);
	}
	for (idx_t i = 0; i < grouping_functions.size(); i++) {
		result.emplace_back(groupings_index, i);
	}
	return result;
}

void LogicalAggregate::ResolveTypes() {
	for (auto &group : groups) {
		types.push_back(group->return_type);
	}
	for (auto &aggregate : expressions) {
		types.push_back(aggregate->return_type);
	}
	for (idx_t i = 0; i < grouping_functions.size(); i++) {
		types.emplace_back(LogicalType::BIGINT);
	}
}

std::string LogicalAggregate::GetName() const {
	return LogicalOperator::GetName();
}

InsertionOrderPreservingMap<std::string> LogicalAggregate::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	std::string groups_text;
	for (idx_t i = 0; i < groups.size(); i++) {
		groups_text += (i > 0 ? "\n" : "") + groups[i]->GetName();
	}
	result["Groups"] = groups_text;
	std::string expressions_text;
	for (idx_t i = 0; i < expressions.size(); i++) {
		expressions_text += (i > 0 ? "\n" : "") + expressions[i]->GetName();
	}
	result["Expressions"] = expressions_text;
	SetParamsEstimatedCardinality(result);
	return result;
}

idx_t LogicalAggregate::EstimateCardinality(ClientContext &context) {
	if (groups.empty()) {
		// an ungrouped aggregate yields one row whatever its input
		return 1;
	}
	return LogicalOperator::EstimateCardinality(context);
}

vector<idx_t> LogicalAggregate::GetTableIndex() const {
	vector<idx_t> result{group_index, aggregate_index};
	if (groupings_index != DConstants::INVALID_INDEX) {
		result.push_back(groupings_index);
	}
	return result;
}

void LogicalAggregate::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "expressions", expressions);
	serializer.WritePropertyWithDefault(201, "group_index", group_index);
	serializer.WritePropertyWithDefault(202, "aggregate_index", aggregate_index);
	serializer.WritePropertyWithDefault(203, "groupings_index", groupings_index);
	serializer.WritePropertyWithDefault(204, "groups", groups);
	serializer.WritePropertyWithDefault(205, "grouping_sets", grouping_sets);
	serializer.WritePropertyWithDefault(206, "grouping_functions", grouping_functions);
	serializer.WritePropertyWithDefault(207, "distinct_validity", distinct_validity,
	                                    TupleDataValidityType::CAN_HAVE_NULL_VALUES);
}

unique_ptr<LogicalOperator> LogicalAggregate::Deserialize(Deserializer &deserializer) {
	auto expressions = deserializer.ReadPropertyWithDefault<vector<unique_ptr<Expression>>>(200, "expressions");
	auto group_index = deserializer.ReadPropertyWithDefault<idx_t>(201, "group_index");
	auto aggregate_index = deserializer.ReadPropertyWithDefault<idx_t>(202, "aggregate_index");
	auto result = make_uniq<LogicalAggregate>(group_index, aggregate_index, std::move(expressions));
	deserializer.ReadPropertyWithDefault(203, "groupings_index", result->groupings_index);
	deserializer.ReadPropertyWithDefault(204, "groups", result->groups);
	deserializer.ReadPropertyWithDefault(205, "grouping_sets", result->grouping_sets);
	deserializer.ReadPropertyWithDefault(206, "grouping_functions", result->grouping_functions);
	deserializer.ReadPropertyWithExplicitDefault(207, "distinct_validity", result->distinct_validity,
	                                             TupleDataValidityType::CAN_HAVE_NULL_VALUES);
	return std::move(result);
}

} // namespace vellum
