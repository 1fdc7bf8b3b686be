#include "vellum/storage/table/standard_column_data.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/persistent_column_data.hpp"

namespace vellum {

namespace {

ColumnScanState &ValidityState(ColumnScanState &state) {
	if (state.child_states.empty()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", 0, 0);
	}
	return state.child_states[0];
}

} // namespace

StandardColumnData::StandardColumnData(BlockManager &block_manager, DataTableInfo &info, idx_t column_index,
                                       idx_t start_row, LogicalType type, optional_ptr<ColumnData> parent)
    : ColumnData(block_manager, info, column_index, start_row, std::move(type), parent),
      validity(block_manager, info, 0, start_row, *this) {
}

void StandardColumnData::SetStart(idx_t new_start) {
	ColumnData::SetStart(new_start);
	validity.SetStart(new_start);
}

bool StandardColumnData::HasAnyChanges() {
	return ColumnData::HasAnyChanges() || validity.HasAnyChanges();
}

ScanVectorType StandardColumnData::GetVectorScanType(ColumnScanState &state, idx_t scan_count, Vector &result) {
	auto scan_type = ColumnData::GetVectorScanType(state, scan_count, result);
	if (scan_type == ScanVectorType::SCAN_FLAT_VECTOR) {
		return scan_type;
	}
	if (state.child_states.empty()) {
		return scan_type;
	}
	// Handed over whole only when both the values and the NULL mask allow it.
	return validity.GetVectorScanType(state.child_states[0], scan_count, result);
}

void StandardColumnData::InitializePrefetch(PrefetchState &prefetch_state, ColumnScanState &scan_state, idx_t rows) {
	ColumnData::InitializePrefetch(prefetch_state, scan_state, rows);
	validity.InitializePrefetch(prefetch_state, ValidityState(scan_state), rows);
}

void StandardColumnData::InitializeScan(ColumnScanState &state) {
	ColumnData::InitializeScan(state);
	validity.InitializeScan(ValidityState(state));
}

void StandardColumnData::InitializeScanWithOffset(ColumnScanState &state, idx_t row_idx) {
	ColumnData::InitializeScanWithOffset(state, row_idx);
	validity.InitializeScanWithOffset(ValidityState(state), row_idx);
}

idx_t StandardColumnData::Scan(TransactionData transaction, idx_t vector_index, ColumnScanState &state,
                               Vector &result, idx_t target_count) {
	auto scan_type = GetVectorScanType(state, target_count, result);
	auto scan_count = ScanVector(transaction, vector_index, state, result, target_count, scan_type,
	                             ScanVectorMode::REGULAR_SCAN);
	validity.ScanVector(transaction, vector_index, ValidityState(state), result, target_count, scan_type,
	                    ScanVectorMode::REGULAR_SCAN);
	return scan_count;
}

idx_t StandardColumnData::ScanCommitted(idx_t vector_index, ColumnScanState &state, Vector &result,
                                        bool allow_updates, idx_t target_count) {
	auto scan_count = ColumnData::ScanCommitted(vector_index, state, result, allow_updates, target_count);
	validity.ScanCommitted(vector_index, ValidityState(state), result, allow_updates, target_count);
	return scan_count;
}

idx_t StandardColumnData::ScanCount(ColumnScanState &state, Vector &result, idx_t count, idx_t result_offset) {
	auto scan_count = ColumnData::ScanCount(state, result, count, result_offset);
	validity.ScanCount(ValidityState(state), result, count, result_offset);
	return scan_count;
}

bool StandardColumnData::CanPushSelect(ColumnScanState &state, idx_t target_count, Vector &result) {
	auto values = GetCompressionFunction();
	auto mask = validity.GetCompressionFunction();
	if (!values || !mask || !values->select || !mask->select) {
		return false;
	}
	return GetVectorScanType(state, target_count, result) == ScanVectorType::SCAN_ENTIRE_VECTOR;
}

void StandardColumnData::Select(TransactionData transaction, idx_t vector_index, ColumnScanState &state,
                                Vector &result, SelectionVector &sel, idx_t sel_count) {
	auto target_count = GetVectorCount(vector_index);
	if (CanPushSelect(state, target_count, result)) {
		SelectVector(state, result, target_count, sel, sel_count);
		validity.SelectVector(ValidityState(state), result, target_count, sel, sel_count);
		return;
	}
	ColumnData::Select(transaction, vector_index, state, result, sel, sel_count);
}

void StandardColumnData::Filter(TransactionData transaction, idx_t vector_index, ColumnScanState &state,
                                Vector &result, SelectionVector &sel, idx_t &sel_count, const TableFilter &filter,
                                TableFilterState &filter_state) {
	auto target_count = GetVectorCount(vector_index);
	bool fetch_rows = state.scan_options && state.scan_options->force_fetch_row;
	auto values = GetCompressionFunction();
	auto mask = validity.GetCompressionFunction();
	if (!fetch_rows && values && mask && values->filter && mask->filter &&
	    GetVectorScanType(state, target_count, result) == ScanVectorType::SCAN_ENTIRE_VECTOR) {
		FilterVector(state, result, target_count, sel, sel_count, filter, filter_state);
		validity.FilterVector(ValidityState(state), result, target_count, sel, sel_count, filter, filter_state);
		return;
	}
	ColumnData::Filter(transaction, vector_index, state, result, sel, sel_count, filter, filter_state);
}

void StandardColumnData::InitializeAppend(ColumnAppendState &state) {
	ColumnData::InitializeAppend(state);
	ColumnAppendState child_append;
	validity.InitializeAppend(child_append);
	state.child_appends.push_back(std::move(child_append));
}

void StandardColumnData::AppendData(BaseStatistics &stats, ColumnAppendState &state, UnifiedVectorFormat &vdata,
                                    idx_t count) {
	ColumnData::AppendData(stats, state, vdata, count);
	validity.AppendData(stats, state.child_appends[0], vdata, count);
}

void StandardColumnData::RevertAppend(row_t start_row) {
	ColumnData::RevertAppend(start_row);
	validity.RevertAppend(start_row);
}

idx_t StandardColumnData::Fetch(ColumnScanState &state, row_t row_id, Vector &result) {
	if (state.child_states.empty()) {
		ColumnScanState child_state;
		child_state.scan_options = state.scan_options;
		state.child_states.push_back(std::move(child_state));
	}
	auto scan_count = ColumnData::Fetch(state, row_id, result);
	validity.Fetch(state.child_states[0], row_id, result);
	return scan_count;
}

void StandardColumnData::FetchRow(TransactionData transaction, ColumnFetchState &state, row_t row_id, Vector &result,
                                  idx_t result_idx) {
	if (state.child_states.empty()) {
		state.child_states.push_back(make_uniq<ColumnFetchState>());
	}
	ColumnData::FetchRow(transaction, state, row_id, result, result_idx);
	validity.FetchRow(transaction, *state.child_states[0], row_id, result, result_idx);
}

void StandardColumnData::Update(TransactionData transaction, DataTable &data_table, idx_t column_index,
                                Vector &update_vector, row_t *row_ids, idx_t update_count) {
	Vector base_vector(type, DEFAULT_VECTOR_CAPACITY);
	ColumnScanState state;
	auto fetch_count = ColumnData::Fetch(state, row_ids[0], base_vector);
	ColumnScanState validity_state;
	auto validity_count = validity.Fetch(validity_state, row_ids[0], base_vector);
	if (fetch_count != validity_count) {
		throw InternalException("Unaligned fetch in validity and main column data for update");
	}
	UpdateInternal(transaction, data_table, column_index, update_vector, row_ids, update_count, base_vector);
	validity.UpdateInternal(transaction, data_table, column_index, update_vector, row_ids, update_count,
	                        base_vector);
}

void StandardColumnData::UpdateColumn(TransactionData transaction, DataTable &data_table,
                                      const vector<column_t> &column_path, Vector &update_vector, row_t *row_ids,
                                      idx_t update_count, idx_t depth) {
	ColumnData::UpdateColumn(transaction, data_table, column_path, update_vector, row_ids, update_count, depth);
}

unique_ptr<BaseStatistics> StandardColumnData::GetUpdateStatistics() {
	auto stats = ColumnData::GetUpdateStatistics();
	auto validity_stats = validity.GetUpdateStatistics();
	if (!stats && !validity_stats) {
		return nullptr;
	}
	if (!stats) {
		stats = BaseStatistics::CreateEmpty(type).ToUnique();
	}
	if (validity_stats) {
		stats->Merge(*validity_stats);
	}
	return stats;
}

void StandardColumnData::CommitDropColumn() {
	ColumnData::CommitDropColumn();
	validity.CommitDropColumn();
}

bool StandardColumnData::IsPersistent() {
	return ColumnData::IsPersistent() && validity.IsPersistent();
}

PersistentColumnData StandardColumnData::Serialize() {
	auto result = ColumnData::Serialize();
	result.child_columns.push_back(validity.Serialize());
	return result;
}

void StandardColumnData::InitializeColumn(PersistentColumnData &column_data, BaseStatistics &target_stats) {
	ColumnData::InitializeColumn(column_data, target_stats);
	if (column_data.child_columns.empty()) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", 0, 0);
	}
	validity.InitializeColumn(column_data.child_columns[0], target_stats);
}

void StandardColumnData::Verify(RowGroup &) {
}

} // namespace vellum
