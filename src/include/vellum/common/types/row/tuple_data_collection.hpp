#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/enums/sort_key_type.hpp"
#include "vellum/common/enums/tuple_data_pin_properties.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/row/tuple_data_layout.hpp"
#include "vellum/common/types/row/tuple_data_scatter_gather.hpp"
#include "vellum/common/types/row/tuple_data_segment.hpp"
#include "vellum/common/types/row/tuple_data_states.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class BufferManager;
class DataChunk;
class TupleDataAllocator;

//! Rows of one TupleDataLayout in buffer-managed memory: fixed-width rows in row blocks,
//! variable-size data (long strings, lists, arrays) in heap blocks, grouped into segments,
//! chunks and chunk parts. The row-major store of hash joins, hash aggregates, window
//! partitioning and sorts.
//!
//! One thread appends at a time (its own append state); readers share the collection, each
//! with its own scan state. Blocks that no reader or appender pins may be evicted, spilled
//! and reloaded at another address: the heap pointers inside rows are repaired by the first
//! reader of each affected chunk part. Collections filled on different threads are merged
//! with Combine under the caller's lock.
class TupleDataCollection {
public:
	//! InternalException for a null layout.
	TupleDataCollection(BufferManager &buffer_manager, shared_ptr<TupleDataLayout> layout_ptr);
	~TupleDataCollection();
	TupleDataCollection(const TupleDataCollection &) = delete;
	TupleDataCollection &operator=(const TupleDataCollection &) = delete;

	//! A new, empty collection on the same buffer manager and layout.
	unique_ptr<TupleDataCollection> CreateUnique() const;

	const TupleDataLayout &GetLayout() const { return layout; }
	shared_ptr<TupleDataLayout> GetLayoutPtr() const { return layout_ptr; }
	//! Rows in the collection.
	idx_t Count() const { return count; }
	//! Bytes of row data and heap data appended.
	idx_t SizeInBytes() const { return data_size; }
	idx_t ChunkCount() const;
	//! How many rows one row block holds.
	idx_t TuplesPerBlock() const;
	//! The partition this collection stands for inside partitioned data; blocks created from
	//! now on are queued for eviction accordingly. InternalException for an unset index.
	void SetPartitionIndex(idx_t index);
	optional_idx GetPartitionIndex() const { return partition_index; }
	//! Segments in append order; readers use them with FetchChunk.
	const vector<unique_ptr<TupleDataSegment>> &GetSegments() const { return segments; }

	//! A chunk of the layout's column types (or of the given columns) with room for 2048 rows.
	void InitializeChunk(DataChunk &chunk) const;
	void InitializeChunk(DataChunk &chunk, const vector<column_t> &column_ids) const;
	//! A chunk of the types of the scan state's columns.
	void InitializeScanChunk(TupleDataScanState &state, DataChunk &chunk) const;
	//! Appends 0 .. column count - 1.
	void GetAllColumnIDs(vector<column_t> &column_ids) const;
	//! The addresses of the row blocks the first segment keeps pinned, in block order.
	//! Requires: a segment whose row handles are kept pinned.
	vector<data_ptr_t> GetRowBlockPointers() const;
	//! Releases the handles every segment keeps pinned.
	void Unpin();

	//! The scatter (gather) record of a column type; within_collection for types inside a LIST
	//! or ARRAY. InternalException for types that rows cannot hold (BIT, UNKNOWN, INVALID).
	static TupleDataScatterFunction GetScatterFunction(const LogicalType &type, bool within_collection = false);
	static TupleDataGatherFunction GetGatherFunction(const LogicalType &type);
	//! The records of a sort-key layout's one column. NotImplementedException for a key type
	//! other than BIGINT or BLOB, or an invalid shape.
	static TupleDataScatterFunction GetSortKeyScatterFunction(const LogicalType &type, SortKeyType sort_key_type);
	static TupleDataGatherFunction GetSortKeyGatherFunction(const LogicalType &type, SortKeyType sort_key_type);

public:
	// ------------------------------------------------------------------ appending
	//! Records the pin properties; creates the first segment when there is none.
	void InitializeAppend(TupleDataPinState &pin_state,
	                      TupleDataPinProperties properties = TupleDataPinProperties::UNPIN_AFTER_DONE);
	//! The same, and prepares the chunk state for the given columns (all when empty).
	void InitializeAppend(TupleDataAppendState &append_state,
	                      TupleDataPinProperties properties = TupleDataPinProperties::UNPIN_AFTER_DONE);
	void InitializeAppend(TupleDataAppendState &append_state, vector<column_t> column_ids,
	                      TupleDataPinProperties properties = TupleDataPinProperties::UNPIN_AFTER_DONE);
	//! Prepares a chunk state for the layout's types.
	void InitializeChunkState(TupleDataChunkState &chunk_state, vector<column_t> column_ids = {});
	//! Prepares a chunk state for the given types: vector formats and cached cast vectors of
	//! columns that contain an ARRAY. An empty column_ids means every column.
	static void InitializeChunkState(TupleDataChunkState &chunk_state, const vector<LogicalType> &types,
	                                 vector<column_t> column_ids = {});

	//! One-off appends through a temporary append state (UNPIN_AFTER_DONE). An append count of
	//! DConstants::INVALID_INDEX means every row of the chunk.
	void Append(DataChunk &new_chunk, const SelectionVector &append_sel = *FlatVector::IncrementalSelectionVector(),
	            idx_t append_count = DConstants::INVALID_INDEX);
	void Append(DataChunk &new_chunk, vector<column_t> column_ids,
	            const SelectionVector &append_sel = *FlatVector::IncrementalSelectionVector(),
	            idx_t append_count = DConstants::INVALID_INDEX);
	//! Appends the selected rows of the chunk through an append state.
	void Append(TupleDataAppendState &append_state, DataChunk &new_chunk,
	            const SelectionVector &append_sel = *FlatVector::IncrementalSelectionVector(),
	            idx_t append_count = DConstants::INVALID_INDEX);
	void Append(TupleDataPinState &pin_state, TupleDataChunkState &chunk_state, DataChunk &new_chunk,
	            const SelectionVector &append_sel = *FlatVector::IncrementalSelectionVector(),
	            idx_t append_count = DConstants::INVALID_INDEX);
	//! The append after ToUnifiedFormat: heap sizes, Build, Scatter.
	void AppendUnified(TupleDataPinState &pin_state, TupleDataChunkState &chunk_state, DataChunk &new_chunk,
	                   const SelectionVector &append_sel = *FlatVector::IncrementalSelectionVector(),
	                   idx_t append_count = DConstants::INVALID_INDEX);

	//! Builds the unified views of the chunk state's columns of the chunk (ARRAY as lists);
	//! copies no data.
	static void ToUnifiedFormat(TupleDataChunkState &chunk_state, DataChunk &new_chunk);
	//! Copies the unified view of every entry of vector_data into result.
	static void GetVectorData(const TupleDataChunkState &chunk_state, UnifiedVectorFormat result[]);
	//! Empties the cached cast vectors of the given columns before the next gather into them.
	static void ResetCachedCastVectors(TupleDataChunkState &chunk_state, const vector<column_t> &column_ids);
	//! Fits the formats (and their children, at every depth) to the types.
	static void InitializeVectorFormat(vector<TupleDataVectorFormat> &vector_data, const vector<LogicalType> &types);
	//! Re-slices a format by the selection for count entries (lists within lists).
	static void ApplySliceRecursive(const Vector &source, TupleDataVectorFormat &source_format,
	                                const SelectionVector &selection, const idx_t count);

	//! Fills heap_sizes with the heap bytes of each appended row.
	void ComputeHeapSizes(TupleDataChunkState &chunk_state, const DataChunk &new_chunk,
	                      const SelectionVector &append_sel, const idx_t append_count);
	//! Adds the heap bytes of values nested in lists to heap_sizes. Not built yet: raises
	//! NotImplementedException.
	static void WithinCollectionComputeHeapSizes(Vector &heap_sizes, const Vector &source,
	                                             TupleDataVectorFormat &source_format,
	                                             const SelectionVector &append_sel, const idx_t append_count,
	                                             const UnifiedVectorFormat &list_data);
	//! The heap sizes of sort keys that do not fit in their row.
	static void SortKeyComputeHeapSizes(TupleDataChunkState &chunk_state, const DataChunk &new_chunk,
	                                    const SelectionVector &append_sel, const idx_t append_count,
	                                    SortKeyType sort_key_type);

	//! Reserves rows (and heap space) for append_count rows in the last segment and fills the
	//! chunk state's locations from append_offset on. Requires: InitializeAppend, and heap sizes
	//! for layouts with heap data.
	void Build(TupleDataPinState &pin_state, TupleDataChunkState &chunk_state, const idx_t append_offset,
	           const idx_t append_count);
	//! Writes the rows reserved by Build: validity bytes, heap sizes, then each column.
	void Scatter(TupleDataChunkState &chunk_state, const DataChunk &new_chunk, const SelectionVector &append_sel,
	             const idx_t append_count) const;
	void Scatter(TupleDataChunkState &chunk_state, const Vector &source, const column_t column_id,
	             const SelectionVector &append_sel, const idx_t append_count) const;

	//! Lets go of every handle of the pin state under its properties, for the segment (or the
	//! last segment).
	void FinalizePinState(TupleDataPinState &pin_state, TupleDataSegment &segment);
	void FinalizePinState(TupleDataPinState &pin_state);

	//! Moves the other collection's rows into this one and resets the other. InternalException
	//! when both hold rows of different column types. Pin states name blocks by id within one
	//! segment: appenders of either collection finalise theirs before the combine.
	void Combine(TupleDataCollection &other);
	void Combine(unique_ptr<TupleDataCollection> other);
	//! Empties the collection and starts a new allocator.
	void Reset();
	//! Lets the blocks of chunks [chunk_index_begin, chunk_index_end) of the first segment go
	//! once nobody pins them.
	void DestroyChunks(const idx_t chunk_index_begin, const idx_t chunk_index_end);

public:
	// ------------------------------------------------------------------ reading
	//! Prepares a scan of the given columns (all columns) under the pin properties.
	void InitializeScan(TupleDataScanState &state,
	                    TupleDataPinProperties properties = TupleDataPinProperties::UNPIN_AFTER_DONE) const;
	void InitializeScan(TupleDataScanState &state, vector<column_t> column_ids,
	                    TupleDataPinProperties properties = TupleDataPinProperties::UNPIN_AFTER_DONE) const;
	void InitializeScan(TupleDataParallelScanState &state,
	                    TupleDataPinProperties properties = TupleDataPinProperties::UNPIN_AFTER_DONE) const;
	void InitializeScan(TupleDataParallelScanState &state, vector<column_t> column_ids,
	                    TupleDataPinProperties properties = TupleDataPinProperties::UNPIN_AFTER_DONE) const;

	//! Reads the next stored chunk into result; false (and an empty result) when none is left.
	bool Scan(TupleDataScanState &state, DataChunk &result);
	//! The same for one of several threads sharing gstate; lstate is the thread's own state,
	//! initialised for the same columns.
	bool Scan(TupleDataParallelScanState &gstate, TupleDataScanState &lstate, DataChunk &result);
	//! True when no rows are stored or the scan stands past the last chunk.
	bool ScanComplete(const TupleDataScanState &state) const;
	//! Hands out the next (segment, chunk) of the scan; false when none is left.
	bool NextScanIndex(TupleDataScanState &state, idx_t &segment_index, idx_t &chunk_index);
	//! Reads stored chunk chunk_index of segment segment_index into result.
	void ScanAtIndex(TupleDataPinState &pin_state, TupleDataChunkState &chunk_state, const vector<column_t> &column_ids,
	                 idx_t segment_index, idx_t chunk_index, DataChunk &result);

	//! Pins one stored chunk into the scan state and fills its row addresses (and, with
	//! init_heap, heap sizes and heap addresses); returns its row count.
	idx_t FetchChunk(TupleDataScanState &state, const idx_t segment_index, const idx_t chunk_index, bool init_heap);
	//! Copies the selected source rows of input (heap data included) to the rows reserved in
	//! chunk_state, repairing the copies' heap pointers.
	void CopyRows(TupleDataChunkState &chunk_state, TupleDataChunkState &input, const SelectionVector &append_sel,
	              const idx_t append_count) const;
	//! Fills heap_sizes and, for rows with heap data, heap_locations of the first count rows of
	//! the chunk state's row_locations.
	void FindHeapPointers(TupleDataChunkState &chunk_state, const idx_t count) const;

	//! Gathers columns (all, the given ones, or one) of the rows row_locations[scan_sel(i)] into
	//! position target_sel(i) of the result. Does not set the result's cardinality.
	void Gather(Vector &row_locations, const SelectionVector &scan_sel, const idx_t scan_count, DataChunk &result,
	            const SelectionVector &target_sel, vector<unique_ptr<Vector>> &cached_cast_vectors) const;
	void Gather(Vector &row_locations, const SelectionVector &scan_sel, const idx_t scan_count,
	            const vector<column_t> &column_ids, DataChunk &result, const SelectionVector &target_sel,
	            vector<unique_ptr<Vector>> &cached_cast_vectors) const;
	void Gather(Vector &row_locations, const SelectionVector &scan_sel, const idx_t scan_count,
	            const column_t column_id, Vector &result, const SelectionVector &target_sel,
	            optional_ptr<Vector> cached_cast_vector) const;

	//! "TupleDataCollection - [n Chunks, m Rows]" and every chunk's rows.
	std::string ToString();
	void Print();

private:
	//! One scatter and one gather record per column (one each for a sort-key layout).
	void InitializeFunctions();
	void AddSegment(unique_ptr<TupleDataSegment> segment);

private:
	shared_ptr<TupleDataLayout> layout_ptr;
	const TupleDataLayout &layout;
	shared_ptr<TupleDataAllocator> allocator;
	idx_t count;
	idx_t data_size;
	vector<unique_ptr<TupleDataSegment>> segments;
	vector<TupleDataScatterFunction> scatter_functions;
	vector<TupleDataGatherFunction> gather_functions;
	optional_idx partition_index;
};

} // namespace vellum
