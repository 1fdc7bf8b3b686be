#include "vellum/planner/operator/logical_delete.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/exception.hpp"

namespace vellum {

LogicalDelete::LogicalDelete(TableCatalogEntry &table_p, idx_t table_index_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_DELETE), table(table_p), table_index(table_index_p) {}

LogicalDelete::~LogicalDelete() = default;

void LogicalDelete::Serialize(Serializer &serializer) const {
	throw NotImplementedException("Serializing DELETE plans is not implemented yet");
}

vector<ColumnBinding> LogicalDelete::GetColumnBindings() {
	if (return_chunk) {
		return GenerateColumnBindings(table_index, table.GetTypes().size());
	}
	return {ColumnBinding(0, 0)};
}

vector<idx_t> LogicalDelete::GetTableIndex() const {
	return vector<idx_t>{table_index};
}

idx_t LogicalDelete::EstimateCardinality(ClientContext &context) {
	return return_chunk ? LogicalOperator::EstimateCardinality(context) : 1;
}

void LogicalDelete::ResolveTypes() {
	if (return_chunk) {
		types = table.GetTypes();
	} else {
		types.emplace_back(LogicalType::BIGINT);
	}
}

} // namespace vellum
