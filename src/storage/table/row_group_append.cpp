#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/row_group.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/row_id_column_data.hpp"
#include "vellum/storage/table/row_version_manager.hpp"
#include "vellum/transaction/vell_transaction.hpp"

namespace vellum {

namespace {

//! Groups the rows of one delete by vector, so that each run of rows of one vector is one call
//! into the version information.
class VersionDeleteState {
public:
	VersionDeleteState(RowGroup &info, TransactionData transaction, DataTable &table, idx_t base_row)
	    : info(info), transaction(transaction), table(table), current_chunk(DConstants::INVALID_INDEX),
	      count(0), base_row(base_row), delete_count(0) {
	}

	void Delete(row_t row_id) {
		auto vector_idx = idx_t(row_id) / DEFAULT_VECTOR_CAPACITY;
		auto idx_in_vector = idx_t(row_id) - vector_idx * DEFAULT_VECTOR_CAPACITY;
		if (vector_idx != current_chunk) {
			Flush();
			current_chunk = vector_idx;
		}
		rows[count++] = row_t(idx_in_vector);
	}

	void Flush() {
		if (count == 0) {
			return;
		}
		auto actual_delete_count = info.DeleteRows(current_chunk, transaction.transaction_id, rows, count);
		delete_count += actual_delete_count;
		if (transaction.transaction && actual_delete_count > 0) {
			// DeleteRows moved the newly marked rows to the front
			transaction.transaction->PushDelete(table, info.GetOrCreateVersionInfo(), current_chunk, rows,
			                                    actual_delete_count, base_row + current_chunk * DEFAULT_VECTOR_CAPACITY);
		}
		count = 0;
	}

	idx_t GetDeleteCount() const {
		return delete_count;
	}

private:
	RowGroup &info;
	TransactionData transaction;
	DataTable &table;
	idx_t current_chunk;
	row_t rows[DEFAULT_VECTOR_CAPACITY];
	idx_t count;
	idx_t base_row;
	idx_t delete_count;
};

} // namespace

void RowGroup::InitializeAppend(RowGroupAppendState &append_state) {
	append_state.row_group = this;
	append_state.offset_in_row_group = count;
	append_state.states = unsafe_unique_array<ColumnAppendState>(new ColumnAppendState[GetColumnCount()]);
	for (idx_t i = 0; i < GetColumnCount(); i++) {
		GetColumn(i).InitializeAppend(append_state.states[i]);
	}
}

void RowGroup::Append(RowGroupAppendState &append_state, DataChunk &chunk, idx_t append_count) {
	for (idx_t i = 0; i < GetColumnCount(); i++) {
		auto &column = GetColumn(i);
		auto previous_allocation = column.GetAllocationSize();
		column.Append(append_state.states[i], chunk.columns[i], append_count);
		allocation_size += column.GetAllocationSize() - previous_allocation;
	}
	append_state.offset_in_row_group += append_count;
}

void RowGroup::AppendVersionInfo(TransactionData transaction, idx_t append_count) {
	idx_t row_group_start = count;
	idx_t row_group_end = row_group_start + append_count;
	if (row_group_end > GetRowGroupSize()) {
		row_group_end = GetRowGroupSize();
	}
	GetOrCreateVersionInfo().AppendVersionInfo(transaction, append_count, row_group_start, row_group_end);
	SetCount(row_group_end);
}

void RowGroup::CommitAppend(transaction_t commit_id, idx_t row_group_start, idx_t append_count) {
	GetOrCreateVersionInfo().CommitAppend(commit_id, row_group_start, append_count);
}

void RowGroup::CleanupAppend(transaction_t lowest_transaction, idx_t cleanup_start, idx_t cleanup_count) {
	GetOrCreateVersionInfo().CleanupAppend(lowest_transaction, cleanup_start, cleanup_count);
}

void RowGroup::RevertAppend(idx_t start_row) {
	GetOrCreateVersionInfo().RevertAppend(start_row - start);
	for (auto &column : GetColumns()) {
		column->RevertAppend(row_t(start_row));
	}
	auto reverted = start_row - start;
	SetCount(reverted < count ? reverted : count.load());
}

idx_t RowGroup::Delete(TransactionData transaction, DataTable &table, row_t *ids, idx_t delete_count) {
	VersionDeleteState del_state(*this, transaction, table, start);
	for (idx_t i = 0; i < delete_count; i++) {
		del_state.Delete(ids[i] - row_t(start));
	}
	del_state.Flush();
	return del_state.GetDeleteCount();
}

void RowGroup::Update(TransactionData transaction, DataTable &table, DataChunk &updates, row_t *ids, idx_t offset,
                      idx_t update_count, const vector<PhysicalIndex> &column_ids) {
	for (idx_t i = 0; i < column_ids.size(); i++) {
		auto column = column_ids[i].index;
		auto &column_data = GetColumn(column);
		if (offset > 0 || update_count != updates.RowCount()) {
			Vector sliced(updates.columns[i], offset, offset + update_count);
			sliced.Flatten(update_count);
			column_data.Update(transaction, table, column, sliced, ids + offset, update_count);
		} else {
			column_data.Update(transaction, table, column, updates.columns[i], ids, update_count);
		}
		MergeStatistics(column, *column_data.GetUpdateStatistics());
	}
}

idx_t RowGroup::DeleteRows(idx_t vector_idx, transaction_t transaction_id, row_t rows[], idx_t delete_count) {
	return GetOrCreateVersionInfo().DeleteRows(vector_idx, transaction_id, rows, delete_count);
}

void RowGroup::MoveToCollection(RowGroupCollection &new_collection, idx_t new_start) {
	std::lock_guard<std::mutex> guard(group_lock);
	if (new_start != start) {
		has_changes = true;
	}
	collection = &new_collection;
	start = new_start;
	for (idx_t c = 0; c < columns.size(); c++) {
		// A column still to be loaded receives the new start when it is loaded.
		if (column_loaded && !column_loaded[c]) {
			continue;
		}
		if (columns[c]) {
			columns[c]->SetStart(new_start);
		}
	}
	if (row_id_loaded) {
		row_id_column->SetStart(new_start);
	}
	auto info = version_info.load();
	if (!HasUnloadedDeletes() && info) {
		info->SetStart(new_start);
	}
}

} // namespace vellum
