#include "vellum/planner/operator/logical_cte.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

LogicalCTE::LogicalCTE(LogicalOperatorType type) : LogicalOperator(type), table_index(0), column_count(0) {}

LogicalCTE::LogicalCTE(std::string ctename_p, idx_t table_index_p, idx_t column_count_p,
                       unique_ptr<LogicalOperator> cte, unique_ptr<LogicalOperator> child, LogicalOperatorType type)
    : LogicalOperator(type), ctename(std::move(ctename_p)), table_index(table_index_p), column_count(column_count_p) {
	children.push_back(std::move(cte));
	children.push_back(std::move(child));
}

InsertionOrderPreservingMap<std::string> LogicalCTE::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	result["CTE Name"] = ctename;
	result["Table Index"] = StringUtil::Format("%llu", table_index);
	SetParamsEstimatedCardinality(result);
	return result;
}

vector<idx_t> LogicalCTE::GetTableIndex() const {
	return vector<idx_t>{table_index};
}

LogicalRecursiveCTE::LogicalRecursiveCTE()
    : LogicalCTE(LogicalOperatorType::LOGICAL_RECURSIVE_CTE), union_all(false), ref_recurring(false) {}

LogicalRecursiveCTE::LogicalRecursiveCTE(std::string ctename_p, idx_t table_index_p, idx_t column_count_p,
                                         bool union_all_p, unique_ptr<LogicalOperator> top,
                                         unique_ptr<LogicalOperator> bottom)
    : LogicalCTE(std::move(ctename_p), table_index_p, column_count_p, std::move(top), std::move(bottom),
                 LogicalOperatorType::LOGICAL_RECURSIVE_CTE),
      union_all(union_all_p), ref_recurring(false) {}

vector<ColumnBinding> LogicalRecursiveCTE::GetColumnBindings() {
	return GenerateColumnBindings(table_index, column_count);
}

void LogicalRecursiveCTE::ResolveTypes() {
	types = children[0]->types;
}

void LogicalRecursiveCTE::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "union_all", union_all);
	serializer.WritePropertyWithDefault(201, "ctename", ctename);
	serializer.WritePropertyWithDefault(202, "table_index", table_index);
	serializer.WritePropertyWithDefault(203, "column_count", column_count);
	serializer.WritePropertyWithDefault(204, "key_targets", key_targets);
	serializer.WritePropertyWithDefault(205, "ref_recurring", ref_recurring);
}

unique_ptr<LogicalOperator> LogicalRecursiveCTE::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<LogicalRecursiveCTE>();
	deserializer.ReadPropertyWithDefault(200, "union_all", result->union_all);
	deserializer.ReadPropertyWithDefault(201, "ctename", result->ctename);
	deserializer.ReadPropertyWithDefault(202, "table_index", result->table_index);
	deserializer.ReadPropertyWithDefault(203, "column_count", result->column_count);
	deserializer.ReadPropertyWithDefault(204, "key_targets", result->key_targets);
	deserializer.ReadPropertyWithDefault(205, "ref_recurring", result->ref_recurring);
	return std::move(result);
}

LogicalMaterializedCTE::LogicalMaterializedCTE()
    : LogicalCTE(LogicalOperatorType::LOGICAL_MATERIALIZED_CTE), materialize(CTEMaterialize::CTE_MATERIALIZE_DEFAULT) {}

LogicalMaterializedCTE::LogicalMaterializedCTE(std::string ctename_p, idx_t table_index_p, idx_t column_count_p,
                                               unique_ptr<LogicalOperator> cte, unique_ptr<LogicalOperator> child,
                                               CTEMaterialize materialize_p)
    : LogicalCTE(std::move(ctename_p), table_index_p, column_count_p, std::move(cte), std::move(child),
                 LogicalOperatorType::LOGICAL_MATERIALIZED_CTE),
      materialize(materialize_p) {}

vector<ColumnBinding> LogicalMaterializedCTE::GetColumnBindings() {
	return children[1]->GetColumnBindings();
}

void LogicalMaterializedCTE::ResolveTypes() {
	types = children[1]->types;
}

void LogicalMaterializedCTE::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "table_index", table_index);
	serializer.WritePropertyWithDefault(201, "column_count", column_count);
	serializer.WritePropertyWithDefault(202, "ctename", ctename);
	serializer.WritePropertyWithDefault(203, "materialize", materialize, CTEMaterialize::CTE_MATERIALIZE_DEFAULT);
}

unique_ptr<LogicalOperator> LogicalMaterializedCTE::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<LogicalMaterializedCTE>();
	deserializer.ReadPropertyWithDefault(200, "table_index", result->table_index);
	deserializer.ReadPropertyWithDefault(201, "column_count", result->column_count);
	deserializer.ReadPropertyWithDefault(202, "ctename", result->ctename);
	deserializer.ReadPropertyWithExplicitDefault(203, "materialize", result->materialize,
	                                             CTEMaterialize::CTE_MATERIALIZE_DEFAULT);
	return std::move(result);
}

} // namespace vellum
