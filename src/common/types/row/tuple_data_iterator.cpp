#include "vellum/common/types/row/tuple_data_iterator.hpp"

#include "vellum/common/types/row/tuple_data_allocator.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"

namespace vellum {

TupleDataChunkIterator::TupleDataChunkIterator(TupleDataCollection &collection_p, TupleDataPinProperties properties,
                                               bool init_heap_p)
    : TupleDataChunkIterator(collection_p, properties, 0, collection_p.ChunkCount(), init_heap_p) {}

TupleDataChunkIterator::TupleDataChunkIterator(TupleDataCollection &collection_p, TupleDataPinProperties properties,
                                               idx_t chunk_index_from, idx_t chunk_index_to, bool init_heap_p)
    : collection(collection_p), init_heap(init_heap_p), start_segment_idx(DConstants::INVALID_INDEX),
      start_chunk_idx(DConstants::INVALID_INDEX), end_segment_idx(DConstants::INVALID_INDEX),
      end_chunk_idx(DConstants::INVALID_INDEX), current_segment_idx(DConstants::INVALID_INDEX),
      current_chunk_idx(DConstants::INVALID_INDEX) {
	// A later segment that also matches replaces an earlier match, so an index on a segment
	// boundary maps to chunk 0 of the following segment.
	idx_t chunks_before = 0;
	const auto &segments = collection.GetSegments();
	for (idx_t segment_index = 0; segment_index < segments.size(); segment_index++) {
		const auto segment_chunk_count = segments[segment_index]->ChunkCount();
		if (chunk_index_from >= chunks_before && chunk_index_from <= chunks_before + segment_chunk_count) {
			start_segment_idx = segment_index;
			start_chunk_idx = chunk_index_from - chunks_before;
		}
		if (chunk_index_to >= chunks_before && chunk_index_to <= chunks_before + segment_chunk_count) {
			end_segment_idx = segment_index;
			end_chunk_idx = chunk_index_to - chunks_before;
		}
		chunks_before += segment_chunk_count;
	}
	state.pin_state.properties = properties;
	Reset();
}

bool TupleDataChunkIterator::Done() const {
	return current_segment_idx == end_segment_idx && current_chunk_idx == end_chunk_idx;
}

void TupleDataChunkIterator::Reset() {
	state.segment_index = start_segment_idx;
	state.chunk_index = start_chunk_idx;
	collection.NextScanIndex(state, current_segment_idx, current_chunk_idx);
	InitializeCurrentChunk();
}

bool TupleDataChunkIterator::Next() {
	const auto old_segment_idx = current_segment_idx;
	auto &segments = collection.GetSegments();
	if (!collection.NextScanIndex(state, current_segment_idx, current_chunk_idx) || Done()) {
		collection.FinalizePinState(state.pin_state, *segments[old_segment_idx]);
		current_segment_idx = end_segment_idx;
		current_chunk_idx = end_chunk_idx;
		return false;
	}
	if (current_segment_idx != old_segment_idx) {
		collection.FinalizePinState(state.pin_state, *segments[old_segment_idx]);
	}
	InitializeCurrentChunk();
	return true;
}

void TupleDataChunkIterator::InitializeCurrentChunk() {
	auto &segment = *collection.GetSegments()[current_segment_idx];
	segment.allocator->InitializeChunkState(segment, state.pin_state, state.chunk_state, current_chunk_idx, init_heap);
}

idx_t TupleDataChunkIterator::GetCurrentChunkCount() {
	return collection.GetSegments()[current_segment_idx]->chunks[current_chunk_idx].count;
}

TupleDataChunkState &TupleDataChunkIterator::GetChunkState() {
	return state.chunk_state;
}

data_ptr_t *TupleDataChunkIterator::GetRowLocations() {
	return FlatVector::GetData<data_ptr_t>(state.chunk_state.row_locations);
}

data_ptr_t *TupleDataChunkIterator::GetHeapLocations() {
	return FlatVector::GetData<data_ptr_t>(state.chunk_state.heap_locations);
}

idx_t *TupleDataChunkIterator::GetHeapSizes() {
	return FlatVector::GetData<idx_t>(state.chunk_state.heap_sizes);
}

} // namespace vellum
