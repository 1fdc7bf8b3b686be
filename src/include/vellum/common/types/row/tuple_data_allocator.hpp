#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/row/tuple_data_segment.hpp"
#include "vellum/common/types/row/tuple_data_states.hpp"
#include "vellum/common/vector.hpp"

#include <utility>

namespace vellum {

class Allocator;
class BufferManager;
class TupleDataLayout;

//! Owner of the row blocks and heap blocks of a tuple data collection. It cuts appends into
//! chunk parts and places their rows and heap data, pins blocks on behalf of pin states, hands
//! out row and heap addresses, and repairs the heap pointers inside rows when a heap block
//! comes back from eviction at another address.
//!
//! Shared by its collection and by every segment it served. Build runs on the one thread that
//! appends; InitializeChunkState may run concurrently for the same or different chunks, each
//! caller with its own pin state and chunk state (heap pointer repair is serialised by the
//! chunk's mutex). Blocks are only ever appended and keep their id for the allocator's life.
class TupleDataAllocator {
public:
	TupleDataAllocator(BufferManager &buffer_manager, shared_ptr<TupleDataLayout> layout_ptr);
	//! An empty allocator with the other's buffer manager and layout.
	explicit TupleDataAllocator(TupleDataAllocator &allocator);
	//! Marks every block destroy-upon-unpin before releasing it, so its memory is freed rather
	//! than spilled.
	~TupleDataAllocator();
	TupleDataAllocator(const TupleDataAllocator &) = delete;
	TupleDataAllocator &operator=(const TupleDataAllocator &) = delete;

	BufferManager &GetBufferManager();
	//! The buffer manager's allocator, which counts against the memory limit.
	Allocator &GetAllocator();
	shared_ptr<TupleDataLayout> GetLayoutPtr() const;
	const TupleDataLayout &GetLayout() const;
	idx_t RowBlockCount() const;
	idx_t HeapBlockCount() const;
	//! Blocks created from now on get an eviction queue index for this partition.
	//! InternalException for an unset index.
	void SetPartitionIndex(idx_t index);

	//! Reserves rows (and heap space) for append_count rows appended to the segment, and fills
	//! row_locations (and, for layouts with heap data, heap_locations) of the chunk state at
	//! positions append_offset onward. Requires: append_count ≥ 1 and, for layouts with heap
	//! data, the rows' heap sizes in the chunk state's heap_sizes at the same positions.
	void Build(TupleDataSegment &segment, TupleDataPinState &pin_state, TupleDataChunkState &chunk_state,
	           const idx_t append_offset, const idx_t append_count);
	//! Pins the blocks of stored chunk chunk_index and fills row_locations (and, when init_heap,
	//! heap_sizes and heap_locations), first repairing heap pointers of heap blocks that moved.
	void InitializeChunkState(TupleDataSegment &segment, TupleDataPinState &pin_state, TupleDataChunkState &chunk_state,
	                          idx_t chunk_index, bool init_heap);

	//! Shifts the heap pointers stored in rows offset to offset + count - 1 by the distance
	//! between each row's old heap location (old_heap_ptrs through old_heap_sel) and its new one
	//! (new_heap_ptrs, any vector form). base_col_offset is added to every row address.
	static void RecomputeHeapPointers(Vector &old_heap_ptrs, const SelectionVector &old_heap_sel,
	                                  const data_ptr_t row_locations[], Vector &new_heap_ptrs, const idx_t offset,
	                                  const idx_t count, const TupleDataLayout &layout, const idx_t base_col_offset);
	//! Sets heap_locations[r] to the start of row r's heap data for the count rows r in sel, and
	//! narrows sel and count to the rows left unresolved (whose heap values are all NULL or
	//! inline).
	static void FindHeapPointers(TupleDataChunkState &chunk_state, SelectionVector &sel, idx_t &count,
	                             const TupleDataLayout &layout, const idx_t base_col_offset);

	//! Lets go of the pin state's handles of blocks that the chunk does not use, under the pin
	//! state's properties; heap handles only when release_heap.
	void ReleaseOrStoreHandles(TupleDataPinState &pin_state, TupleDataSegment &segment, TupleDataChunk &chunk,
	                           bool release_heap);
	//! Lets go of every handle of the pin state.
	void ReleaseOrStoreHandles(TupleDataPinState &pin_state, TupleDataSegment &segment);

	//! Blocks with ids in [begin, end) are freed once nobody pins them.
	void DestroyRowBlocks(idx_t row_block_begin, idx_t row_block_end);
	void DestroyHeapBlocks(idx_t heap_block_begin, idx_t heap_block_end);
	//! Every block is freed once nobody pins it.
	void SetDestroyBufferUponUnpin();

	//! The pin state's handle of the part's row (heap) block, pinning the block when the pin
	//! state does not hold it yet.
	BufferHandle &PinRowBlock(TupleDataPinState &pin_state, const TupleDataChunkPart &part);
	BufferHandle &PinHeapBlock(TupleDataPinState &pin_state, const TupleDataChunkPart &part);
	//! The address of the part's first row.
	data_ptr_t GetRowPointer(TupleDataPinState &pin_state, const TupleDataChunkPart &part);
	//! The address of the part's heap block.
	data_ptr_t GetBaseHeapPointer(TupleDataPinState &pin_state, const TupleDataChunkPart &part);

private:
	TupleDataChunkPart BuildChunkPart(TupleDataPinState &pin_state, TupleDataChunkState &chunk_state,
	                                  const idx_t append_offset, const idx_t append_count, TupleDataChunk &chunk);
	bool BuildFastPath(TupleDataSegment &segment, TupleDataPinState &pin_state, TupleDataChunkState &chunk_state,
	                   const idx_t append_offset, const idx_t append_count);
	//! Zeroes the states of aggregates with destructors in the part's new rows.
	void InitializeDestructorStates(TupleDataPinState &pin_state, const TupleDataChunkPart &part);
	void InitializeChunkStateInternal(TupleDataPinState &pin_state, TupleDataChunkState &chunk_state, idx_t offset,
	                                  bool recompute, bool init_heap_pointers, bool init_heap_sizes,
	                                  vector<reference<TupleDataChunkPart>> &parts);
	void ReleaseOrStoreHandlesInternal(TupleDataSegment &segment, vector<BufferHandle> &pinned_handles,
	                                   buffer_handle_map_t &handles, const ContinuousIdSet &block_ids,
	                                   vector<TupleDataBlock> &blocks, TupleDataPinProperties properties);
	//! A new block for this allocator, with the partition's eviction queue index when set.
	TupleDataBlock CreateBlock(idx_t capacity);

private:
	BufferManager &buffer_manager;
	shared_ptr<TupleDataLayout> layout_ptr;
	const TupleDataLayout &layout;
	optional_idx partition_index;
	vector<TupleDataBlock> row_blocks;
	vector<TupleDataBlock> heap_blocks;

	//! Scratch of one Build: the parts it created and their (chunk index, part index).
	vector<reference<TupleDataChunkPart>> chunk_parts;
	vector<std::pair<idx_t, idx_t>> chunk_part_indices;
};

} // namespace vellum
