#include "vellum/planner/operator/logical_merge_into.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/exception.hpp"

namespace vellum {

BoundMergeIntoAction::BoundMergeIntoAction() : action_type(MergeActionType::MERGE_DO_NOTHING) {}

BoundMergeIntoAction::~BoundMergeIntoAction() = default;

LogicalMergeInto::LogicalMergeInto(TableCatalogEntry &table_p)
    : LogicalOperator(LogicalOperatorType::LOGICAL_MERGE_INTO), table(table_p) {}

LogicalMergeInto::~LogicalMergeInto() = default;

void LogicalMergeInto::Serialize(Serializer &serializer) const {
	throw NotImplementedException("Serializing MERGE INTO plans is not implemented yet");
}

vector<ColumnBinding> LogicalMergeInto::GetColumnBindings() {
	if (return_chunk) {
		return GenerateColumnBindings(table_index, table.GetTypes().size() + 1);
	}
	return {ColumnBinding(0, 0)};
}

vector<idx_t> LogicalMergeInto::GetTableIndex() const {
	return vector<idx_t>{table_index};
}

idx_t LogicalMergeInto::EstimateCardinality(ClientContext &context) {
	return return_chunk ? LogicalOperator::EstimateCardinality(context) : 1;
}

void LogicalMergeInto::ResolveTypes() {
	if (return_chunk) {
		types = table.GetTypes();
		types.emplace_back(LogicalType::VARCHAR);
	} else {
		types.emplace_back(LogicalType::BIGINT);
	}
}

} // namespace vellum
