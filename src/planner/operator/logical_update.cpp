#include "vellum/planner/operator/logical_update.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/operator/logical_get.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/common/helper.hpp"

#include <algorithm>

namespace vellum {

LogicalUpdate::LogicalUpdate(TableCatalogEntry &table)
    : LogicalOperator(LogicalOperatorType::LOGICAL_UPDATE), table(table) {}

LogicalUpdate::~LogicalUpdate() = default;

void LogicalUpdate::BindExtraColumns(TableCatalogEntry &table, LogicalGet &get, LogicalProjection &proj,
                                     LogicalUpdate &update, physical_index_set_t &bound_columns) {
	if (bound_columns.size() <= 1) {
		return;
	}
	idx_t found_column_count = 0;
	physical_index_set_t found_columns;
	for (auto &updated_column : update.columns) {
		if (bound_columns.find(updated_column) != bound_columns.end()) {
			// the binder has already refused a column that is assigned twice
			found_column_count++;
			found_columns.insert(updated_column);
		}
	}
	if (found_column_count == 0 || found_column_count == bound_columns.size()) {
		return;
	}
	// The three appends keep update, projection and scan aligned: the new
	// update expression reads the projection's new column, which reads the
	// scan's new column.
	// Missing columns are added in physical order so that plans do not depend
	// on the hash set's iteration order.
	vector<PhysicalIndex> missing_columns;
	for (auto &physical_index : bound_columns) {
		if (found_columns.find(physical_index) == found_columns.end()) {
			missing_columns.push_back(physical_index);
		}
	}
	std::sort(missing_columns.begin(), missing_columns.end());
	for (auto &physical_index : missing_columns) {
		auto &column = table.GetColumns().GetColumn(physical_index);
		update.expressions.push_back(make_uniq<BoundColumnRefExpression>(
		    column.Type(), ColumnBinding(proj.table_index, proj.expressions.size())));
		proj.expressions.push_back(make_uniq<BoundColumnRefExpression>(
		    column.Type(), ColumnBinding(get.table_index, get.GetColumnIds().size())));
		get.AddColumnId(column.Logical().index);
		update.columns.push_back(physical_index);
	}
}

void LogicalUpdate::Serialize(Serializer &serializer) const {
	throw NotImplementedException("Serializing UPDATE plans is not implemented yet");
}

vector<ColumnBinding> LogicalUpdate::GetColumnBindings() {
	if (return_chunk) {
		return GenerateColumnBindings(table_index, table.GetTypes().size());
	}
	return {ColumnBinding(0, 0)};
}

vector<idx_t> LogicalUpdate::GetTableIndex() const {
	return vector<idx_t> {table_index};
}

idx_t LogicalUpdate::EstimateCardinality(ClientContext &context) {
	return return_chunk ? LogicalOperator::EstimateCardinality(context) : 1;
}

void LogicalUpdate::ResolveTypes() {
	if (return_chunk) {
		types = table.GetTypes();
	} else {
		types.emplace_back(LogicalType::BIGINT);
	}
}

} // namespace vellum
