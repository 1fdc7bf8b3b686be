// The table scan of seq_scan: a parallel scan over the committed row groups, then over the
// rows the scanning transaction appended, one row group (or piece) per thread at a time.

#include "vellum/function/table/table_scan_state.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/physical_operator_states.hpp"
#include "vellum/function/table/table_scan.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/storage_index.hpp"
#include "vellum/transaction/vell_transaction.hpp"

#include <algorithm>

namespace vellum {

namespace {

//! One thread's position in the scan, and its chunk of every scanned column when the output
//! is only some of them.
class TableScanLocalState : public LocalTableFunctionState {
public:
	TableScanState scan_state;
	DataChunk all_columns;
};

StorageIndex TransformStorageIndex(const ColumnIndex &column_index) {
	vector<StorageIndex> children;
	for (auto &child : column_index.GetChildIndexes()) {
		children.push_back(TransformStorageIndex(child));
	}
	return StorageIndex(column_index.GetPrimaryIndex(), std::move(children));
}

//! The storage column of every scanned column: the row id stays the row id, a table column
//! becomes its physical position with its nested children.
vector<StorageIndex> GetStorageIndexes(TableCatalogEntry &table, const vector<ColumnIndex> &column_indexes) {
	vector<StorageIndex> result;
	for (auto &column_index : column_indexes) {
		if (IsRowIdColumnId(column_index.GetPrimaryIndex())) {
			result.emplace_back();
			continue;
		}
		auto &column = table.GetColumn(LogicalIndex(column_index.GetPrimaryIndex()));
		auto storage_index = TransformStorageIndex(column_index);
		result.emplace_back(column.StorageOid(), storage_index.GetChildIndexes());
	}
	return result;
}

} // namespace

TableScanGlobalState::TableScanGlobalState(ClientContext &context, const TableScanBindData &bind_data,
                                           TableFunctionInitInput &input) {
	auto &storage = bind_data.table.GetStorage();
	max_threads = storage.MaxThreads(context);
	// filter columns that are not output are dropped after the scan, by reference
	if (!input.projection_ids.empty() && input.projection_ids.size() != input.column_ids.size()) {
		projection_ids = input.projection_ids;
		for (auto &column_index : input.column_indexes) {
			if (IsRowIdColumnId(column_index.GetPrimaryIndex())) {
				scanned_types.push_back(LogicalType::ROW_TYPE);
			} else {
				scanned_types.push_back(
				    bind_data.table.GetColumn(LogicalIndex(column_index.GetPrimaryIndex())).Type());
			}
		}
	}
}

TableScanGlobalState::~TableScanGlobalState() = default;

idx_t TableScanGlobalState::MaxThreads() const {
	return max_threads;
}

VellTableScanState::VellTableScanState(ClientContext &context, const TableScanBindData &bind_data_p,
                                       TableFunctionInitInput &input)
    : TableScanGlobalState(context, bind_data_p, input), bind_data(bind_data_p), table(bind_data_p.table),
      transaction(VellTransaction::Get(context, table.ParentCatalog().GetAttached())), storage(table.GetStorage()),
      total_rows(storage.GetTotalRows()) {
	storage.InitializeParallelScan(context, state);
}

VellTableScanState::~VellTableScanState() = default;

unique_ptr<LocalTableFunctionState> VellTableScanState::InitLocalState(ExecutionContext &context,
                                                                       TableFunctionInitInput &input) {
	auto result = make_uniq<TableScanLocalState>();
	result->scan_state.Initialize(GetStorageIndexes(table, input.column_indexes), &context.client, input.filters,
	                              input.sample_options);
	// the first piece is taken now, so the first call of the scan step needs no hand-out
	storage.NextParallelScan(context.client, state, result->scan_state);
	if (!projection_ids.empty()) {
		result->all_columns.Initialize(context.client, scanned_types);
	}
	result->scan_state.options.force_fetch_row = ClientConfig::GetConfig(context.client).force_fetch_row;
	return std::move(result);
}

void VellTableScanState::TableScanFunc(ClientContext &context, TableFunctionInput &data_p, DataChunk &output) {
	if (!data_p.local_state) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	auto &local = data_p.local_state->Cast<TableScanLocalState>();
	local.scan_state.options.force_fetch_row = ClientConfig::GetConfig(context).force_fetch_row;
	while (!context.interrupted) {
		if (bind_data.is_create_index) {
			storage.CreateIndexScan(local.scan_state, output,
			                        TableScanType::TABLE_SCAN_COMMITTED_ROWS_OMIT_PERMANENTLY_DELETED);
		} else if (projection_ids.empty()) {
			storage.Scan(transaction, output, local.scan_state);
		} else {
			local.all_columns.Reset();
			storage.Scan(transaction, local.all_columns, local.scan_state);
			output.ReferenceColumns(local.all_columns, projection_ids);
		}
		if (output.RowCount() > 0) {
			return;
		}
		if (!storage.NextParallelScan(context, state, local.scan_state)) {
			return;
		}
	}
	throw InterruptException();
}

double VellTableScanState::TableScanProgress(ClientContext &context, const FunctionData *bind_data_p) const {
	if (total_rows == 0) {
		return 100;
	}
	auto scanned = static_cast<double>(state.scan_state.progress_rows + state.local_state.progress_rows);
	return std::min(100.0, scanned / static_cast<double>(total_rows) * 100.0);
}

OperatorPartitionData VellTableScanState::TableScanGetPartitionData(ClientContext &context,
                                                                    TableFunctionGetPartitionInput &input) {
	if (!input.local_state) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	auto &scan_state = input.local_state->Cast<TableScanLocalState>().scan_state;
	if (scan_state.stored_state.row_group) {
		return OperatorPartitionData(scan_state.stored_state.batch_index);
	}
	if (scan_state.local_state.row_group) {
		// local pieces are numbered after every committed row group
		return OperatorPartitionData(scan_state.stored_state.batch_index + scan_state.local_state.batch_index);
	}
	return OperatorPartitionData(0);
}

unique_ptr<GlobalTableFunctionState> TableScanInitGlobal(ClientContext &context, TableFunctionInitInput &input) {
	auto &bind_data = input.bind_data->Cast<TableScanBindData>();
	// An index scan needs a filter on one column that an index can answer. No index can be
	// probed yet, so every scan is a table scan, which returns the same rows.
	return make_uniq<VellTableScanState>(context, bind_data, input);
}

} // namespace vellum
