#include "vellum/storage/table/row_id_column_data.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/table/row_group.hpp"

namespace vellum {

namespace {

[[noreturn]] void ThrowNoAppend() {
	throw InternalException("RowIdColumnData cannot be appended to");
}

[[noreturn]] void ThrowNoUpdate() {
	throw InternalException("RowIdColumnData cannot be updated");
}

[[noreturn]] void ThrowNoCheckpoint() {
	throw InternalException("RowIdColumnData cannot be checkpointed");
}

void MakeRowIdResult(Vector &result) {
	result.SetVectorType(VectorType::FLAT_VECTOR);
	auto physical_type = result.GetType().InternalType();
	if (physical_type != PhysicalType::INT64) {
		throw InternalException("Expected vector of type %s, but found vector of type %s",
		                        TypeIdToString(PhysicalType::INT64), TypeIdToString(physical_type));
	}
}

} // namespace

RowIdColumnData::RowIdColumnData(BlockManager &block_manager, DataTableInfo &info, idx_t start_row)
    : ColumnData(block_manager, info, COLUMN_IDENTIFIER_ROW_ID, start_row, LogicalType(LogicalTypeId::BIGINT),
                 nullptr) {
}

FilterPropagateResult RowIdColumnData::CheckZonemap(ColumnScanState &, TableFilter &filter) {
	return RowGroup::CheckRowIdFilter(filter, start, start + count);
}

void RowIdColumnData::InitializePrefetch(PrefetchState &, ColumnScanState &, idx_t) {
}

void RowIdColumnData::InitializeScan(ColumnScanState &state) {
	InitializeScanWithOffset(state, start);
}

void RowIdColumnData::InitializeScanWithOffset(ColumnScanState &state, idx_t row_idx) {
	state.current = nullptr;
	state.segment_tree = nullptr;
	state.row_index = row_idx;
	state.internal_index = row_idx;
	state.initialized = true;
	state.scan_state.reset();
	state.last_offset = 0;
}

idx_t RowIdColumnData::Scan(TransactionData, idx_t, ColumnScanState &state, Vector &result, idx_t target_count) {
	return ScanCount(state, result, target_count, 0);
}

idx_t RowIdColumnData::ScanCommitted(idx_t, ColumnScanState &state, Vector &result, bool, idx_t target_count) {
	return ScanCount(state, result, target_count, 0);
}

void RowIdColumnData::ScanCommittedRange(idx_t, idx_t offset_in_row_group, idx_t scan_count, Vector &result) {
	result.Sequence(int64_t(start + offset_in_row_group), 1, scan_count);
}

idx_t RowIdColumnData::ScanCount(ColumnScanState &state, Vector &result, idx_t scan_count, idx_t result_offset) {
	if (result_offset != 0) {
		throw InternalException("RowIdColumnData result_offset must be 0");
	}
	ScanCommittedRange(start, state.row_index - start, scan_count, result);
	state.row_index += scan_count;
	return scan_count;
}

void RowIdColumnData::Filter(TransactionData, idx_t vector_index, ColumnScanState &state, Vector &result,
                             SelectionVector &sel, idx_t &sel_count, const TableFilter &filter,
                             TableFilterState &filter_state) {
	auto first_row = state.row_index;
	auto row_count = GetVectorCount(vector_index);
	state.row_index += row_count;
	auto prune = RowGroup::CheckRowIdFilter(filter, first_row, first_row + row_count);
	if (prune == FilterPropagateResult::FILTER_ALWAYS_FALSE) {
		sel_count = 0;
		return;
	}
	MakeRowIdResult(result);
	auto data = FlatVector::GetData<int64_t>(result);
	for (idx_t i = 0; i < sel_count; i++) {
		auto position = sel.GetIndex(i);
		data[position] = int64_t(first_row + position);
	}
	if (prune == FilterPropagateResult::FILTER_ALWAYS_TRUE) {
		return;
	}
	UnifiedVectorFormat vdata;
	result.ToUnifiedFormat(sel_count, vdata);
	ColumnSegment::FilterSelection(sel, result, vdata, filter, filter_state, sel_count, sel_count);
}

void RowIdColumnData::Select(TransactionData, idx_t vector_index, ColumnScanState &state, Vector &result,
                             SelectionVector &sel, idx_t sel_count) {
	SelectCommitted(vector_index, state, result, sel, sel_count, true);
}

void RowIdColumnData::SelectCommitted(idx_t vector_index, ColumnScanState &state, Vector &result,
                                      SelectionVector &sel, idx_t sel_count, bool) {
	MakeRowIdResult(result);
	auto data = FlatVector::GetData<int64_t>(result);
	for (idx_t i = 0; i < sel_count; i++) {
		data[i] = int64_t(state.row_index + sel.GetIndex(i));
	}
	state.row_index += GetVectorCount(vector_index);
}

void RowIdColumnData::Skip(ColumnScanState &state, idx_t skip_count) {
	state.row_index += skip_count;
	state.internal_index = state.row_index;
}

void RowIdColumnData::InitializeAppend(ColumnAppendState &) {
	ThrowNoAppend();
}

void RowIdColumnData::Append(BaseStatistics &, ColumnAppendState &, Vector &, idx_t) {
	ThrowNoAppend();
}

void RowIdColumnData::AppendData(BaseStatistics &, ColumnAppendState &, UnifiedVectorFormat &, idx_t) {
	ThrowNoAppend();
}

void RowIdColumnData::RevertAppend(row_t) {
	ThrowNoAppend();
}

idx_t RowIdColumnData::Fetch(ColumnScanState &, row_t, Vector &) {
	throw InternalException("Fetch is not supported for row id columns");
}

void RowIdColumnData::FetchRow(TransactionData, ColumnFetchState &, row_t row_id, Vector &result, idx_t result_idx) {
	MakeRowIdResult(result);
	FlatVector::GetData<int64_t>(result)[result_idx] = row_id;
}

void RowIdColumnData::Update(TransactionData, DataTable &, idx_t, Vector &, row_t *, idx_t) {
	ThrowNoUpdate();
}

void RowIdColumnData::UpdateColumn(TransactionData, DataTable &, const vector<column_t> &, Vector &, row_t *, idx_t,
                                   idx_t) {
	ThrowNoUpdate();
}

void RowIdColumnData::CommitDropColumn() {
	throw InternalException("RowIdColumnData cannot be dropped");
}

unique_ptr<ColumnCheckpointState> RowIdColumnData::CreateCheckpointState(RowGroup &, PartialBlockManager &) {
	ThrowNoCheckpoint();
}

unique_ptr<ColumnCheckpointState> RowIdColumnData::Checkpoint(RowGroup &, ColumnCheckpointInfo &) {
	ThrowNoCheckpoint();
}

void RowIdColumnData::CheckpointScan(ColumnSegment &, ColumnScanState &, idx_t, idx_t, Vector &) {
	ThrowNoCheckpoint();
}

bool RowIdColumnData::IsPersistent() {
	throw InternalException("RowIdColumnData cannot be persisted");
}

} // namespace vellum
