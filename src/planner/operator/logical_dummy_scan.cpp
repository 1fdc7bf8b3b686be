#include "vellum/planner/operator/logical_dummy_scan.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"

namespace vellum {

LogicalDummyScan::LogicalDummyScan(idx_t table_index_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_DUMMY_SCAN), table_index(table_index_p) {}

vector<ColumnBinding> LogicalDummyScan::GetColumnBindings() {
	return {ColumnBinding(table_index, 0)};
}

vector<idx_t> LogicalDummyScan::GetTableIndex() const {
	return vector<idx_t>{table_index};
}

idx_t LogicalDummyScan::EstimateCardinality(ClientContext &context) {
	return 1;
}

void LogicalDummyScan::ResolveTypes() {
	if (types.empty()) {
		types.emplace_back(LogicalType::INTEGER);
	}
}

void LogicalDummyScan::Serialize(Serializer &serializer) const {
	LogicalOperator::Serialize(serializer);
	serializer.WritePropertyWithDefault(200, "table_index", table_index);
}

unique_ptr<LogicalOperator> LogicalDummyScan::Deserialize(Deserializer &deserializer) {
	auto table_index = deserializer.ReadPropertyWithDefault<idx_t>(200, "table_index");
	return make_uniq<LogicalDummyScan>(table_index);
}

} // namespace vellum
