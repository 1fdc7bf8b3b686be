#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/adaptive_filter.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/row_group.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/transaction/transaction_constants.hpp"

namespace vellum {

bool RowGroup::CheckZonemap(ScanFilterInfo &filters) {
	filters.CheckAllFilters();
	auto &filter_list = filters.GetFilterList();
	for (idx_t i = 0; i < filter_list.size(); i++) {
		auto &scan_filter = filter_list[i];
		auto prune_result = GetColumn(scan_filter.table_column).CheckZonemap(*scan_filter.filter);
		if (prune_result == FilterPropagateResult::FILTER_ALWAYS_FALSE) {
			return false;
		}
		// An optional filter only ever serves to skip data: it is never evaluated row by row.
		if (scan_filter.filter->filter_type == TableFilterType::OPTIONAL_FILTER ||
		    prune_result == FilterPropagateResult::FILTER_ALWAYS_TRUE) {
			filters.SetFilterAlwaysTrue(i);
		}
	}
	return true;
}

bool RowGroup::PositionScan(CollectionScanState &state, idx_t vector_offset) {
	if (!CheckZonemap(state.GetFilterInfo())) {
		return false;
	}
	state.row_group = this;
	state.vector_index = vector_offset;
	if (state.end_row < start) {
		state.row_group_end = 0;
		return false;
	}
	auto rows_to_end = state.end_row - start;
	state.row_group_end = count < rows_to_end ? count.load() : rows_to_end;
	return state.row_group_end != 0;
}

bool RowGroup::InitializeScanWithOffset(CollectionScanState &state, idx_t vector_offset) {
	if (!PositionScan(state, vector_offset)) {
		return false;
	}
	auto &column_ids = state.GetColumnIds();
	for (idx_t i = 0; i < column_ids.size(); i++) {
		auto &column = GetColumn(column_ids[i]);
		column.InitializeScanWithOffset(state.column_states[i], start + vector_offset * DEFAULT_VECTOR_CAPACITY);
		state.column_states[i].scan_options = &state.GetOptions();
	}
	return true;
}

bool RowGroup::InitializeScan(CollectionScanState &state) {
	if (!PositionScan(state, 0)) {
		return false;
	}
	auto &column_ids = state.GetColumnIds();
	for (idx_t i = 0; i < column_ids.size(); i++) {
		auto &column = GetColumn(column_ids[i]);
		column.InitializeScan(state.column_states[i]);
		state.column_states[i].scan_options = &state.GetOptions();
	}
	return true;
}

void RowGroup::NextVector(CollectionScanState &state) {
	state.vector_index++;
	auto &column_ids = state.GetColumnIds();
	for (idx_t i = 0; i < column_ids.size(); i++) {
		GetColumn(column_ids[i]).Skip(state.column_states[i], DEFAULT_VECTOR_CAPACITY);
	}
}

bool RowGroup::CheckZonemapSegments(CollectionScanState &state) {
	auto &filters = state.GetFilterInfo();
	for (auto &scan_filter : filters.GetFilterList()) {
		if (scan_filter.always_true) {
			continue;
		}
		auto &column_state = state.column_states[scan_filter.scan_column];
		auto prune_result = GetColumn(scan_filter.table_column).CheckZonemap(column_state, *scan_filter.filter);
		if (prune_result != FilterPropagateResult::FILTER_ALWAYS_FALSE || !column_state.current) {
			continue;
		}
		// The current segment cannot match: skip to the vector holding its end.
		auto segment = column_state.current;
		idx_t target_row = segment->start + segment->count;
		if (target_row > state.end_row) {
			target_row = state.end_row;
		}
		idx_t target_vector = (target_row - start) / DEFAULT_VECTOR_CAPACITY;
		if (state.vector_index == target_vector) {
			// The segment ends inside the current vector: nothing can be skipped.
			return true;
		}
		while (state.vector_index < target_vector) {
			NextVector(state);
		}
		return false;
	}
	return true;
}

template <TableScanType TYPE>
void RowGroup::TemplatedScan(TransactionData transaction, CollectionScanState &state, DataChunk &result) {
	constexpr bool ALLOW_UPDATES = TYPE == TableScanType::TABLE_SCAN_REGULAR ||
	                               TYPE == TableScanType::TABLE_SCAN_COMMITTED_ROWS;
	auto &column_ids = state.GetColumnIds();
	auto &filter_info = state.GetFilterInfo();
	auto &sampling = state.GetSamplingInfo();
	while (true) {
		idx_t current_row = state.vector_index * DEFAULT_VECTOR_CAPACITY;
		if (current_row >= state.row_group_end) {
			return;
		}
		auto remaining = state.row_group_end - current_row;
		idx_t max_count = remaining < DEFAULT_VECTOR_CAPACITY ? remaining : DEFAULT_VECTOR_CAPACITY;
		if (sampling.use_system_sample && state.random.NextRandom() > sampling.sample_fraction) {
			NextVector(state);
			continue;
		}
		if (!CheckZonemapSegments(state)) {
			continue;
		}
		idx_t row_count;
		if (TYPE == TableScanType::TABLE_SCAN_REGULAR) {
			row_count = GetSelVector(transaction, state.vector_index, state.visible_rows, max_count);
			if (row_count == 0) {
				NextVector(state);
				continue;
			}
		} else if (TYPE == TableScanType::TABLE_SCAN_COMMITTED_ROWS_OMIT_PERMANENTLY_DELETED) {
			row_count = GetCommittedSelVector(transaction.start_time, transaction.transaction_id, state.vector_index,
			                                  state.visible_rows, max_count);
			if (row_count == 0) {
				NextVector(state);
				continue;
			}
		} else {
			row_count = max_count;
		}
		if (GetBlockManager().IsRemote()) {
			PrefetchState prefetch_state;
			for (idx_t i = 0; i < column_ids.size(); i++) {
				GetColumn(column_ids[i]).InitializePrefetch(prefetch_state, state.column_states[i], max_count);
			}
			GetBlockManager().buffer_manager.Prefetch(prefetch_state.blocks);
		}
		bool has_filters = filter_info.HasFilters();
		if (row_count == max_count && !has_filters) {
			for (idx_t i = 0; i < column_ids.size(); i++) {
				auto &column = GetColumn(column_ids[i]);
				if (TYPE == TableScanType::TABLE_SCAN_REGULAR) {
					column.Scan(transaction, state.vector_index, state.column_states[i], result.columns[i]);
				} else {
					column.ScanCommitted(state.vector_index, state.column_states[i], result.columns[i],
					                     ALLOW_UPDATES);
				}
			}
			result.SetRowCount(row_count);
			state.vector_index++;
			return;
		}
		idx_t approved = row_count;
		SelectionVector sel;
		if (row_count != max_count) {
			sel.Initialize(state.visible_rows);
		}
		auto adaptive_filter = filter_info.GetAdaptiveFilter();
		auto filter_state = filter_info.BeginFilter();
		if (has_filters) {
			if (!adaptive_filter) {
				throw InternalException("Attempting to dereference an optional pointer that is not set");
			}
			auto &filter_list = filter_info.GetFilterList();
			for (idx_t i = 0; i < filter_list.size(); i++) {
				auto &scan_filter = filter_list[adaptive_filter->permutation[i]];
				if (scan_filter.always_true) {
					continue;
				}
				if (!scan_filter.state) {
					throw InternalException("Attempted to dereference unique_ptr that is NULL!");
				}
				auto column_idx = scan_filter.scan_column;
				auto &column = GetColumn(column_ids[column_idx]);
				if (approved == 0) {
					column.Skip(state.column_states[column_idx], DEFAULT_VECTOR_CAPACITY);
					continue;
				}
				column.Filter(transaction, state.vector_index, state.column_states[column_idx],
				              result.columns[column_idx], sel, approved, *scan_filter.filter, *scan_filter.state);
			}
			for (auto &scan_filter : filter_list) {
				if (!scan_filter.always_true) {
					result.columns[scan_filter.scan_column].Slice(sel, approved);
				}
			}
		}
		if (approved == 0) {
			result.Reset();
			for (idx_t i = 0; i < column_ids.size(); i++) {
				if (has_filters && filter_info.ColumnHasFilters(i)) {
					continue;
				}
				GetColumn(column_ids[i]).Skip(state.column_states[i], DEFAULT_VECTOR_CAPACITY);
			}
			state.vector_index++;
			continue;
		}
		for (idx_t i = 0; i < column_ids.size(); i++) {
			if (has_filters && filter_info.ColumnHasFilters(i)) {
				continue;
			}
			auto &column = GetColumn(column_ids[i]);
			if (TYPE == TableScanType::TABLE_SCAN_REGULAR) {
				column.Select(transaction, state.vector_index, state.column_states[i], result.columns[i], sel,
				              approved);
			} else {
				column.SelectCommitted(state.vector_index, state.column_states[i], result.columns[i], sel, approved,
				                       ALLOW_UPDATES);
			}
		}
		filter_info.EndFilter(filter_state);
		result.SetRowCount(approved);
		state.vector_index++;
		return;
	}
}

void RowGroup::Scan(TransactionData transaction, CollectionScanState &state, DataChunk &result) {
	TemplatedScan<TableScanType::TABLE_SCAN_REGULAR>(transaction, state, result);
}

void RowGroup::ScanCommitted(CollectionScanState &state, DataChunk &result, TableScanType type) {
	// Committed data is judged as a reader that started after every commit would see it.
	TransactionData transaction(MAX_TRANSACTION_ID, TRANSACTION_ID_START - 1);
	switch (type) {
	case TableScanType::TABLE_SCAN_COMMITTED_ROWS:
		TemplatedScan<TableScanType::TABLE_SCAN_COMMITTED_ROWS>(transaction, state, result);
		break;
	case TableScanType::TABLE_SCAN_COMMITTED_ROWS_DISALLOW_UPDATES:
		TemplatedScan<TableScanType::TABLE_SCAN_COMMITTED_ROWS_DISALLOW_UPDATES>(transaction, state, result);
		break;
	case TableScanType::TABLE_SCAN_COMMITTED_ROWS_OMIT_PERMANENTLY_DELETED:
	case TableScanType::TABLE_SCAN_LATEST_COMMITTED_ROWS:
		TemplatedScan<TableScanType::TABLE_SCAN_COMMITTED_ROWS_OMIT_PERMANENTLY_DELETED>(transaction, state, result);
		break;
	default:
		throw InternalException("Unrecognized table scan type");
	}
}

void RowGroup::FetchRow(TransactionData transaction, ColumnFetchState &state, const vector<StorageIndex> &column_ids,
                        row_t row_id, DataChunk &result, idx_t result_idx) {
	for (idx_t i = 0; i < column_ids.size(); i++) {
		GetColumn(column_ids[i]).FetchRow(transaction, state, row_id, result.columns[i], result_idx);
	}
}

} // namespace vellum
