#pragma once

#include "vellum/common/enums/tuple_data_pin_properties.hpp"
#include "vellum/common/types/row/tuple_data_states.hpp"

namespace vellum {

class TupleDataCollection;

//! Walks the row addresses of a range of a collection's stored chunks, without gathering: the
//! hash tables visit their rows this way. The constructor prepares the first chunk; then use
//! the current chunk and call Next until it returns false. Belongs to one thread.
class TupleDataChunkIterator {
public:
	//! All chunks of the collection. Requires: at least one chunk.
	TupleDataChunkIterator(TupleDataCollection &collection, TupleDataPinProperties properties, bool init_heap);
	//! The chunks with global indexes [chunk_index_from, chunk_index_to), counted over all
	//! segments in order. Requires: a non-empty range.
	TupleDataChunkIterator(TupleDataCollection &collection, TupleDataPinProperties properties, idx_t chunk_index_from,
	                       idx_t chunk_index_to, bool init_heap);

	//! Whether the current position is the end of the range.
	bool Done() const;
	//! Moves to the next chunk of the range and prepares it; false when the range is exhausted
	//! (the pins are then finalised).
	bool Next();
	//! Back to the first chunk of the range.
	void Reset();
	//! Rows of the current chunk.
	idx_t GetCurrentChunkCount();
	TupleDataChunkState &GetChunkState();
	//! The current chunk's row addresses; heap addresses and sizes only with init_heap.
	data_ptr_t *GetRowLocations();
	data_ptr_t *GetHeapLocations();
	idx_t *GetHeapSizes();

private:
	void InitializeCurrentChunk();

private:
	TupleDataCollection &collection;
	bool init_heap;
	idx_t start_segment_idx;
	idx_t start_chunk_idx;
	idx_t end_segment_idx;
	idx_t end_chunk_idx;
	TupleDataScanState state;
	idx_t current_segment_idx;
	idx_t current_chunk_idx;
};

} // namespace vellum
