#include "vellum/storage/table/array_column_data.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"
#include "vellum/storage/statistics/nested_stats.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/persistent_column_data.hpp"

namespace vellum {

ArrayColumnData::ArrayColumnData(BlockManager &block_manager, DataTableInfo &info, idx_t column_index,
                                 idx_t start_row, LogicalType type_p, optional_ptr<ColumnData> parent)
    : ColumnData(block_manager, info, column_index, start_row, std::move(type_p), parent),
      validity(block_manager, info, 0, start_row, *this) {
	child_column =
	    ColumnData::CreateColumnUnique(block_manager, info, 1, start_row, ArrayType::GetChildType(type), this);
}

FilterPropagateResult ArrayColumnData::CheckZonemap(ColumnScanState &, TableFilter &) {
	return FilterPropagateResult::NO_PRUNING_POSSIBLE;
}

void ArrayColumnData::SetStart(idx_t new_start) {
	start = new_start;
	child_column->SetStart(new_start);
	validity.SetStart(new_start);
}

bool ArrayColumnData::HasAnyChanges() {
	return child_column->HasAnyChanges() || validity.HasAnyChanges();
}

void ArrayColumnData::InitializePrefetch(PrefetchState &prefetch_state, ColumnScanState &scan_state, idx_t rows) {
	ColumnData::InitializePrefetch(prefetch_state, scan_state, rows);
	validity.InitializePrefetch(prefetch_state, scan_state.child_states[0], rows);
	auto array_size = ArrayType::GetSize(type);
	child_column->InitializePrefetch(prefetch_state, scan_state.child_states[1], rows * array_size);
}

void ArrayColumnData::InitializeScan(ColumnScanState &state) {
	state.row_index = 0;
	state.current = nullptr;
	validity.InitializeScan(state.child_states[0]);
	child_column->InitializeScan(state.child_states[1]);
}

void ArrayColumnData::InitializeScanWithOffset(ColumnScanState &state, idx_t row_idx) {
	if (row_idx == 0) {
		InitializeScan(state);
		return;
	}
	state.row_index = row_idx;
	state.current = nullptr;
	validity.InitializeScanWithOffset(state.child_states[0], row_idx);
	auto array_size = ArrayType::GetSize(type);
	auto child_offset = (row_idx - start) * array_size;
	if (child_offset < child_column->GetMaxEntry()) {
		child_column->InitializeScanWithOffset(state.child_states[1], start + child_offset);
	}
}

idx_t ArrayColumnData::Scan(TransactionData, idx_t, ColumnScanState &state, Vector &result, idx_t target_count) {
	return ScanCount(state, result, target_count, 0);
}

idx_t ArrayColumnData::ScanCommitted(idx_t, ColumnScanState &state, Vector &result, bool, idx_t target_count) {
	return ScanCount(state, result, target_count, 0);
}

idx_t ArrayColumnData::ScanCount(ColumnScanState &state, Vector &result, idx_t scan_count, idx_t result_offset) {
	auto scanned = validity.ScanCount(state.child_states[0], result, scan_count, result_offset);
	auto array_size = ArrayType::GetSize(type);
	auto &child_vector = ArrayVector::GetEntry(result);
	child_column->ScanCount(state.child_states[1], child_vector, scan_count * array_size, result_offset * array_size);
	return scanned;
}

void ArrayColumnData::Select(TransactionData transaction, idx_t vector_index, ColumnScanState &state,
                             Vector &result, SelectionVector &sel, idx_t sel_count) {
	auto child_physical = child_column->type.InternalType();
	auto array_size = ArrayType::GetSize(type);
	bool fixed_width_child = child_physical != PhysicalType::LIST && child_physical != PhysicalType::STRUCT &&
	                         child_physical != PhysicalType::ARRAY && child_physical != PhysicalType::VARCHAR;
	if (!fixed_width_child) {
		ColumnData::Select(transaction, vector_index, state, result, sel, sel_count);
		return;
	}
	auto target_count = GetVectorCount(vector_index);
	if (sel_count == 0) {
		if (target_count > 0) {
			validity.Skip(state.child_states[0], target_count);
			child_column->Skip(state.child_states[1], target_count * array_size);
		}
		return;
	}
	// Selections of few ranges read only those ranges of elements; scattered ones read the
	// whole vector and slice it.
	idx_t range_count = 1;
	for (idx_t i = 1; i < sel_count; i++) {
		if (sel.GetIndex(i) > sel.GetIndex(i - 1) + 1) {
			range_count++;
		}
	}
	if (range_count > array_size / 2) {
		ColumnData::Select(transaction, vector_index, state, result, sel, sel_count);
		return;
	}
	auto &child_vector = ArrayVector::GetEntry(result);
	idx_t consumed = 0;
	idx_t result_row = 0;
	idx_t i = 0;
	while (i < sel_count) {
		auto range_start = sel.GetIndex(i);
		auto range_end = range_start + 1;
		i++;
		while (i < sel_count && sel.GetIndex(i) <= range_end) {
			range_end = sel.GetIndex(i) + 1;
			i++;
		}
		if (range_start > consumed) {
			validity.Skip(state.child_states[0], range_start - consumed);
			child_column->Skip(state.child_states[1], (range_start - consumed) * array_size);
		}
		auto range_count_rows = range_end - range_start;
		validity.ScanCount(state.child_states[0], result, range_count_rows, result_row);
		child_column->ScanCount(state.child_states[1], child_vector, range_count_rows * array_size,
		                        result_row * array_size);
		result_row += range_count_rows;
		consumed = range_end;
	}
	if (consumed < target_count) {
		validity.Skip(state.child_states[0], target_count - consumed);
		child_column->Skip(state.child_states[1], (target_count - consumed) * array_size);
	}
}

void ArrayColumnData::Skip(ColumnScanState &state, idx_t skip_count) {
	validity.Skip(state.child_states[0], skip_count);
	child_column->Skip(state.child_states[1], skip_count * ArrayType::GetSize(type));
}

void ArrayColumnData::InitializeAppend(ColumnAppendState &state) {
	ColumnAppendState validity_append;
	validity.InitializeAppend(validity_append);
	state.child_appends.push_back(std::move(validity_append));
	ColumnAppendState child_append;
	child_column->InitializeAppend(child_append);
	state.child_appends.push_back(std::move(child_append));
}

void ArrayColumnData::Append(BaseStatistics &stats, ColumnAppendState &state, Vector &vector, idx_t append_count) {
	if (vector.GetVectorType() != VectorType::FLAT_VECTOR) {
		Vector flat(vector.GetType(), append_count);
		flat.Reference(vector);
		flat.Flatten(append_count);
		Append(stats, state, flat, append_count);
		return;
	}
	validity.Append(stats, state.child_appends[0], vector, append_count);
	auto array_size = ArrayType::GetSize(type);
	auto &child_vector = ArrayVector::GetEntry(vector);
	child_column->Append(ArrayStats::GetChildStats(stats), state.child_appends[1], child_vector,
	                     append_count * array_size);
	count += append_count;
}

void ArrayColumnData::RevertAppend(row_t start_row) {
	validity.RevertAppend(start_row);
	auto array_size = ArrayType::GetSize(type);
	child_column->RevertAppend(row_t(start + (idx_t(start_row) - start) * array_size));
	count = idx_t(start_row) - start;
}

idx_t ArrayColumnData::Fetch(ColumnScanState &, row_t, Vector &) {
	throw NotImplementedException("Array Fetch");
}

void ArrayColumnData::FetchRow(TransactionData transaction, ColumnFetchState &state, row_t row_id, Vector &result,
                               idx_t result_idx) {
	if (state.child_states.empty()) {
		state.child_states.push_back(make_uniq<ColumnFetchState>());
	}
	validity.FetchRow(transaction, *state.child_states[0], row_id, result, result_idx);
	auto array_size = ArrayType::GetSize(type);
	auto &child_type = ArrayType::GetChildType(type);
	ColumnScanState child_state;
	child_state.Initialize(child_type);
	child_column->InitializeScanWithOffset(child_state, start + (idx_t(row_id) - start) * array_size);
	Vector child_scan(child_type, array_size);
	child_column->ScanCount(child_state, child_scan, array_size);
	VectorOperations::Copy(child_scan, ArrayVector::GetEntry(result), array_size, 0, result_idx * array_size);
}

void ArrayColumnData::Update(TransactionData, DataTable &, idx_t, Vector &, row_t *, idx_t) {
	throw NotImplementedException("Array Update is not supported.");
}

void ArrayColumnData::UpdateColumn(TransactionData, DataTable &, const vector<column_t> &, Vector &, row_t *, idx_t,
                                   idx_t) {
	throw NotImplementedException("Array Update Column is not supported");
}

unique_ptr<BaseStatistics> ArrayColumnData::GetUpdateStatistics() {
	return nullptr;
}

void ArrayColumnData::CommitDropColumn() {
	validity.CommitDropColumn();
	child_column->CommitDropColumn();
}

bool ArrayColumnData::IsPersistent() {
	return validity.IsPersistent() && child_column->IsPersistent();
}

PersistentColumnData ArrayColumnData::Serialize() {
	PersistentColumnData result(PhysicalType::ARRAY);
	result.child_columns.push_back(validity.Serialize());
	result.child_columns.push_back(child_column->Serialize());
	return result;
}

void ArrayColumnData::InitializeColumn(PersistentColumnData &column_data, BaseStatistics &target_stats) {
	if (column_data.child_columns.size() < 2) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", 1,
		                        column_data.child_columns.size());
	}
	validity.InitializeColumn(column_data.child_columns[0], target_stats);
	child_column->InitializeColumn(column_data.child_columns[1], ArrayStats::GetChildStats(target_stats));
	count = validity.count.load();
}

} // namespace vellum
