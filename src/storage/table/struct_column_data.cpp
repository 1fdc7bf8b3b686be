#include "vellum/storage/table/struct_column_data.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/statistics/nested_stats.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/persistent_column_data.hpp"

namespace vellum {

namespace {

[[noreturn]] void ThrowIndexOutOfRange(idx_t index, idx_t size) {
	throw InternalException("Attempted to access index %ld within vector of size %ld", index, size);
}

bool ScansField(ColumnScanState &state, idx_t field) {
	return field < state.scan_child_column.size() && state.scan_child_column[field];
}

} // namespace

StructColumnData::StructColumnData(BlockManager &block_manager, DataTableInfo &info, idx_t column_index,
                                   idx_t start_row, LogicalType type_p, optional_ptr<ColumnData> parent)
    : ColumnData(block_manager, info, column_index, start_row, std::move(type_p), parent),
      validity(block_manager, info, 0, start_row, *this) {
	if (type.id() != LogicalTypeId::UNION && StructType::IsUnnamed(type)) {
		throw InvalidInputException("A table cannot be created from an unnamed struct");
	}
	if (type.id() == LogicalTypeId::VARIANT) {
		throw NotImplementedException("A table cannot be created from a VARIANT column yet");
	}
	auto &fields = StructType::GetChildTypes(type);
	for (idx_t i = 0; i < fields.size(); i++) {
		sub_columns.push_back(
		    ColumnData::CreateColumnUnique(block_manager, info, i + 1, start_row, fields[i].second, this));
	}
}

idx_t StructColumnData::GetMaxEntry() {
	if (sub_columns.empty()) {
		ThrowIndexOutOfRange(0, 0);
	}
	return sub_columns[0]->GetMaxEntry();
}

void StructColumnData::SetStart(idx_t new_start) {
	start = new_start;
	for (auto &sub_column : sub_columns) {
		sub_column->SetStart(new_start);
	}
	validity.SetStart(new_start);
}

bool StructColumnData::HasAnyChanges() {
	if (validity.HasAnyChanges()) {
		return true;
	}
	for (auto &sub_column : sub_columns) {
		if (sub_column->HasAnyChanges()) {
			return true;
		}
	}
	return false;
}

void StructColumnData::InitializePrefetch(PrefetchState &prefetch_state, ColumnScanState &scan_state, idx_t rows) {
	validity.InitializePrefetch(prefetch_state, scan_state.child_states[0], rows);
	for (idx_t i = 0; i < sub_columns.size(); i++) {
		if (ScansField(scan_state, i)) {
			sub_columns[i]->InitializePrefetch(prefetch_state, scan_state.child_states[i + 1], rows);
		}
	}
}

void StructColumnData::InitializeScan(ColumnScanState &state) {
	state.row_index = 0;
	state.current = nullptr;
	validity.InitializeScan(state.child_states[0]);
	for (idx_t i = 0; i < sub_columns.size(); i++) {
		if (ScansField(state, i)) {
			sub_columns[i]->InitializeScan(state.child_states[i + 1]);
		}
	}
}

void StructColumnData::InitializeScanWithOffset(ColumnScanState &state, idx_t row_idx) {
	state.row_index = row_idx;
	state.current = nullptr;
	validity.InitializeScanWithOffset(state.child_states[0], row_idx);
	for (idx_t i = 0; i < sub_columns.size(); i++) {
		if (ScansField(state, i)) {
			sub_columns[i]->InitializeScanWithOffset(state.child_states[i + 1], row_idx);
		}
	}
}

idx_t StructColumnData::Scan(TransactionData transaction, idx_t vector_index, ColumnScanState &state,
                             Vector &result, idx_t target_count) {
	auto scan_count = validity.Scan(transaction, vector_index, state.child_states[0], result, target_count);
	auto &entries = StructVector::GetEntries(result);
	for (idx_t i = 0; i < sub_columns.size(); i++) {
		auto &target = *entries[i];
		if (ScansField(state, i)) {
			sub_columns[i]->Scan(transaction, vector_index, state.child_states[i + 1], target, target_count);
		} else {
			target.SetVectorType(VectorType::CONSTANT_VECTOR);
			ConstantVector::SetNull(target, true);
		}
	}
	return scan_count;
}

idx_t StructColumnData::ScanCommitted(idx_t vector_index, ColumnScanState &state, Vector &result, bool allow_updates,
                                      idx_t target_count) {
	auto scan_count = validity.ScanCommitted(vector_index, state.child_states[0], result, allow_updates, target_count);
	auto &entries = StructVector::GetEntries(result);
	for (idx_t i = 0; i < sub_columns.size(); i++) {
		auto &target = *entries[i];
		if (ScansField(state, i)) {
			sub_columns[i]->ScanCommitted(vector_index, state.child_states[i + 1], target, allow_updates,
			                              target_count);
		} else {
			target.SetVectorType(VectorType::CONSTANT_VECTOR);
			ConstantVector::SetNull(target, true);
		}
	}
	return scan_count;
}

idx_t StructColumnData::ScanCount(ColumnScanState &state, Vector &result, idx_t scan_count, idx_t result_offset) {
	auto scanned = validity.ScanCount(state.child_states[0], result, scan_count, result_offset);
	auto &entries = StructVector::GetEntries(result);
	for (idx_t i = 0; i < sub_columns.size(); i++) {
		auto &target = *entries[i];
		if (ScansField(state, i)) {
			sub_columns[i]->ScanCount(state.child_states[i + 1], target, scan_count, result_offset);
		} else {
			target.SetVectorType(VectorType::CONSTANT_VECTOR);
			ConstantVector::SetNull(target, true);
		}
	}
	return scanned;
}

void StructColumnData::Skip(ColumnScanState &state, idx_t skip_count) {
	validity.Skip(state.child_states[0], skip_count);
	for (idx_t i = 0; i < sub_columns.size(); i++) {
		if (ScansField(state, i)) {
			sub_columns[i]->Skip(state.child_states[i + 1], skip_count);
		}
	}
}

void StructColumnData::InitializeAppend(ColumnAppendState &state) {
	ColumnAppendState validity_append;
	validity.InitializeAppend(validity_append);
	state.child_appends.push_back(std::move(validity_append));
	for (auto &sub_column : sub_columns) {
		ColumnAppendState child_append;
		sub_column->InitializeAppend(child_append);
		state.child_appends.push_back(std::move(child_append));
	}
}

void StructColumnData::Append(BaseStatistics &stats, ColumnAppendState &state, Vector &vector, idx_t append_count) {
	if (vector.GetVectorType() != VectorType::FLAT_VECTOR) {
		Vector flat(vector.GetType(), append_count);
		flat.Reference(vector);
		flat.Flatten(append_count);
		Append(stats, state, flat, append_count);
		return;
	}
	validity.Append(stats, state.child_appends[0], vector, append_count);
	auto &entries = StructVector::GetEntries(vector);
	for (idx_t i = 0; i < sub_columns.size(); i++) {
		sub_columns[i]->Append(StructStats::GetChildStats(stats, i), state.child_appends[i + 1], *entries[i],
		                       append_count);
	}
	count += append_count;
}

void StructColumnData::RevertAppend(row_t start_row) {
	validity.RevertAppend(start_row);
	for (auto &sub_column : sub_columns) {
		sub_column->RevertAppend(start_row);
	}
	count = idx_t(start_row) - start;
}

idx_t StructColumnData::Fetch(ColumnScanState &state, row_t row_id, Vector &result) {
	auto &entries = StructVector::GetEntries(result);
	while (state.child_states.size() < entries.size() + 1) {
		ColumnScanState child_state;
		child_state.scan_options = state.scan_options;
		state.child_states.push_back(std::move(child_state));
	}
	auto scan_count = validity.Fetch(state.child_states[0], row_id, result);
	for (idx_t i = 0; i < entries.size(); i++) {
		sub_columns[i]->Fetch(state.child_states[i + 1], row_id, *entries[i]);
	}
	return scan_count;
}

void StructColumnData::FetchRow(TransactionData transaction, ColumnFetchState &state, row_t row_id, Vector &result,
                                idx_t result_idx) {
	auto &entries = StructVector::GetEntries(result);
	while (state.child_states.size() < entries.size() + 1) {
		state.child_states.push_back(make_uniq<ColumnFetchState>());
	}
	validity.FetchRow(transaction, *state.child_states[0], row_id, result, result_idx);
	for (idx_t i = 0; i < entries.size(); i++) {
		sub_columns[i]->FetchRow(transaction, *state.child_states[i + 1], row_id, *entries[i], result_idx);
	}
}

void StructColumnData::Update(TransactionData, DataTable &, idx_t, Vector &, row_t *, idx_t) {
	throw NotImplementedException("Updates of stored columns are not supported yet");
}

void StructColumnData::UpdateColumn(TransactionData, DataTable &, const vector<column_t> &, Vector &, row_t *, idx_t,
                                    idx_t) {
	throw NotImplementedException("Updates of stored columns are not supported yet");
}

unique_ptr<BaseStatistics> StructColumnData::GetUpdateStatistics() {
	// A struct always reports statistics, empty when nothing was updated.
	auto stats = BaseStatistics::CreateEmpty(type).ToUnique();
	auto validity_stats = validity.GetUpdateStatistics();
	if (validity_stats) {
		stats->Merge(*validity_stats);
	}
	for (idx_t i = 0; i < sub_columns.size(); i++) {
		auto child_stats = sub_columns[i]->GetUpdateStatistics();
		if (child_stats) {
			StructStats::SetChildStats(*stats, i, std::move(child_stats));
		}
	}
	return stats;
}

void StructColumnData::CommitDropColumn() {
	validity.CommitDropColumn();
	for (auto &sub_column : sub_columns) {
		sub_column->CommitDropColumn();
	}
}

bool StructColumnData::IsPersistent() {
	if (!validity.IsPersistent()) {
		return false;
	}
	for (auto &sub_column : sub_columns) {
		if (!sub_column->IsPersistent()) {
			return false;
		}
	}
	return true;
}

PersistentColumnData StructColumnData::Serialize() {
	PersistentColumnData result(PhysicalType::STRUCT);
	result.child_columns.push_back(validity.Serialize());
	for (auto &sub_column : sub_columns) {
		result.child_columns.push_back(sub_column->Serialize());
	}
	return result;
}

void StructColumnData::InitializeColumn(PersistentColumnData &column_data, BaseStatistics &target_stats) {
	if (column_data.child_columns.size() < sub_columns.size() + 1) {
		ThrowIndexOutOfRange(sub_columns.size(), column_data.child_columns.size());
	}
	validity.InitializeColumn(column_data.child_columns[0], target_stats);
	for (idx_t i = 0; i < sub_columns.size(); i++) {
		sub_columns[i]->InitializeColumn(column_data.child_columns[i + 1], StructStats::GetChildStats(target_stats, i));
	}
	count = validity.count.load();
}

} // namespace vellum
