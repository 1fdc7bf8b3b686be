#include "vellum/storage/table/list_column_data.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/statistics/nested_stats.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/persistent_column_data.hpp"

namespace vellum {

ListColumnData::ListColumnData(BlockManager &block_manager, DataTableInfo &info, idx_t column_index, idx_t start_row,
                               LogicalType type_p, optional_ptr<ColumnData> parent)
    : ColumnData(block_manager, info, column_index, start_row, std::move(type_p), parent),
      validity(block_manager, info, 0, start_row, *this) {
	child_column = ColumnData::CreateColumnUnique(block_manager, info, 1, start_row, ListType::GetChildType(type), this);
}

FilterPropagateResult ListColumnData::CheckZonemap(ColumnScanState &, TableFilter &) {
	return FilterPropagateResult::NO_PRUNING_POSSIBLE;
}

void ListColumnData::SetStart(idx_t new_start) {
	ColumnData::SetStart(new_start);
	child_column->SetStart(new_start);
	validity.SetStart(new_start);
}

bool ListColumnData::HasAnyChanges() {
	return ColumnData::HasAnyChanges() || validity.HasAnyChanges() || child_column->HasAnyChanges();
}

void ListColumnData::InitializePrefetch(PrefetchState &prefetch_state, ColumnScanState &scan_state, idx_t rows) {
	ColumnData::InitializePrefetch(prefetch_state, scan_state, rows);
	validity.InitializePrefetch(prefetch_state, scan_state.child_states[0], rows);
	// Scale the element estimate by the average list length.
	auto list_count = count.load();
	auto element_count = child_column->count.load();
	if (list_count > 0 && list_count < element_count) {
		rows = rows * (element_count / list_count);
	}
	child_column->InitializePrefetch(prefetch_state, scan_state.child_states[1], rows);
}

void ListColumnData::InitializeScan(ColumnScanState &state) {
	ColumnData::InitializeScan(state);
	validity.InitializeScan(state.child_states[0]);
	child_column->InitializeScan(state.child_states[1]);
}

uint64_t ListColumnData::FetchListOffset(idx_t row_idx) {
	ColumnSegment *segment;
	{
		auto lock = data.Lock();
		segment = data.GetSegment(lock, row_idx);
	}
	ColumnFetchState fetch_state;
	Vector result(LogicalType(LogicalTypeId::UBIGINT), 1);
	segment->FetchRow(fetch_state, row_t(row_idx), result, 0);
	return FlatVector::GetData<uint64_t>(result)[0];
}

void ListColumnData::InitializeScanWithOffset(ColumnScanState &state, idx_t row_idx) {
	if (row_idx == 0) {
		InitializeScan(state);
		return;
	}
	ColumnData::InitializeScanWithOffset(state, row_idx);
	validity.InitializeScanWithOffset(state.child_states[0], row_idx);
	// The row's elements begin where the previous row's end.
	auto child_offset = row_idx == start ? 0 : FetchListOffset(row_idx - 1);
	if (child_offset < child_column->GetMaxEntry()) {
		child_column->InitializeScanWithOffset(state.child_states[1], start + child_offset);
	}
	state.last_offset = child_offset;
}

idx_t ListColumnData::Scan(TransactionData, idx_t, ColumnScanState &state, Vector &result, idx_t target_count) {
	// Lists cannot be updated: transactions play no part.
	return ScanCount(state, result, target_count, 0);
}

idx_t ListColumnData::ScanCommitted(idx_t, ColumnScanState &state, Vector &result, bool, idx_t target_count) {
	return ScanCount(state, result, target_count, 0);
}

idx_t ListColumnData::ScanCount(ColumnScanState &state, Vector &result, idx_t scan_count, idx_t result_offset) {
	if (result_offset > 0) {
		throw InternalException("ListColumnData::ScanCount not supported with result_offset > 0");
	}
	if (scan_count == 0) {
		return 0;
	}
	Vector offset_vector(LogicalType(LogicalTypeId::UBIGINT), scan_count);
	auto scanned = ScanVector(state, offset_vector, scan_count, ScanVectorType::SCAN_FLAT_VECTOR);
	validity.ScanCount(state.child_states[0], result, scan_count);
	auto result_type = result.GetType().InternalType();
	if (result_type != PhysicalType::LIST) {
		throw InternalException("Expected vector of type %s, but found vector of type %s",
		                        TypeIdToString(PhysicalType::LIST), TypeIdToString(result_type));
	}
	auto offsets = FlatVector::GetData<uint64_t>(offset_vector);
	auto entries = FlatVector::GetData<list_entry_t>(result);
	auto base_offset = state.last_offset;
	idx_t current_offset = 0;
	for (idx_t i = 0; i < scanned; i++) {
		auto end_offset = offsets[i] - base_offset;
		entries[i].offset = current_offset;
		entries[i].length = end_offset - current_offset;
		current_offset = end_offset;
	}
	auto last_entry = scanned > 0 ? offsets[scanned - 1] : base_offset;
	auto child_scan_count = last_entry - base_offset;
	ListVector::Reserve(result, child_scan_count);
	if (child_scan_count > 0) {
		auto &child_entry = ListVector::GetEntry(result);
		auto child_type = child_entry.GetType().InternalType();
		if (child_type != PhysicalType::STRUCT && child_type != PhysicalType::ARRAY &&
		    state.child_states[1].row_index + child_scan_count > child_column->start + child_column->GetMaxEntry()) {
			throw InternalException("ListColumnData::ScanCount - internal list scan offset is out of range");
		}
		child_column->ScanCount(state.child_states[1], child_entry, child_scan_count);
	}
	state.last_offset = last_entry;
	ListVector::SetListSize(result, child_scan_count);
	return scanned;
}

void ListColumnData::Skip(ColumnScanState &state, idx_t skip_count) {
	validity.Skip(state.child_states[0], skip_count);
	// Read the offsets of the skipped rows to learn how many elements they own.
	Vector offset_vector(LogicalType(LogicalTypeId::UBIGINT), skip_count);
	auto scanned = ScanVector(state, offset_vector, skip_count, ScanVectorType::SCAN_FLAT_VECTOR);
	if (scanned == 0) {
		return;
	}
	auto last_entry = FlatVector::GetData<uint64_t>(offset_vector)[scanned - 1];
	if (last_entry != state.last_offset) {
		child_column->Skip(state.child_states[1], last_entry - state.last_offset);
		state.last_offset = last_entry;
	}
}

void ListColumnData::InitializeAppend(ColumnAppendState &state) {
	ColumnData::InitializeAppend(state);
	ColumnAppendState validity_append;
	validity.InitializeAppend(validity_append);
	state.child_appends.push_back(std::move(validity_append));
	ColumnAppendState child_append;
	child_column->InitializeAppend(child_append);
	state.child_appends.push_back(std::move(child_append));
}

void ListColumnData::Append(BaseStatistics &stats, ColumnAppendState &state, Vector &vector, idx_t append_count) {
	UnifiedVectorFormat list_data;
	vector.ToUnifiedFormat(append_count, list_data);
	if (list_data.physical_type != PhysicalType::LIST) {
		ThrowUnifiedFormatTypeMismatch(PhysicalType::LIST, list_data.physical_type);
	}
	auto entries = reinterpret_cast<const list_entry_t *>(list_data.data);
	auto start_offset = child_column->GetMaxEntry();

	auto append_offsets = make_uniq_array<uint64_t>(append_count);
	unique_ptr<ValidityMask> append_mask;
	idx_t child_count = 0;
	bool contiguous = true;
	for (idx_t i = 0; i < append_count; i++) {
		auto input_idx = list_data.sel->GetIndex(i);
		if (list_data.validity.RowIsValid(input_idx)) {
			auto &entry = entries[input_idx];
			if (entry.offset != child_count) {
				contiguous = false;
			}
			append_offsets[i] = start_offset + child_count + entry.length;
			child_count += entry.length;
		} else {
			if (!append_mask) {
				append_mask = make_uniq<ValidityMask>(append_count);
				append_mask->Initialize(append_count);
			}
			append_mask->SetInvalid(i);
			append_offsets[i] = start_offset + child_count;
		}
	}

	auto &list_child = ListVector::GetEntry(vector);
	Vector child_vector(list_child);
	if (!contiguous) {
		// Overlapping, reordered or gapped input: gather the elements of the valid rows in order.
		SelectionVector child_sel(child_count);
		idx_t current_count = 0;
		for (idx_t i = 0; i < append_count; i++) {
			auto input_idx = list_data.sel->GetIndex(i);
			if (!list_data.validity.RowIsValid(input_idx)) {
				continue;
			}
			auto &entry = entries[input_idx];
			for (idx_t k = 0; k < entry.length; k++) {
				child_sel.SetIndex(current_count++, entry.offset + k);
			}
		}
		child_vector.Slice(list_child, child_sel, child_count);
	}
	if (child_count > 0) {
		child_column->Append(ListStats::GetChildStats(stats), state.child_appends[1], child_vector, child_count);
	}

	UnifiedVectorFormat offset_data;
	offset_data.sel = FlatVector::IncrementalSelectionVector();
	offset_data.data = data_ptr_cast(append_offsets.get());
	offset_data.physical_type = PhysicalType::UINT64;
	ColumnData::AppendData(stats, state, offset_data, append_count);

	if (append_mask) {
		offset_data.validity.Initialize(*append_mask);
	}
	validity.AppendData(stats, state.child_appends[0], offset_data, append_count);
}

void ListColumnData::RevertAppend(row_t start_row) {
	ColumnData::RevertAppend(start_row);
	validity.RevertAppend(start_row);
	auto remaining = GetMaxEntry();
	idx_t child_end = remaining == 0 ? 0 : FetchListOffset(start + remaining - 1);
	child_column->RevertAppend(row_t(start + child_end));
}

idx_t ListColumnData::Fetch(ColumnScanState &, row_t, Vector &) {
	throw NotImplementedException("List Fetch");
}

void ListColumnData::FetchRow(TransactionData transaction, ColumnFetchState &state, row_t row_id, Vector &result,
                              idx_t result_idx) {
	if (state.child_states.empty()) {
		state.child_states.push_back(make_uniq<ColumnFetchState>());
	}
	auto row = idx_t(row_id);
	auto begin = row == start ? 0 : FetchListOffset(row - 1);
	auto end = FetchListOffset(row);
	validity.FetchRow(transaction, *state.child_states[0], row_id, result, result_idx);
	if (result.GetVectorType() != VectorType::FLAT_VECTOR) {
		throw InternalException("Operation requires a flat vector but a non-flat vector was encountered");
	}
	auto result_type = result.GetType().InternalType();
	if (result_type != PhysicalType::LIST) {
		throw InternalException("Expected vector of type %s, but found vector of type %s",
		                        TypeIdToString(PhysicalType::LIST), TypeIdToString(result_type));
	}
	auto &entry = FlatVector::GetData<list_entry_t>(result)[result_idx];
	entry.offset = ListVector::GetListSize(result);
	entry.length = end - begin;
	if (FlatVector::Validity(result).RowIsValid(result_idx) && entry.length > 0) {
		auto &child_type = ListType::GetChildType(result.GetType());
		ColumnScanState child_state;
		child_state.Initialize(child_type);
		child_column->InitializeScanWithOffset(child_state, start + begin);
		Vector child_scan(child_type, entry.length);
		child_column->ScanCount(child_state, child_scan, entry.length);
		ListVector::Append(result, child_scan, entry.length);
	}
}

void ListColumnData::Update(TransactionData, DataTable &, idx_t, Vector &, row_t *, idx_t) {
	throw NotImplementedException("List Update is not supported.");
}

void ListColumnData::UpdateColumn(TransactionData, DataTable &, const vector<column_t> &, Vector &, row_t *, idx_t,
                                  idx_t) {
	throw NotImplementedException("List Update Column is not supported");
}

unique_ptr<BaseStatistics> ListColumnData::GetUpdateStatistics() {
	return nullptr;
}

void ListColumnData::CommitDropColumn() {
	ColumnData::CommitDropColumn();
	validity.CommitDropColumn();
	child_column->CommitDropColumn();
}

bool ListColumnData::IsPersistent() {
	return ColumnData::IsPersistent() && validity.IsPersistent() && child_column->IsPersistent();
}

PersistentColumnData ListColumnData::Serialize() {
	auto result = ColumnData::Serialize();
	result.child_columns.push_back(validity.Serialize());
	result.child_columns.push_back(child_column->Serialize());
	return result;
}

void ListColumnData::InitializeColumn(PersistentColumnData &column_data, BaseStatistics &target_stats) {
	ColumnData::InitializeColumn(column_data, target_stats);
	if (column_data.child_columns.size() < 2) {
		throw InternalException("Attempted to access index %ld within vector of size %ld", 1,
		                        column_data.child_columns.size());
	}
	validity.InitializeColumn(column_data.child_columns[0], target_stats);
	child_column->InitializeColumn(column_data.child_columns[1], ListStats::GetChildStats(target_stats));
}

} // namespace vellum
