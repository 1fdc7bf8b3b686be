#include "vellum/common/allocator.hpp"
#include "vellum/common/fast_mem.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/row/tuple_data_allocator.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"

#include <cstring>

namespace vellum {

void TupleDataCollection::InitializeScan(TupleDataScanState &state, TupleDataPinProperties properties) const {
	vector<column_t> column_ids;
	GetAllColumnIDs(column_ids);
	InitializeScan(state, std::move(column_ids), properties);
}

void TupleDataCollection::InitializeScan(TupleDataScanState &state, vector<column_t> column_ids,
                                         TupleDataPinProperties properties) const {
	state.pin_state.row_handles.clear();
	state.pin_state.heap_handles.clear();
	state.pin_state.properties = properties;
	state.segment_index = 0;
	state.chunk_index = 0;

	auto &chunk_state = state.chunk_state;
	for (auto column_id : column_ids) {
		const auto &type = layout.GetTypes()[column_id];
		// ARRAY columns are gathered as lists into these vectors and cast back
		if (TypeVisitor::Contains(type, LogicalTypeId::ARRAY)) {
			auto cast_type = ArrayType::ConvertToList(type);
			chunk_state.cached_cast_vector_cache.push_back(
			    make_uniq<VectorCache>(Allocator::DefaultAllocator(), cast_type, DEFAULT_VECTOR_CAPACITY));
			chunk_state.cached_cast_vectors.push_back(make_uniq<Vector>(*chunk_state.cached_cast_vector_cache.back()));
		} else {
			chunk_state.cached_cast_vector_cache.emplace_back();
			chunk_state.cached_cast_vectors.emplace_back();
		}
	}
	chunk_state.column_ids = std::move(column_ids);
}

void TupleDataCollection::InitializeScan(TupleDataParallelScanState &state, TupleDataPinProperties properties) const {
	InitializeScan(state.scan_state, properties);
}

void TupleDataCollection::InitializeScan(TupleDataParallelScanState &state, vector<column_t> column_ids,
                                         TupleDataPinProperties properties) const {
	InitializeScan(state.scan_state, std::move(column_ids), properties);
}

bool TupleDataCollection::NextScanIndex(TupleDataScanState &state, idx_t &segment_index, idx_t &chunk_index) {
	if (state.segment_index >= segments.size()) {
		return false;
	}
	while (state.chunk_index >= segments[state.segment_index]->ChunkCount()) {
		// segments without chunks are skipped
		state.segment_index++;
		state.chunk_index = 0;
		if (state.segment_index >= segments.size()) {
			return false;
		}
	}
	segment_index = state.segment_index;
	chunk_index = state.chunk_index++;
	return true;
}

bool TupleDataCollection::ScanComplete(const TupleDataScanState &state) const {
	if (Count() == 0) {
		return true;
	}
	return state.segment_index == segments.size() - 1 &&
	       state.chunk_index == segments[state.segment_index]->ChunkCount();
}

void TupleDataCollection::ScanAtIndex(TupleDataPinState &pin_state, TupleDataChunkState &chunk_state,
                                      const vector<column_t> &column_ids, idx_t segment_index, idx_t chunk_index,
                                      DataChunk &result) {
	auto &segment = *segments[segment_index];
	auto &chunk = segment.chunks[chunk_index];
	segment.allocator->InitializeChunkState(segment, pin_state, chunk_state, chunk_index, false);
	result.Reset();
	ResetCachedCastVectors(chunk_state, column_ids);
	Gather(chunk_state.row_locations, *FlatVector::IncrementalSelectionVector(), chunk.count, column_ids, result,
	       *FlatVector::IncrementalSelectionVector(), chunk_state.cached_cast_vectors);
	result.SetRowCount(chunk.count);
}

bool TupleDataCollection::Scan(TupleDataScanState &state, DataChunk &result) {
	const auto old_segment_index = state.segment_index;
	idx_t segment_index;
	idx_t chunk_index;
	if (!NextScanIndex(state, segment_index, chunk_index)) {
		if (old_segment_index < segments.size()) {
			FinalizePinState(state.pin_state, *segments[old_segment_index]);
		}
		result.SetRowCount(0);
		return false;
	}
	if (old_segment_index != DConstants::INVALID_INDEX && old_segment_index != segment_index) {
		FinalizePinState(state.pin_state, *segments[old_segment_index]);
	}
	ScanAtIndex(state.pin_state, state.chunk_state, state.chunk_state.column_ids, segment_index, chunk_index, result);
	return true;
}

bool TupleDataCollection::Scan(TupleDataParallelScanState &gstate, TupleDataScanState &lstate, DataChunk &result) {
	lstate.pin_state.properties = gstate.scan_state.pin_state.properties;
	const auto old_segment_index = lstate.segment_index;
	{
		std::lock_guard<std::mutex> guard(gstate.lock);
		if (!NextScanIndex(gstate.scan_state, lstate.segment_index, lstate.chunk_index)) {
			if (old_segment_index < segments.size()) {
				FinalizePinState(lstate.pin_state, *segments[old_segment_index]);
			}
			result.SetRowCount(0);
			return false;
		}
	}
	// pinning, pointer repair and gathering run outside the lock
	if (old_segment_index != DConstants::INVALID_INDEX && old_segment_index != lstate.segment_index) {
		FinalizePinState(lstate.pin_state, *segments[old_segment_index]);
	}
	ScanAtIndex(lstate.pin_state, lstate.chunk_state, gstate.scan_state.chunk_state.column_ids, lstate.segment_index,
	            lstate.chunk_index, result);
	return true;
}

idx_t TupleDataCollection::FetchChunk(TupleDataScanState &state, const idx_t segment_index, const idx_t chunk_index,
                                      bool init_heap) {
	auto &segment = *segments[segment_index];
	segment.allocator->InitializeChunkState(segment, state.pin_state, state.chunk_state, chunk_index, init_heap);
	return segment.chunks[chunk_index].count;
}

void TupleDataCollection::CopyRows(TupleDataChunkState &chunk_state, TupleDataChunkState &input,
                                   const SelectionVector &append_sel, const idx_t append_count) const {
	const auto source_locations = FlatVector::GetData<data_ptr_t>(input.row_locations);
	const auto target_locations = FlatVector::GetData<data_ptr_t>(chunk_state.row_locations);

	const auto row_width = layout.GetRowWidth();
	for (idx_t i = 0; i < append_count; i++) {
		FastMemcpy(target_locations[i], source_locations[append_sel.GetIndex(i)], row_width);
	}
	if (layout.AllConstant()) {
		return;
	}

	const auto source_heap_locations = FlatVector::GetData<data_ptr_t>(input.heap_locations);
	const auto source_heap_sizes = FlatVector::GetData<idx_t>(input.heap_sizes);
	const auto target_heap_locations = FlatVector::GetData<data_ptr_t>(chunk_state.heap_locations);
	idx_t total_heap_size = 0;
	for (idx_t i = 0; i < append_count; i++) {
		total_heap_size += source_heap_sizes[append_sel.GetIndex(i)];
	}
	if (total_heap_size == 0) {
		return;
	}
	for (idx_t i = 0; i < append_count; i++) {
		const auto source_index = append_sel.GetIndex(i);
		FastMemcpy(target_heap_locations[i], source_heap_locations[source_index], source_heap_sizes[source_index]);
	}
	// the copies still point into the source's heap data
	TupleDataAllocator::RecomputeHeapPointers(input.heap_locations, append_sel, target_locations,
	                                          chunk_state.heap_locations, 0, append_count, layout, 0);
}

void TupleDataCollection::FindHeapPointers(TupleDataChunkState &chunk_state, const idx_t chunk_count) const {
	const auto row_locations = FlatVector::GetData<data_ptr_t>(chunk_state.row_locations);
	const auto heap_sizes = FlatVector::GetData<idx_t>(chunk_state.heap_sizes);
	const auto heap_size_offset = layout.GetHeapSizeOffset();

	auto &rows_with_heap = chunk_state.utility;
	idx_t heap_row_count = 0;
	for (idx_t i = 0; i < chunk_count; i++) {
		memcpy(&heap_sizes[i], row_locations[i] + heap_size_offset, sizeof(idx_t));
		if (heap_sizes[i] != 0) {
			rows_with_heap.SetIndex(heap_row_count++, i);
		}
	}
	TupleDataAllocator::FindHeapPointers(chunk_state, rows_with_heap, heap_row_count, layout, 0);
}

void TupleDataCollection::Gather(Vector &row_locations, const SelectionVector &scan_sel, const idx_t scan_count,
                                 DataChunk &result, const SelectionVector &target_sel,
                                 vector<unique_ptr<Vector>> &cached_cast_vectors) const {
	vector<column_t> column_ids;
	GetAllColumnIDs(column_ids);
	Gather(row_locations, scan_sel, scan_count, column_ids, result, target_sel, cached_cast_vectors);
}

void TupleDataCollection::Gather(Vector &row_locations, const SelectionVector &scan_sel, const idx_t scan_count,
                                 const vector<column_t> &column_ids, DataChunk &result,
                                 const SelectionVector &target_sel,
                                 vector<unique_ptr<Vector>> &cached_cast_vectors) const {
	for (idx_t i = 0; i < column_ids.size(); i++) {
		Gather(row_locations, scan_sel, scan_count, column_ids[i], result.columns[i], target_sel,
		       cached_cast_vectors[i].get());
	}
}

void TupleDataCollection::Gather(Vector &row_locations, const SelectionVector &scan_sel, const idx_t scan_count,
                                 const column_t column_id, Vector &result, const SelectionVector &target_sel,
                                 optional_ptr<Vector> cached_cast_vector) const {
	const auto &gather_function = gather_functions[column_id];
	gather_function.function(layout, row_locations, column_id, scan_sel, scan_count, result, target_sel,
	                         cached_cast_vector, gather_function.child_functions);
}

} // namespace vellum
