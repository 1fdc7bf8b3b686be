#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/row_group.hpp"
#include "vellum/storage/table/row_group_collection.hpp"

namespace vellum {

namespace {

//! Calls op(row_group, start_in_row_group, count_in_row_group) for each row group that the
//! appended rows [start_row, start_row + count) span, in order.
template <class TREE, class OP>
void ForEachAppendedPart(TREE &row_groups, idx_t start_row, idx_t count, OP &&op) {
	auto row_group = row_groups.GetSegment(start_row);
	idx_t current_row = start_row;
	idx_t remaining = count;
	while (true) {
		idx_t start_in_row_group = current_row - row_group->start;
		idx_t available = row_group->count - start_in_row_group;
		idx_t append_count = available < remaining ? available : remaining;
		op(*row_group, start_in_row_group, append_count);
		if (append_count == remaining) {
			break;
		}
		current_row += append_count;
		remaining -= append_count;
		row_group = row_groups.GetNextSegment(row_group);
	}
}

} // namespace

void RowGroupCollection::AppendRowGroup(SegmentLock &lock, idx_t start_row) {
	auto row_group = make_uniq<RowGroup>(*this, start_row, 0U);
	row_group->InitializeEmpty(types);
	row_groups->AppendSegment(lock, std::move(row_group));
	append_requires_new_row_group = false;
}

void RowGroupCollection::InitializeAppend(TransactionData transaction, TableAppendState &state) {
	state.first_row = total_rows;
	state.next_row = total_rows;
	state.appended_count = 0;
	auto lock = row_groups->Lock();
	if (IsEmpty(lock) || append_requires_new_row_group) {
		AppendRowGroup(lock, row_start + total_rows);
	}
	state.first_row_group = row_groups->GetLastSegment(lock);
	state.first_row_group->InitializeAppend(state.row_group_state);
	state.transaction = transaction;
	state.stats = TableStatistics();
	state.stats.InitializeEmpty(types);
}

void RowGroupCollection::InitializeAppend(TableAppendState &state) {
	InitializeAppend(TransactionData(0, 0), state);
}

bool RowGroupCollection::Append(DataChunk &chunk, TableAppendState &state) {
	auto append_count = chunk.RowCount();
	idx_t remaining = append_count;
	bool new_row_group = false;
	state.appended_count += append_count;
	while (true) {
		auto current_row_group = state.row_group_state.row_group;
		auto offset = state.row_group_state.offset_in_row_group;
		idx_t room = row_group_size > offset ? row_group_size - offset : 0;
		idx_t append = remaining < room ? remaining : room;
		if (append > 0) {
			auto previous_allocation = current_row_group->GetAllocationSize();
			current_row_group->Append(state.row_group_state, chunk, append);
			allocation_size += current_row_group->GetAllocationSize() - previous_allocation;
			current_row_group->MergeIntoStatistics(stats);
		}
		remaining -= append;
		if (remaining == 0) {
			break;
		}
		if (remaining < chunk.RowCount()) {
			// Keep only the rows that do not fit: the chunk's last `remaining` rows.
			chunk.Slice(append, remaining);
		}
		new_row_group = true;
		auto next_start = current_row_group->start + state.row_group_state.offset_in_row_group;
		auto lock = row_groups->Lock();
		AppendRowGroup(lock, next_start);
		row_groups->GetLastSegment(lock)->InitializeAppend(state.row_group_state);
	}
	state.next_row += append_count;
	return new_row_group;
}

void RowGroupCollection::FinalizeAppend(TransactionData transaction, TableAppendState &state) {
	auto remaining = state.appended_count;
	auto row_group = state.first_row_group;
	while (remaining > 0 && row_group) {
		auto room = row_group_size - row_group->count;
		auto append_count = remaining < room ? remaining : room;
		row_group->AppendVersionInfo(transaction, append_count);
		remaining -= append_count;
		row_group = row_groups->GetNextSegment(row_group);
	}
	total_rows += state.appended_count;
	state.appended_count = 0;
	state.first_row_group = nullptr;
}

void RowGroupCollection::CommitAppend(transaction_t commit_id, idx_t row_start_p, idx_t count) {
	ForEachAppendedPart(*row_groups, row_start_p, count, [&](RowGroup &row_group, idx_t part_start, idx_t part_count) {
		row_group.CommitAppend(commit_id, part_start, part_count);
	});
}

void RowGroupCollection::CleanupAppend(transaction_t lowest_transaction, idx_t start, idx_t count) {
	ForEachAppendedPart(*row_groups, start, count, [&](RowGroup &row_group, idx_t part_start, idx_t part_count) {
		row_group.CleanupAppend(lowest_transaction, part_start, part_count);
	});
}

void RowGroupCollection::RevertAppendInternal(idx_t start_row) {
	total_rows = start_row;
	auto lock = row_groups->Lock();
	auto &loaded = row_groups->ReferenceLoadedSegments(lock);
	if (loaded.empty()) {
		return;
	}
	idx_t segment_index;
	if (!row_groups->TryGetSegmentIndex(lock, start_row, segment_index)) {
		segment_index = loaded.size() - 1;
	}
	auto &row_group = *loaded[segment_index].node;
	if (row_group.start == start_row) {
		row_groups->EraseSegments(lock, segment_index);
		return;
	}
	row_groups->EraseSegments(lock, segment_index + 1);
	row_group.next = nullptr;
	row_group.RevertAppend(start_row);
}

idx_t RowGroupCollection::Delete(TransactionData transaction, DataTable &table, row_t *ids, idx_t count) {
	idx_t delete_count = 0;
	idx_t pos = 0;
	// Rows of one call usually sit in one row group: find it once per run of ids.
	while (pos < count) {
		idx_t start = pos;
		auto row_group = row_groups->GetSegment(idx_t(ids[start]));
		for (pos++; pos < count; pos++) {
			auto id = idx_t(ids[pos]);
			if (id < row_group->start || id >= row_group->start + row_group->count) {
				break;
			}
		}
		delete_count += row_group->Delete(transaction, table, ids + start, pos - start);
	}
	return delete_count;
}

void RowGroupCollection::Update(TransactionData transaction, DataTable &table, row_t *ids,
                                const vector<PhysicalIndex> &column_ids, DataChunk &updates) {
	auto count = updates.RowCount();
	idx_t pos = 0;
	// An update segment takes the rows of one vector at a time.
	while (pos < count) {
		idx_t start = pos;
		auto row_group = row_groups->GetSegment(idx_t(ids[start]));
		auto vector_start = row_group->start + (idx_t(ids[start]) - row_group->start) / DEFAULT_VECTOR_CAPACITY *
		                                           DEFAULT_VECTOR_CAPACITY;
		auto vector_end = vector_start + DEFAULT_VECTOR_CAPACITY;
		for (pos++; pos < count; pos++) {
			auto id = idx_t(ids[pos]);
			if (id < vector_start || id >= vector_end) {
				break;
			}
		}
		row_group->Update(transaction, table, updates, ids, start, pos - start, column_ids);
		auto lock = stats.GetLock();
		for (auto &column : column_ids) {
			row_group->MergeIntoStatistics(column.index, stats.GetStats(*lock, column.index).Statistics());
		}
	}
}

} // namespace vellum
