#include "vellum/common/exception.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/planner/table_filter_state.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/column_segment.hpp"
#include "vellum/storage/table/update_segment.hpp"

namespace vellum {

// ---- positioning ----

void ColumnData::InitializePrefetch(PrefetchState &prefetch_state, ColumnScanState &scan_state, idx_t remaining) {
	auto current_segment = scan_state.current;
	if (!current_segment) {
		return;
	}
	if (!scan_state.initialized) {
		current_segment->InitializePrefetch(prefetch_state, scan_state);
	}
	idx_t row_index = scan_state.row_index;
	while (remaining > 0) {
		auto segment_end = current_segment->start + current_segment->count;
		auto available = segment_end > row_index ? segment_end - row_index : 0;
		auto scan_count = remaining < available ? remaining : available;
		remaining -= scan_count;
		row_index += scan_count;
		if (remaining == 0) {
			break;
		}
		auto next = data.GetNextSegment(current_segment);
		if (!next) {
			break;
		}
		current_segment = next;
		current_segment->InitializePrefetch(prefetch_state, scan_state);
	}
}

void ColumnData::InitializeScan(ColumnScanState &state) {
	auto lock = data.Lock();
	state.current = data.GetRootSegment(lock);
	state.segment_tree = &data;
	state.row_index = state.current ? state.current->start : 0;
	state.internal_index = state.row_index;
	state.initialized = false;
	state.scan_state.reset();
	state.last_offset = 0;
}

void ColumnData::InitializeScanWithOffset(ColumnScanState &state, idx_t row_idx) {
	auto lock = data.Lock();
	state.current = data.GetSegment(lock, row_idx);
	state.segment_tree = &data;
	state.row_index = row_idx;
	state.internal_index = state.current->start;
	state.initialized = false;
	state.scan_state.reset();
	state.last_offset = 0;
}

void ColumnData::Skip(ColumnScanState &state, idx_t skip_count) {
	state.Next(skip_count);
}

// ---- the core reader ----

ScanVectorType ColumnData::GetVectorScanType(ColumnScanState &state, idx_t scan_count, Vector &result) {
	if (result.GetVectorType() != VectorType::FLAT_VECTOR) {
		return ScanVectorType::SCAN_ENTIRE_VECTOR;
	}
	if (HasUpdates()) {
		// Updates are merged into a flat vector.
		return ScanVectorType::SCAN_FLAT_VECTOR;
	}
	if (!state.current) {
		return ScanVectorType::SCAN_ENTIRE_VECTOR;
	}
	auto segment_end = state.current->start + state.current->count;
	auto available = segment_end > state.row_index ? segment_end - state.row_index : 0;
	if (available < scan_count) {
		// The vector crosses a segment boundary.
		return ScanVectorType::SCAN_FLAT_VECTOR;
	}
	return ScanVectorType::SCAN_ENTIRE_VECTOR;
}

void ColumnData::BeginScanVectorInternal(ColumnScanState &state) {
	state.previous_states.clear();
	if (!state.initialized) {
		state.current->InitializeScan(state);
		state.internal_index = state.current->start;
		state.initialized = true;
	}
	if (state.internal_index < state.row_index) {
		state.current->Skip(state);
	}
}

idx_t ColumnData::ScanVector(ColumnScanState &state, Vector &result, idx_t remaining, ScanVectorType scan_type,
                             idx_t result_offset) {
	if (scan_type == ScanVectorType::SCAN_FLAT_VECTOR && result.GetVectorType() != VectorType::FLAT_VECTOR) {
		throw InternalException("ScanVector called with SCAN_FLAT_VECTOR but result is not a flat vector");
	}
	if (!state.current) {
		return 0;
	}
	BeginScanVectorInternal(state);
	idx_t initial_remaining = remaining;
	while (remaining > 0) {
		auto segment_end = state.current->start + state.current->count;
		auto available = segment_end > state.row_index ? segment_end - state.row_index : 0;
		auto scan_count = remaining < available ? remaining : available;
		auto target_offset = result_offset + initial_remaining - remaining;
		if (scan_count > 0) {
			if (state.scan_options && state.scan_options->force_fetch_row) {
				for (idx_t i = 0; i < scan_count; i++) {
					ColumnFetchState fetch_state;
					state.current->FetchRow(fetch_state, row_t(state.row_index + i), result, target_offset + i);
				}
			} else {
				state.current->Scan(state, scan_count, result, target_offset, static_cast<uint8_t>(scan_type));
			}
			state.row_index += scan_count;
			remaining -= scan_count;
		}
		if (remaining > 0) {
			auto next = data.GetNextSegment(state.current);
			if (!next) {
				break;
			}
			// The result may still point into the buffer of the segment left behind.
			state.previous_states.push_back(std::move(state.scan_state));
			state.current = next;
			state.current->InitializeScan(state);
			state.segment_checked = false;
		}
	}
	state.internal_index = state.row_index;
	return initial_remaining - remaining;
}

void ColumnData::FetchUpdates(TransactionData transaction, idx_t vector_index, Vector &result, idx_t scan_count,
                              bool allow_updates, bool scan_committed) {
	std::lock_guard<std::mutex> guard(update_lock);
	if (!updates) {
		return;
	}
	if (!allow_updates && updates->HasUncommittedUpdates(vector_index)) {
		throw TransactionException("Cannot create index with outstanding updates");
	}
	result.Flatten(scan_count);
	if (scan_committed) {
		updates->FetchCommitted(vector_index, result);
	} else {
		updates->FetchUpdates(transaction, vector_index, result);
	}
}

idx_t ColumnData::ScanVector(TransactionData transaction, idx_t vector_index, ColumnScanState &state, Vector &result,
                             idx_t target_count, ScanVectorType scan_type, ScanVectorMode mode) {
	auto scan_count = ScanVector(state, result, target_count, scan_type);
	if (scan_type == ScanVectorType::SCAN_FLAT_VECTOR) {
		FetchUpdates(transaction, vector_index, result, scan_count, mode != ScanVectorMode::SCAN_COMMITTED_NO_UPDATES,
		             mode != ScanVectorMode::REGULAR_SCAN);
	}
	return scan_count;
}

idx_t ColumnData::ScanVector(TransactionData transaction, idx_t vector_index, ColumnScanState &state, Vector &result,
                             idx_t target_count, ScanVectorMode mode) {
	auto scan_type = GetVectorScanType(state, target_count, result);
	return ScanVector(transaction, vector_index, state, result, target_count, scan_type, mode);
}

// ---- scan forms ----

idx_t ColumnData::Scan(TransactionData transaction, idx_t vector_index, ColumnScanState &state, Vector &result,
                       idx_t target_count) {
	return ScanVector(transaction, vector_index, state, result, target_count, ScanVectorMode::REGULAR_SCAN);
}

idx_t ColumnData::ScanCommitted(idx_t vector_index, ColumnScanState &state, Vector &result, bool allow_updates,
                                idx_t target_count) {
	auto mode = allow_updates ? ScanVectorMode::SCAN_COMMITTED : ScanVectorMode::SCAN_COMMITTED_NO_UPDATES;
	return ScanVector(TransactionData(0, 0), vector_index, state, result, target_count, mode);
}

idx_t ColumnData::Scan(TransactionData transaction, idx_t vector_index, ColumnScanState &state, Vector &result) {
	return Scan(transaction, vector_index, state, result, GetVectorCount(vector_index));
}

idx_t ColumnData::ScanCommitted(idx_t vector_index, ColumnScanState &state, Vector &result, bool allow_updates) {
	return ScanCommitted(vector_index, state, result, allow_updates, GetVectorCount(vector_index));
}

void ColumnData::ScanCommittedRange(idx_t row_group_start, idx_t offset_in_row_group, idx_t scan_count,
                                    Vector &result) {
	ColumnScanState child_state;
	InitializeScanWithOffset(child_state, row_group_start + offset_in_row_group);
	bool has_updates = HasUpdates();
	auto scanned = ScanVector(child_state, result, scan_count, ScanVectorType::SCAN_FLAT_VECTOR);
	if (has_updates) {
		result.Flatten(scanned);
		std::lock_guard<std::mutex> guard(update_lock);
		updates->FetchCommittedRange(offset_in_row_group, scan_count, result);
	}
}

idx_t ColumnData::ScanCount(ColumnScanState &state, Vector &result, idx_t scan_count, idx_t result_offset) {
	if (scan_count == 0) {
		return 0;
	}
	return ScanVector(state, result, scan_count, ScanVectorType::SCAN_FLAT_VECTOR, result_offset);
}

void ColumnData::Select(TransactionData transaction, idx_t vector_index, ColumnScanState &state, Vector &result,
                        SelectionVector &sel, idx_t sel_count) {
	Scan(transaction, vector_index, state, result);
	result.Slice(sel, sel_count);
}

void ColumnData::SelectCommitted(idx_t vector_index, ColumnScanState &state, Vector &result, SelectionVector &sel,
                                 idx_t sel_count, bool allow_updates) {
	ScanCommitted(vector_index, state, result, allow_updates);
	result.Slice(sel, sel_count);
}

void ColumnData::Filter(TransactionData transaction, idx_t vector_index, ColumnScanState &state, Vector &result,
                        SelectionVector &sel, idx_t &sel_count, const TableFilter &filter,
                        TableFilterState &filter_state) {
	auto scan_count = Scan(transaction, vector_index, state, result);
	UnifiedVectorFormat vdata;
	result.ToUnifiedFormat(scan_count, vdata);
	ColumnSegment::FilterSelection(sel, result, vdata, filter, filter_state, scan_count, sel_count);
}

void ColumnData::SelectVector(ColumnScanState &state, Vector &result, idx_t target_count, const SelectionVector &sel,
                              idx_t sel_count) {
	BeginScanVectorInternal(state);
	auto segment_end = state.current->start + state.current->count;
	if (segment_end < state.row_index + target_count) {
		throw InternalException("ColumnData::SelectVector should be able to fetch everything from one segment");
	}
	if (state.scan_options && state.scan_options->force_fetch_row) {
		for (idx_t i = 0; i < sel_count; i++) {
			ColumnFetchState fetch_state;
			state.current->FetchRow(fetch_state, row_t(state.row_index + sel.GetIndex(i)), result, i);
		}
	} else {
		state.current->Select(state, target_count, result, sel, sel_count);
	}
	state.row_index += target_count;
	state.internal_index = state.row_index;
}

void ColumnData::FilterVector(ColumnScanState &state, Vector &result, idx_t target_count, SelectionVector &sel,
                              idx_t &sel_count, const TableFilter &filter, TableFilterState &filter_state) {
	BeginScanVectorInternal(state);
	auto segment_end = state.current->start + state.current->count;
	if (segment_end < state.row_index + target_count) {
		throw InternalException("ColumnData::Filter should be able to fetch everything from one segment");
	}
	state.current->Filter(state, target_count, result, sel, sel_count, filter, filter_state);
	state.row_index += target_count;
	state.internal_index = state.row_index;
}

// ---- single rows ----

idx_t ColumnData::Fetch(ColumnScanState &state, row_t row_id, Vector &result) {
	// The whole vector that holds the row.
	state.row_index = start + ((idx_t(row_id) - start) / DEFAULT_VECTOR_CAPACITY * DEFAULT_VECTOR_CAPACITY);
	{
		auto lock = data.Lock();
		state.current = data.GetSegment(lock, state.row_index);
	}
	state.segment_tree = &data;
	state.internal_index = state.current->start;
	state.initialized = false;
	return ScanVector(state, result, DEFAULT_VECTOR_CAPACITY, ScanVectorType::SCAN_FLAT_VECTOR);
}

void ColumnData::FetchRow(TransactionData transaction, ColumnFetchState &state, row_t row_id, Vector &result,
                          idx_t result_idx) {
	ColumnSegment *segment;
	{
		auto lock = data.Lock();
		segment = data.GetSegment(lock, idx_t(row_id));
	}
	segment->FetchRow(state, row_id, result, result_idx);
	std::lock_guard<std::mutex> guard(update_lock);
	if (updates) {
		updates->FetchRow(transaction, idx_t(row_id), result, result_idx);
	}
}

} // namespace vellum
