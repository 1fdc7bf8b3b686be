#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/storage/table/row_group.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/scan_state.hpp"

namespace vellum {

void RowGroupCollection::InitializeScan(CollectionScanState &state, const vector<StorageIndex> &,
                                        optional_ptr<TableFilterSet>) {
	// The column ids and filters in effect are the state's parent's.
	auto row_group = row_groups->GetRootSegment();
	state.tree = row_groups.get();
	state.end_row = row_start + total_rows;
	state.Initialize(types);
	while (row_group && !row_group->InitializeScan(state)) {
		row_group = row_groups->GetNextSegment(row_group);
	}
	if (!row_group) {
		state.row_group = nullptr;
	}
}

void RowGroupCollection::InitializeScanWithOffset(CollectionScanState &state, const vector<StorageIndex> &,
                                                  idx_t start_row, idx_t end_row) {
	auto row_group = row_groups->GetSegment(start_row);
	state.tree = row_groups.get();
	state.end_row = end_row;
	state.Initialize(types);
	idx_t start_vector = (start_row - row_group->start) / DEFAULT_VECTOR_CAPACITY;
	if (!row_group->InitializeScanWithOffset(state, start_vector)) {
		throw InternalException("Failed to initialize row group scan with offset");
	}
}

bool RowGroupCollection::InitializeScanInRowGroup(CollectionScanState &state, RowGroupCollection &collection,
                                                  RowGroup &row_group, idx_t vector_index, idx_t max_row) {
	state.end_row = max_row;
	state.tree = collection.row_groups.get();
	if (!state.column_states) {
		state.Initialize(collection.GetTypes());
	}
	return row_group.InitializeScanWithOffset(state, vector_index);
}

void RowGroupCollection::InitializeParallelScan(ParallelCollectionScanState &state) {
	state.collection = this;
	state.next_row_group = row_groups->GetRootSegment();
	state.vector_index = 0;
	state.end_row = row_start + total_rows;
	state.batch_index = 0;
	state.progress_rows = 0;
}

bool RowGroupCollection::NextParallelScan(ClientContext &, ParallelCollectionScanState &state,
                                          CollectionScanState &scan_state) {
	while (true) {
		idx_t vector_index;
		idx_t max_row;
		RowGroupCollection *collection;
		RowGroup *row_group;
		{
			std::lock_guard<std::mutex> guard(state.lock);
			if (!state.next_row_group || state.next_row_group->count == 0) {
				scan_state.batch_index = state.batch_index;
				return false;
			}
			collection = state.collection;
			row_group = state.next_row_group;
			state.progress_rows += row_group->count;
			vector_index = 0;
			max_row = row_group->start + row_group->count;
			state.next_row_group = row_groups->GetNextSegment(row_group);
			if (max_row > state.end_row) {
				max_row = state.end_row;
			}
			scan_state.batch_index = ++state.batch_index;
		}
		if (InitializeScanInRowGroup(scan_state, *collection, *row_group, vector_index, max_row)) {
			return true;
		}
	}
}

bool RowGroupCollection::CanFetch(TransactionData transaction, row_t row_id) {
	RowGroup *row_group;
	{
		auto lock = row_groups->Lock();
		idx_t segment_index;
		if (!row_groups->TryGetSegmentIndex(lock, idx_t(row_id), segment_index)) {
			return false;
		}
		row_group = row_groups->GetSegmentByIndex(lock, int64_t(segment_index));
	}
	return row_group->Fetch(transaction, idx_t(row_id) - row_group->start);
}

void RowGroupCollection::Fetch(TransactionData transaction, DataChunk &result, const vector<StorageIndex> &column_ids,
                               const Vector &row_ids, idx_t count, ColumnFetchState &state) {
	auto ids = FlatVector::GetData<row_t>(row_ids);
	idx_t result_count = result.RowCount();
	for (idx_t i = 0; i < count; i++) {
		auto row_id = ids[i];
		RowGroup *row_group;
		{
			auto lock = row_groups->Lock();
			idx_t segment_index;
			if (!row_groups->TryGetSegmentIndex(lock, idx_t(row_id), segment_index)) {
				continue;
			}
			row_group = row_groups->GetSegmentByIndex(lock, int64_t(segment_index));
		}
		if (!row_group->Fetch(transaction, idx_t(row_id) - row_group->start)) {
			continue;
		}
		row_group->FetchRow(transaction, state, column_ids, row_id, result, result_count);
		result_count++;
	}
	result.SetRowCount(result_count);
}

} // namespace vellum
