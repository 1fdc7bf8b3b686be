#include "vellum/planner/operator/logical_insert.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"

namespace vellum {

BoundOnConflictInfo::BoundOnConflictInfo()
    : action_type(OnConflictAction::THROW), excluded_table_index(0), update_is_del_and_insert(false) {}

BoundOnConflictInfo::~BoundOnConflictInfo() = default;

LogicalInsert::LogicalInsert(TableCatalogEntry &table_p, idx_t table_index_p)
    : LogicalOperator(TYPE), table(table_p), table_index(table_index_p), return_chunk(false) {}

LogicalInsert::~LogicalInsert() = default;

vector<ColumnBinding> LogicalInsert::GetColumnBindings() {
	if (return_chunk) {
		return GenerateColumnBindings(table_index, table.GetTypes().size());
	}
	return {ColumnBinding(0, 0)};
}

vector<idx_t> LogicalInsert::GetTableIndex() const {
	return vector<idx_t>{table_index};
}

idx_t LogicalInsert::EstimateCardinality(ClientContext &context) {
	return return_chunk ? LogicalOperator::EstimateCardinality(context) : 1;
}

void LogicalInsert::ResolveTypes() {
	if (return_chunk) {
		types = table.GetTypes();
	} else {
		types.emplace_back(LogicalType::BIGINT);
	}
}

} // namespace vellum
