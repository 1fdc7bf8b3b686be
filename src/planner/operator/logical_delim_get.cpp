#include "vellum/planner/operator/logical_delim_get.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

LogicalDelimGet::LogicalDelimGet(idx_t table_index_p, vector<LogicalType> types_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_DELIM_GET), table_index(table_index_p),
      chunk_types(std::move(types_p)) {}

vector<ColumnBinding> LogicalDelimGet::GetColumnBindings() {
	return GenerateColumnBindings(table_index, chunk_types.size());
}

vector<idx_t> LogicalDelimGet::GetTableIndex() const {
	return vector<idx_t>{table_index};
}

void LogicalDelimGet::ResolveTypes() {
	types = chunk_types;
}

void LogicalDelimGet::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "table_index", table_index);
	serializer.WritePropertyWithDefault(201, "chunk_types", chunk_types);
}

unique_ptr<LogicalOperator> LogicalDelimGet::Deserialize(Deserializer &deserializer) {
	auto table_index = deserializer.ReadPropertyWithDefault<idx_t>(200, "table_index");
	auto chunk_types = deserializer.ReadPropertyWithDefault<vector<LogicalType>>(201, "chunk_types");
	return make_uniq<LogicalDelimGet>(table_index, std::move(chunk_types));
}

} // namespace vellum
