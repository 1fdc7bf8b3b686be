#include "vellum/planner/operator/logical_pivot.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

void BoundPivotInfo::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault(100, "group_count", group_count);
	serializer.WritePropertyWithDefault(101, "types", types);
	serializer.WritePropertyWithDefault(102, "pivot_values", pivot_values);
	serializer.WritePropertyWithDefault(103, "aggregates", aggregates);
}

BoundPivotInfo BoundPivotInfo::Deserialize(Deserializer &deserializer) {
	BoundPivotInfo result;
	deserializer.ReadPropertyWithDefault(100, "group_count", result.group_count);
	deserializer.ReadPropertyWithDefault(101, "types", result.types);
	deserializer.ReadPropertyWithDefault(102, "pivot_values", result.pivot_values);
	deserializer.ReadPropertyWithDefault(103, "aggregates", result.aggregates);
	return result;
}

LogicalPivot::LogicalPivot() : LogicalOperator(LogicalOperatorType::LOGICAL_PIVOT), pivot_index(0) {}

LogicalPivot::LogicalPivot(idx_t pivot_index_p, unique_ptr<LogicalOperator> child, BoundPivotInfo bound_pivot_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_PIVOT), pivot_index(pivot_index_p),
      bound_pivot(std::move(bound_pivot_p)) {
	children.push_back(std::move(child));
}

vector<ColumnBinding> LogicalPivot::GetColumnBindings() {
	return GenerateColumnBindings(pivot_index, bound_pivot.types.size());
}

void LogicalPivot::ResolveTypes() {
	types = bound_pivot.types;
}

vector<idx_t> LogicalPivot::GetTableIndex() const {
	return vector<idx_t>{pivot_index};
}

void LogicalPivot::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "pivot_index", pivot_index);
	serializer.WriteProperty(201, "bound_pivot", bound_pivot);
}

unique_ptr<LogicalOperator> LogicalPivot::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<LogicalPivot>();
	deserializer.ReadPropertyWithDefault(200, "pivot_index", result->pivot_index);
	deserializer.ReadProperty(201, "bound_pivot", result->bound_pivot);
	return std::move(result);
}

} // namespace vellum
