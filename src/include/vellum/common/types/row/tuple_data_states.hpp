#pragma once

#include "vellum/common/enums/tuple_data_pin_properties.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/list_entry.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/types/vector_cache.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"

#include <mutex>
#include <utility>

// The per-thread states of appending to and reading from tuple data: what an appender or reader
// holds pinned, the unified views of the columns it moves, and its row and heap addresses.

namespace vellum {

struct TupleDataChunkPart;

//! Pinned blocks by block id: a plain list, searched linearly (a reader holds a handful).
using buffer_handle_map_t = vector<std::pair<uint32_t, BufferHandle>>;

//! The blocks one appender or reader holds pinned and the policy under which it lets them go.
//! Owned by one thread; destroying it releases the pins it still holds without applying the
//! policy.
struct TupleDataPinState {
	TupleDataPinState();
	~TupleDataPinState();
	TupleDataPinState(TupleDataPinState &&other) noexcept;
	TupleDataPinState &operator=(TupleDataPinState &&other) noexcept;

	buffer_handle_map_t row_handles;
	buffer_handle_map_t heap_handles;
	TupleDataPinProperties properties;
};

//! Scratch of one level of lists of lists: the merged runs of grand-child elements per row.
//! Filled and read by the heap-size pass of nested lists.
struct MergedListData {
	MergedListData();

	//! Per appended row's source position: the offset and length of its merged run.
	unsafe_unique_array<list_entry_t> merged_entries;
	//! Reset to all valid per chunk; cleared where the enclosing list is NULL.
	ValidityMask merged_validity;
	//! The identity selection over merged_entries and merged_validity.
	UnifiedVectorFormat merged_view;
	//! The selection with which the grand-child format was last re-sliced.
	SelectionVector selection_buffer;
};

//! The unified view of one appended (or probed) column and those of its nested children:
//! one per STRUCT field, one for the element vector of a LIST, MAP or ARRAY.
struct TupleDataVectorFormat {
	TupleDataVectorFormat();
	~TupleDataVectorFormat();
	TupleDataVectorFormat(TupleDataVectorFormat &&other) noexcept;
	TupleDataVectorFormat &operator=(TupleDataVectorFormat &&other) noexcept;

	//! The selection of the view as first built, kept when the view is re-sliced.
	const SelectionVector *base_sel;
	//! Shares the selection buffer the view owned when it was built.
	SelectionVector base_owned_sel;
	UnifiedVectorFormat unified;
	vector<TupleDataVectorFormat> children;
	//! Null until the heap-size pass of a list of lists needs it.
	unique_ptr<MergedListData> merged_list_data;
	//! Synthetic list entries that present an ARRAY column as a list; null for other types.
	unsafe_unique_array<list_entry_t> array_list_entries;
	//! The entries array_list_entries has room for.
	idx_t array_list_entries_capacity;
};

//! Scratch of one append or read, reused for every chunk: the views of the columns, their ids,
//! the row and heap addresses of the current chunk (POINTER vectors), the rows' heap sizes
//! (UBIGINT) and the cached list-typed vectors into which ARRAY columns are gathered. Belongs
//! to one thread at a time.
struct TupleDataChunkState {
	TupleDataChunkState();
	~TupleDataChunkState();

	vector<TupleDataVectorFormat> vector_data;
	vector<column_t> column_ids;

	Vector row_locations;
	Vector heap_locations;
	Vector heap_sizes;

	//! Scratch for heap pointer work.
	SelectionVector utility;

	//! Per entry of column_ids: for columns that are or contain an ARRAY, a vector of the
	//! column's type with every ARRAY a LIST; null otherwise.
	vector<unique_ptr<Vector>> cached_cast_vectors;
	vector<unique_ptr<VectorCache>> cached_cast_vector_cache;

	//! The chunk parts of the chunk being built or read, filled by the allocator.
	vector<reference<TupleDataChunkPart>> chunk_parts;
};

//! Sets the first width bytes at each of the first count row addresses to 0xFF: every value of
//! a new row (or nested struct row) starts valid, and scatters only clear bits.
void InitializeValidityMask(const data_ptr_t row_locations[], const idx_t count, const idx_t width);

//! The state of one appender: its pins and its chunk scratch.
struct TupleDataAppendState {
	TupleDataPinState pin_state;
	TupleDataChunkState chunk_state;
};

//! One reader's position: its pins, its chunk scratch and the next chunk to hand out. Both
//! indexes are DConstants::INVALID_INDEX until the scan is initialised.
struct TupleDataScanState {
	TupleDataScanState();

	TupleDataPinState pin_state;
	TupleDataChunkState chunk_state;
	idx_t segment_index;
	idx_t chunk_index;
};

//! The shared position of a scan run by several threads; the lock guards the indexes of
//! scan_state, each thread reads through its own local scan state.
struct TupleDataParallelScanState {
	TupleDataScanState scan_state;
	std::mutex lock;
};

} // namespace vellum
