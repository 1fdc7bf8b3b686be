#include "vellum/execution/operator/persistent/physical_update.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/parallel/thread_context.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/main/query_profiler.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/index.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/transaction/vell_transaction.hpp"

#include <atomic>
#include <mutex>
#include <unordered_set>

namespace vellum {

namespace {

class UpdateGlobalState : public GlobalSinkState {
public:
	UpdateGlobalState(ClientContext &context, const vector<LogicalType> &return_types)
	    : return_collection(context, return_types) {}

	std::mutex update_lock;
	std::atomic<idx_t> updated_count{0};
	//! Rows this statement already deleted and appended anew.
	std::unordered_set<row_t> updated_rows;
	ColumnDataCollection return_collection;
};

class UpdateLocalState : public LocalSinkState {
public:
	UpdateLocalState(ClientContext &context, const vector<unique_ptr<Expression>> &expressions,
	                 const vector<LogicalType> &table_types, const vector<unique_ptr<Expression>> &bound_defaults,
	                 const vector<unique_ptr<BoundConstraint>> &bound_constraints)
	    : default_executor(context, bound_defaults), bound_constraints(bound_constraints) {
		vector<LogicalType> update_types;
		for (auto &expr : expressions) {
			update_types.push_back(expr->return_type);
		}
		auto &allocator = Allocator::Get(context);
		update_chunk.Initialize(allocator, update_types);
		mock_chunk.Initialize(allocator, table_types);
		delete_chunk.Initialize(allocator, table_types);
	}

	DataChunk update_chunk;
	DataChunk mock_chunk;
	DataChunk delete_chunk;
	ExpressionExecutor default_executor;
	unique_ptr<TableDeleteState> delete_state;
	unique_ptr<TableUpdateState> update_state;
	const vector<unique_ptr<BoundConstraint>> &bound_constraints;

	TableDeleteState &GetDeleteState(DataTable &table, TableCatalogEntry &table_entry, ClientContext &context) {
		if (!delete_state) {
			delete_state = table.InitializeDelete(table_entry, context, bound_constraints);
		}
		return *delete_state;
	}
	TableUpdateState &GetUpdateState(DataTable &table, TableCatalogEntry &table_entry, ClientContext &context) {
		if (!update_state) {
			update_state = table.InitializeUpdate(table_entry, context, bound_constraints);
		}
		return *update_state;
	}
};

class UpdateSourceState : public GlobalSourceState {
public:
	ColumnDataScanState scan_state;
};

} // namespace

PhysicalUpdate::PhysicalUpdate(PhysicalPlan &physical_plan, vector<LogicalType> types, TableCatalogEntry &table_entry,
                               DataTable &table, vector<PhysicalIndex> columns_p,
                               vector<unique_ptr<Expression>> expressions_p,
                               vector<unique_ptr<Expression>> bound_defaults_p,
                               vector<unique_ptr<BoundConstraint>> bound_constraints_p, idx_t estimated_cardinality,
                               bool return_chunk)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::UPDATE, std::move(types), estimated_cardinality),
      table_entry(table_entry), table(table), columns(std::move(columns_p)), expressions(std::move(expressions_p)),
      bound_defaults(std::move(bound_defaults_p)), bound_constraints(std::move(bound_constraints_p)),
      return_chunk(return_chunk) {
	// the indexes name physical columns
	std::unordered_set<column_t> index_columns;
	table.GetDataTableInfo()->GetIndexes().Scan([&](Index &index) {
		for (auto column_id : index.GetColumnIds()) {
			index_columns.insert(column_id);
		}
		return false;
	});
	for (auto &column : columns) {
		if (index_columns.find(column.index) != index_columns.end()) {
			index_update = true;
		}
	}
}

PhysicalUpdate::~PhysicalUpdate() = default;

unique_ptr<GlobalSinkState> PhysicalUpdate::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<UpdateGlobalState>(context, types);
}

unique_ptr<LocalSinkState> PhysicalUpdate::GetLocalSinkState(ExecutionContext &context) const {
	return make_uniq<UpdateLocalState>(context.client, expressions, table.GetTypes(), bound_defaults,
	                                   bound_constraints);
}

SinkResultType PhysicalUpdate::Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const {
	auto &gstate = input.global_state.Cast<UpdateGlobalState>();
	auto &lstate = input.local_state.Cast<UpdateLocalState>();
	auto &client = context.client;

	chunk.Flatten();
	lstate.default_executor.chunk = &chunk;
	auto &update_chunk = lstate.update_chunk;
	update_chunk.Reset();
	update_chunk.SetRowCount(chunk.RowCount());
	for (idx_t i = 0; i < expressions.size(); i++) {
		auto &expr = *expressions[i];
		if (expr.GetExpressionType() == ExpressionType::VALUE_DEFAULT) {
			lstate.default_executor.ExecuteExpression(columns[i].index, update_chunk.columns[i]);
		} else {
			auto &reference = expr.Cast<BoundReferenceExpression>();
			update_chunk.columns[i].Reference(chunk.columns[reference.index]);
		}
	}
	auto &row_ids = chunk.columns[chunk.ColumnCount() - 1];
	auto &mock_chunk = lstate.mock_chunk;

	if (update_is_del_and_insert) {
		std::lock_guard<std::mutex> guard(gstate.update_lock);
		// a row is deleted and appended once, with the values of its first
		// occurrence
		auto ids = FlatVector::GetData<row_t>(row_ids);
		SelectionVector sel(DEFAULT_VECTOR_CAPACITY);
		idx_t update_count = 0;
		for (idx_t i = 0; i < update_chunk.RowCount(); i++) {
			if (gstate.updated_rows.insert(ids[i]).second) {
				sel.SetIndex(update_count++, i);
			}
		}
		Vector kept_row_ids(row_ids);
		if (update_count != update_chunk.RowCount()) {
			update_chunk.Slice(sel, update_count);
			kept_row_ids.Slice(row_ids, sel, update_count);
		}
		table.Delete(lstate.GetDeleteState(table, table_entry, client), client, kept_row_ids, update_count);

		mock_chunk.Reset();
		mock_chunk.SetRowCount(update_count);
		for (idx_t i = 0; i < columns.size(); i++) {
			mock_chunk.columns[columns[i].index].Reference(update_chunk.columns[i]);
		}
		// Least form: the storage keeps no delete indexes yet, so the old keys need
		// not be registered before the new rows are appended
		table.LocalAppend(table_entry, client, mock_chunk, bound_constraints);
		if (return_chunk) {
			gstate.return_collection.Append(mock_chunk);
		}
		gstate.updated_count += chunk.RowCount();
		return SinkResultType::NEED_MORE_INPUT;
	}

	if (return_chunk) {
		mock_chunk.Reset();
		mock_chunk.SetRowCount(update_chunk.RowCount());
		for (idx_t i = 0; i < columns.size(); i++) {
			mock_chunk.columns[columns[i].index].Reference(update_chunk.columns[i]);
		}
	}
	table.Update(lstate.GetUpdateState(table, table_entry, client), client, row_ids, columns, update_chunk);
	if (return_chunk) {
		std::lock_guard<std::mutex> guard(gstate.update_lock);
		gstate.return_collection.Append(mock_chunk);
	}
	gstate.updated_count += chunk.RowCount();
	return SinkResultType::NEED_MORE_INPUT;
}

SinkCombineResultType PhysicalUpdate::Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const {
	context.thread.profiler.Flush(*this);
	QueryProfiler::Get(context.client).Flush(context.thread.profiler);
	return SinkCombineResultType::FINISHED;
}

unique_ptr<GlobalSourceState> PhysicalUpdate::GetGlobalSourceState(ClientContext &context) const {
	auto result = make_uniq<UpdateSourceState>();
	if (return_chunk) {
		if (!sink_state) {
			throw InternalException("Attempted to dereference unique_ptr that is NULL!");
		}
		auto &gstate = sink_state->Cast<UpdateGlobalState>();
		gstate.return_collection.InitializeScan(result->scan_state, ColumnDataScanProperties::ALLOW_ZERO_COPY);
	}
	return std::move(result);
}

SourceResultType PhysicalUpdate::GetData(ExecutionContext &context, DataChunk &chunk,
                                         OperatorSourceInput &input) const {
	auto &state = input.global_state.Cast<UpdateSourceState>();
	auto &gstate = sink_state->Cast<UpdateGlobalState>();
	if (!return_chunk) {
		chunk.SetRowCount(1);
		chunk.SetValue(0, 0, Value::BIGINT(static_cast<int64_t>(gstate.updated_count.load())));
		return SourceResultType::FINISHED;
	}
	gstate.return_collection.Scan(state.scan_state, chunk);
	return chunk.RowCount() == 0 ? SourceResultType::FINISHED : SourceResultType::HAVE_MORE_OUTPUT;
}

} // namespace vellum
