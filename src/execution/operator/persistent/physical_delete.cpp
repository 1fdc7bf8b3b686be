#include "vellum/execution/operator/persistent/physical_delete.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/local_storage.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/transaction/vell_transaction.hpp"

#include <mutex>
#include <unordered_set>

namespace vellum {

namespace {

class DeleteGlobalState : public GlobalSinkState {
public:
	DeleteGlobalState(ClientContext &context, const vector<LogicalType> &return_types)
	    : return_collection(context, return_types) {}

	std::mutex delete_lock;
	idx_t deleted_count = 0;
	ColumnDataCollection return_collection;
	//! Rows already deleted by this statement: neither fetched nor returned
	//! again.
	std::unordered_set<row_t> deleted_row_ids;
};

class DeleteLocalState : public LocalSinkState {
public:
	DeleteLocalState(ClientContext &context, TableCatalogEntry &table_entry, DataTable &table,
	                 const vector<unique_ptr<BoundConstraint>> &bound_constraints) {
		delete_state = table.InitializeDelete(table_entry, context, bound_constraints);
	}

	unique_ptr<TableDeleteState> delete_state;
};

class DeleteSourceState : public GlobalSourceState {
public:
	ColumnDataScanState scan_state;
};

//! Fetches all columns of the rows at `positions` of `row_ids` into `result`,
//! in the order of `positions`. Committed rows come from the table, rows of
//! this transaction from its local storage, so that rows inserted and deleted
//! by one transaction are returned too.
void FetchDeletedRows(ClientContext &context, VellTransaction &transaction, DataTable &table, Vector &row_ids,
                      const vector<idx_t> &positions, DataChunk &result) {
	auto types = table.GetTypes();
	vector<StorageIndex> column_ids;
	for (idx_t i = 0; i < types.size(); i++) {
		column_ids.emplace_back(i);
	}
	auto ids = FlatVector::GetData<row_t>(row_ids);
	// split by where the rows live, keeping their order within each kind
	SelectionVector committed_sel(positions.size());
	SelectionVector local_sel(positions.size());
	vector<idx_t> committed_positions, local_positions;
	for (auto position : positions) {
		if (ids[position] >= MAX_ROW_ID) {
			local_sel.SetIndex(local_positions.size(), position);
			local_positions.push_back(position);
		} else {
			committed_sel.SetIndex(committed_positions.size(), position);
			committed_positions.push_back(position);
		}
	}
	auto &allocator = Allocator::Get(context);
	DataChunk committed;
	committed.Initialize(allocator, types, std::max<idx_t>(committed_positions.size(), 1));
	if (!committed_positions.empty()) {
		Vector committed_ids(row_ids, committed_sel, committed_positions.size());
		committed_ids.Flatten(committed_positions.size());
		ColumnFetchState fetch_state;
		table.Fetch(transaction, committed, column_ids, committed_ids, committed_positions.size(), fetch_state);
	}
	DataChunk local;
	local.Initialize(allocator, types, std::max<idx_t>(local_positions.size(), 1));
	if (!local_positions.empty()) {
		Vector local_ids(row_ids, local_sel, local_positions.size());
		local_ids.Flatten(local_positions.size());
		ColumnFetchState fetch_state;
		auto &local_storage = LocalStorage::Get(context, table.GetAttached());
		local_storage.FetchChunk(table, local_ids, local_positions.size(), column_ids, local, fetch_state);
	}
	if (committed.RowCount() != committed_positions.size() || local.RowCount() != local_positions.size()) {
		throw InternalException("Deleted rows could not be fetched for RETURNING");
	}
	// back into the order of the positions
	result.Initialize(allocator, types, std::max<idx_t>(positions.size(), 1));
	result.Append(committed);
	result.Append(local);
	SelectionVector order(positions.size());
	idx_t committed_index = 0, local_index = committed_positions.size();
	for (idx_t i = 0; i < positions.size(); i++) {
		bool is_local = ids[positions[i]] >= MAX_ROW_ID;
		order.SetIndex(i, is_local ? local_index++ : committed_index++);
	}
	result.Slice(order, positions.size());
}

} // namespace

PhysicalDelete::PhysicalDelete(PhysicalPlan &physical_plan, vector<LogicalType> types, TableCatalogEntry &table_entry,
                               DataTable &table, vector<unique_ptr<BoundConstraint>> bound_constraints_p,
                               idx_t row_id_index, idx_t estimated_cardinality, bool return_chunk)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::DELETE_OPERATOR, std::move(types), estimated_cardinality),
      table_entry(table_entry), table(table), bound_constraints(std::move(bound_constraints_p)),
      row_id_index(row_id_index), return_chunk(return_chunk) {}

PhysicalDelete::~PhysicalDelete() = default;

unique_ptr<GlobalSinkState> PhysicalDelete::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<DeleteGlobalState>(context, types);
}

unique_ptr<LocalSinkState> PhysicalDelete::GetLocalSinkState(ExecutionContext &context) const {
	return make_uniq<DeleteLocalState>(context.client, table_entry, table, bound_constraints);
}

SinkResultType PhysicalDelete::Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const {
	auto &gstate = input.global_state.Cast<DeleteGlobalState>();
	auto &lstate = input.local_state.Cast<DeleteLocalState>();
	auto &transaction = VellTransaction::Get(context.client, table.GetAttached());
	auto &row_ids = chunk.columns[row_id_index];

	std::lock_guard<std::mutex> delete_guard(gstate.delete_lock);
	if (!return_chunk) {
		gstate.deleted_count += table.Delete(*lstate.delete_state, context.client, row_ids, chunk.RowCount());
		return SinkResultType::NEED_MORE_INPUT;
	}
	row_ids.Flatten(chunk.RowCount());
	auto ids = FlatVector::GetData<row_t>(row_ids);
	// each row once, in the order it first arrived; rows of earlier chunks are
	// gone already
	vector<idx_t> positions;
	for (idx_t i = 0; i < chunk.RowCount(); i++) {
		if (gstate.deleted_row_ids.insert(ids[i]).second) {
			positions.push_back(i);
		}
	}
	DataChunk deleted_rows;
	if (!positions.empty()) {
		// the old values must be read before the rows are gone
		FetchDeletedRows(context.client, transaction, table, row_ids, positions, deleted_rows);
	}
	auto deleted = table.Delete(*lstate.delete_state, context.client, row_ids, chunk.RowCount());
	gstate.deleted_count += deleted;
	if (!positions.empty()) {
		gstate.return_collection.Append(deleted_rows);
	}
	return SinkResultType::NEED_MORE_INPUT;
}

unique_ptr<GlobalSourceState> PhysicalDelete::GetGlobalSourceState(ClientContext &context) const {
	auto result = make_uniq<DeleteSourceState>();
	if (return_chunk) {
		if (!sink_state) {
			throw InternalException("Attempted to dereference unique_ptr that is NULL!");
		}
		auto &gstate = sink_state->Cast<DeleteGlobalState>();
		gstate.return_collection.InitializeScan(result->scan_state, ColumnDataScanProperties::ALLOW_ZERO_COPY);
	}
	return std::move(result);
}

SourceResultType PhysicalDelete::GetData(ExecutionContext &context, DataChunk &chunk,
                                         OperatorSourceInput &input) const {
	auto &state = input.global_state.Cast<DeleteSourceState>();
	auto &gstate = sink_state->Cast<DeleteGlobalState>();
	if (!return_chunk) {
		chunk.SetRowCount(1);
		chunk.SetValue(0, 0, Value::BIGINT(static_cast<int64_t>(gstate.deleted_count)));
		return SourceResultType::FINISHED;
	}
	gstate.return_collection.Scan(state.scan_state, chunk);
	return chunk.RowCount() == 0 ? SourceResultType::FINISHED : SourceResultType::HAVE_MORE_OUTPUT;
}

} // namespace vellum
