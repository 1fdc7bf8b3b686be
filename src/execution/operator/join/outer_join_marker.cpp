#include "vellum/execution/operator/join/outer_join_marker.hpp"

#include "vellum/common/types/column/column_data_collection.hpp"

#include <atomic>

namespace vellum {

OuterJoinMarker::OuterJoinMarker(bool enabled) : enabled(enabled), count(0) {
}

void OuterJoinMarker::Initialize(idx_t count_p) {
	if (!enabled) {
		return;
	}
	count = count_p;
	found_match = make_unsafe_uniq_array<bool>(count);
	Reset();
}

void OuterJoinMarker::Reset() {
	if (!enabled) {
		return;
	}
	std::fill_n(found_match.get(), count, false);
}

static inline void SetFlag(bool *flag) {
	// other threads may set the same flag: a relaxed byte store of true is all that is needed
	reinterpret_cast<std::atomic<bool> *>(flag)->store(true, std::memory_order_relaxed);
}

void OuterJoinMarker::SetMatch(idx_t position) {
	if (!enabled) {
		return;
	}
	SetFlag(&found_match[position]);
}

void OuterJoinMarker::SetMatches(const SelectionVector &sel, idx_t match_count, idx_t base_idx) {
	if (!enabled) {
		return;
	}
	for (idx_t i = 0; i < match_count; i++) {
		SetFlag(&found_match[base_idx + sel.GetIndex(i)]);
	}
}

void OuterJoinMarker::ConstructLeftJoinResult(DataChunk &left, DataChunk &result) {
	if (!enabled) {
		return;
	}
	SelectionVector remaining(DEFAULT_VECTOR_CAPACITY);
	idx_t remaining_count = 0;
	for (idx_t row = 0; row < left.RowCount(); row++) {
		if (!found_match[row]) {
			remaining.SetIndex(remaining_count++, row);
		}
	}
	if (remaining_count == 0) {
		return;
	}
	result.Slice(left, remaining, remaining_count);
	for (idx_t i = left.ColumnCount(); i < result.ColumnCount(); i++) {
		result.columns[i].SetVectorType(VectorType::CONSTANT_VECTOR);
		ConstantVector::SetNull(result.columns[i], true);
	}
}

idx_t OuterJoinMarker::MaxThreads() const {
	return count / (DEFAULT_VECTOR_CAPACITY * 10);
}

void OuterJoinMarker::InitializeScan(ColumnDataCollection &data, OuterJoinGlobalScanState &gstate) {
	gstate.collection = &data;
	data.InitializeScan(gstate.global_scan, ColumnDataScanProperties::ALLOW_ZERO_COPY);
}

void OuterJoinMarker::InitializeScan(OuterJoinGlobalScanState &gstate, OuterJoinLocalScanState &lstate) {
	lstate.match_sel.Initialize(DEFAULT_VECTOR_CAPACITY);
	gstate.collection->InitializeScanChunk(lstate.scan_chunk);
}

void OuterJoinMarker::Scan(OuterJoinGlobalScanState &gstate, OuterJoinLocalScanState &lstate, DataChunk &result) {
	while (gstate.collection->Scan(gstate.global_scan, lstate.local_scan, lstate.scan_chunk)) {
		auto base = lstate.local_scan.current_row_index;
		idx_t result_count = 0;
		for (idx_t i = 0; i < lstate.scan_chunk.RowCount(); i++) {
			if (!found_match[base + i]) {
				lstate.match_sel.SetIndex(result_count++, i);
			}
		}
		if (result_count == 0) {
			continue;
		}
		auto other_columns = result.ColumnCount() - lstate.scan_chunk.ColumnCount();
		for (idx_t i = 0; i < other_columns; i++) {
			result.columns[i].SetVectorType(VectorType::CONSTANT_VECTOR);
			ConstantVector::SetNull(result.columns[i], true);
		}
		for (idx_t i = 0; i < lstate.scan_chunk.ColumnCount(); i++) {
			result.columns[other_columns + i].Slice(lstate.scan_chunk.columns[i], lstate.match_sel, result_count);
		}
		result.SetRowCount(result_count);
		return;
	}
}

} // namespace vellum
