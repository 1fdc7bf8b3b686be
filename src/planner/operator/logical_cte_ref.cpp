#include "vellum/planner/operator/logical_cte_ref.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

LogicalCTERef::LogicalCTERef(idx_t table_index_p, idx_t cte_index_p, vector<LogicalType> types,
                             vector<std::string> column_names, CTEMaterialize materialized_cte_p, bool is_recurring_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_CTE_REF), bound_columns(std::move(column_names)),
      table_index(table_index_p), cte_index(cte_index_p), chunk_types(std::move(types)),
      materialized_cte(materialized_cte_p), is_recurring(is_recurring_p) {}

vector<ColumnBinding> LogicalCTERef::GetColumnBindings() {
	return GenerateColumnBindings(table_index, chunk_types.size());
}

vector<idx_t> LogicalCTERef::GetTableIndex() const {
	return vector<idx_t>{table_index};
}

InsertionOrderPreservingMap<std::string> LogicalCTERef::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	result["CTE Index"] = StringUtil::Format("%llu", static_cast<unsigned long long>(cte_index));
	SetParamsEstimatedCardinality(result);
	return result;
}

void LogicalCTERef::ResolveTypes() {
	types = chunk_types;
}

void LogicalCTERef::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "table_index", table_index);
	serializer.WritePropertyWithDefault(201, "cte_index", cte_index);
	serializer.WritePropertyWithDefault(202, "chunk_types", chunk_types);
	serializer.WritePropertyWithDefault(203, "bound_columns", bound_columns);
	serializer.WriteProperty(204, "materialized_cte", materialized_cte);
	serializer.WritePropertyWithDefault(205, "is_recurring", is_recurring);
}

unique_ptr<LogicalOperator> LogicalCTERef::Deserialize(Deserializer &deserializer) {
	auto table_index = deserializer.ReadPropertyWithDefault<idx_t>(200, "table_index");
	auto cte_index = deserializer.ReadPropertyWithDefault<idx_t>(201, "cte_index");
	auto chunk_types = deserializer.ReadPropertyWithDefault<vector<LogicalType>>(202, "chunk_types");
	auto bound_columns = deserializer.ReadPropertyWithDefault<vector<std::string>>(203, "bound_columns");
	auto materialized_cte = deserializer.ReadProperty<CTEMaterialize>(204, "materialized_cte");
	auto is_recurring = deserializer.ReadPropertyWithDefault<bool>(205, "is_recurring");
	return make_uniq<LogicalCTERef>(table_index, cte_index, std::move(chunk_types), std::move(bound_columns),
	                                materialized_cte, is_recurring);
}

} // namespace vellum
