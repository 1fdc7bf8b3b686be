#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/planner/expression_binder/constant_binder.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/local_storage.hpp"

#include <unordered_map>

namespace vellum {

// The local appends of UPDATE, ON CONFLICT, the bulk appender and log replay.

void DataTable::LocalAppend(TableCatalogEntry &table, ClientContext &context, DataChunk &chunk,
                            const vector<unique_ptr<BoundConstraint>> &bound_constraints, Vector &row_ids,
                            DataChunk &delete_chunk) {
	LocalAppendState append_state;
	InitializeLocalAppend(append_state, table, context, bound_constraints);
	append_state.storage->AppendToDeleteIndexes(row_ids, delete_chunk);
	LocalAppend(append_state, context, chunk, false);
	FinalizeLocalAppend(append_state);
}

void DataTable::LocalWALAppend(TableCatalogEntry &table, ClientContext &context, DataChunk &chunk,
                               const vector<unique_ptr<BoundConstraint>> &bound_constraints) {
	LocalAppendState append_state;
	InitializeLocalAppend(append_state, table, context, bound_constraints);
	LocalAppend(append_state, context, chunk, true);
	// replayed rows were checked when they were first written: later appends of the replay and
	// the commit's index appends take duplicates as they come
	append_state.storage->index_append_mode = IndexAppendMode::INSERT_DUPLICATES;
	FinalizeLocalAppend(append_state);
}

void DataTable::LocalAppend(TableCatalogEntry &table, ClientContext &context, ColumnDataCollection &collection,
                            const vector<unique_ptr<BoundConstraint>> &bound_constraints,
                            optional_ptr<const vector<LogicalIndex>> column_ids) {
	LocalAppendState append_state;
	InitializeLocalAppend(append_state, table, context, bound_constraints);
	if (!column_ids || column_ids->empty()) {
		DataChunk chunk;
		collection.InitializeScanChunk(chunk);
		ColumnDataScanState scan_state;
		collection.InitializeScan(scan_state);
		while (collection.Scan(scan_state, chunk)) {
			LocalAppend(append_state, context, chunk, false);
		}
		FinalizeLocalAppend(append_state);
		return;
	}
	// the collection holds the listed columns; the others get their default or NULL
	std::unordered_map<idx_t, unique_ptr<Expression>> listed;
	for (idx_t i = 0; i < column_ids->size(); i++) {
		auto &column = table.GetColumn((*column_ids)[i]);
		listed[column.Physical().index] = make_uniq<BoundReferenceExpression>(column.GetName(), column.GetType(), i);
	}
	auto binder = Binder::CreateBinder(context);
	ConstantBinder default_binder(*binder, context, "DEFAULT value");
	vector<unique_ptr<Expression>> expressions;
	for (auto &column : table.GetColumns().Physical()) {
		auto entry = listed.find(column.Physical().index);
		if (entry != listed.end()) {
			expressions.push_back(std::move(entry->second));
		} else if (column.HasDefaultValue()) {
			auto default_copy = column.DefaultValue().Copy();
			default_binder.target_type = column.GetType();
			expressions.push_back(default_binder.Bind(default_copy));
		} else {
			expressions.push_back(make_uniq<BoundConstantExpression>(Value(column.GetType())));
		}
	}
	ExpressionExecutor executor(context, expressions);
	DataChunk result;
	result.Initialize(Allocator::Get(context), GetTypes());
	DataChunk chunk;
	collection.InitializeScanChunk(chunk);
	ColumnDataScanState scan_state;
	collection.InitializeScan(scan_state);
	while (collection.Scan(scan_state, chunk)) {
		executor.Execute(chunk, result);
		LocalAppend(append_state, context, result, false);
		result.Reset();
	}
	FinalizeLocalAppend(append_state);
}

void DataTable::LocalMerge(ClientContext &, RowGroupCollection &) {
	// prepared collections come from parallel inserts, whose optimistic writer is not built yet
	throw NotImplementedException("Merging prepared row groups into local storage is not supported yet");
}

} // namespace vellum
