#include "vellum/planner/operator/logical_column_data_get.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"

namespace vellum {

LogicalColumnDataGet::LogicalColumnDataGet(idx_t table_index_p, vector<LogicalType> types,
                                           unique_ptr<ColumnDataCollection> collection_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_CHUNK_GET), table_index(table_index_p),
      chunk_types(std::move(types)), collection(std::move(collection_p)) {}

LogicalColumnDataGet::LogicalColumnDataGet(idx_t table_index_p, vector<LogicalType> types,
                                           ColumnDataCollection &collection_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_CHUNK_GET), table_index(table_index_p),
      chunk_types(std::move(types)), collection(collection_p) {}

LogicalColumnDataGet::LogicalColumnDataGet(idx_t table_index_p, vector<LogicalType> types,
                                           optionally_owned_ptr<ColumnDataCollection> collection_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_CHUNK_GET), table_index(table_index_p),
      chunk_types(std::move(types)), collection(std::move(collection_p)) {}

LogicalColumnDataGet::~LogicalColumnDataGet() = default;

vector<ColumnBinding> LogicalColumnDataGet::GetColumnBindings() {
	return GenerateColumnBindings(table_index, chunk_types.size());
}

vector<idx_t> LogicalColumnDataGet::GetTableIndex() const {
	return vector<idx_t>{table_index};
}

void LogicalColumnDataGet::ResolveTypes() {
	types = chunk_types;
}

void LogicalColumnDataGet::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "table_index", table_index);
	serializer.WritePropertyWithDefault(201, "chunk_types", chunk_types);
	serializer.WriteObjectProperty(202, "collection", [&](Serializer &object) { collection->Serialize(object); });
}

unique_ptr<LogicalOperator> LogicalColumnDataGet::Deserialize(Deserializer &deserializer) {
	auto table_index = deserializer.ReadPropertyWithDefault<idx_t>(200, "table_index");
	auto chunk_types = deserializer.ReadPropertyWithDefault<vector<LogicalType>>(201, "chunk_types");
	unique_ptr<ColumnDataCollection> collection;
	deserializer.ReadObjectProperty(202, "collection",
	                        [&](Deserializer &object) { collection = ColumnDataCollection::Deserialize(object); });
	return make_uniq<LogicalColumnDataGet>(table_index, std::move(chunk_types), std::move(collection));
}

} // namespace vellum
