#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/column/column_data_allocator.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/common/types/validity_mask.hpp"
#include "vellum/common/vector.hpp"

#include <unordered_set>

namespace vellum {

class DataChunk;
class StringHeap;
class Vector;
struct ColumnDataCopyFunction;

//! A position in a segment's vector records; all bits set means none.
struct VectorDataIndex {
	VectorDataIndex() : index(DConstants::INVALID_INDEX) {
	}
	explicit VectorDataIndex(idx_t index_p) : index(index_p) {
	}

	bool IsValid() const {
		return index != DConstants::INVALID_INDEX;
	}

	idx_t index;
};

//! A position in a segment's child index list; all bits set means none.
struct VectorChildIndex {
	VectorChildIndex() : index(DConstants::INVALID_INDEX) {
	}
	explicit VectorChildIndex(idx_t index_p) : index(index_p) {
	}

	bool IsValid() const {
		return index != DConstants::INVALID_INDEX;
	}

	idx_t index;
};

//! One run of string rows of a piece whose long strings went into one heap piece of a
//! buffer-managed collection: what is needed to move their pointers when the heap piece comes
//! back at another address.
struct SwizzleMetaData {
	SwizzleMetaData(VectorDataIndex child_index_p, data_ptr_t ptr_p, uint16_t offset_p, uint16_t count_p)
	    : child_index(child_index_p), ptr(ptr_p), offset(offset_p), count(count_p) {
	}

	//! The heap piece that holds the run's string bytes.
	VectorDataIndex child_index;
	//! Where that heap piece lay when the run's pointers were last written or rebased.
	data_ptr_t ptr;
	//! The first row of the run within the piece.
	uint16_t offset;
	//! The rows in the run.
	uint16_t count;
};

//! One stored piece of a vector (or a string heap piece): where its bytes start, the rows it
//! holds and its links.
struct VectorMetaData {
	uint32_t block_id = 0;
	uint32_t offset = 0;
	//! Entries held by this piece; 0 for a string heap piece.
	uint16_t count = 0;
	//! Only on VARCHAR pieces of a buffer-managed collection.
	vector<SwizzleMetaData> swizzle_data;
	//! LIST and ARRAY: the entry naming the child's first piece; STRUCT: the first of one
	//! entry per field; VARCHAR of a buffer-managed collection: the first heap piece.
	VectorChildIndex child_index;
	//! The next piece of the same vector (or heap chain).
	VectorDataIndex next_data;
};

//! One chunk of at most 2048 rows: one vector chain per column.
struct ChunkMetaData {
	vector<VectorDataIndex> vector_data;
	//! Every block holding bytes of the chunk; empty for in-memory allocators.
	std::unordered_set<uint32_t> block_ids;
	uint16_t count = 0;
};

class ColumnDataCollectionSegment;

//! The context of one copy call on the append road: which copy function runs, into which
//! segment, chunk and vector chain.
struct ColumnDataMetaData {
	ColumnDataMetaData(const ColumnDataCopyFunction &copy_function_p, ColumnDataCollectionSegment &segment_p,
	                   ColumnDataAppendState &append_state_p, ChunkMetaData &chunk_meta_p, VectorDataIndex vector_index_p)
	    : copy_function(copy_function_p), segment(segment_p), append_state(append_state_p), chunk_meta(chunk_meta_p),
	      vector_index(vector_index_p) {
	}
	//! The context of a child copy: the same segment, append state and chunk.
	ColumnDataMetaData(const ColumnDataCopyFunction &copy_function_p, ColumnDataMetaData &parent,
	                   VectorDataIndex vector_index_p)
	    : copy_function(copy_function_p), segment(parent.segment), append_state(parent.append_state),
	      chunk_meta(parent.chunk_meta), vector_index(vector_index_p) {
	}

	const ColumnDataCopyFunction &copy_function;
	ColumnDataCollectionSegment &segment;
	ColumnDataAppendState &append_state;
	ChunkMetaData &chunk_meta;
	//! The first piece of the chain the copy appends to.
	VectorDataIndex vector_index;
	//! The child elements already stored for a list chain; set and advanced by the list copy.
	idx_t list_child_count = DConstants::INVALID_INDEX;

	VectorMetaData &GetVectorMetaData();
};

//! The storage unit of a column data collection: chunks of at most 2048 rows whose vectors
//! are described by records naming allocator blocks, the list that links nested vectors to
//! their children, and the string heap used when strings are not kept in blocks.
//!
//! Appended to by one thread at a time; read by any number of threads at once, each with its
//! own ChunkManagementState. Records only grow, except that reads of a buffer-managed segment
//! rebase stored string pointers (under the allocator's lock).
class ColumnDataCollectionSegment {
public:
	ColumnDataCollectionSegment(shared_ptr<ColumnDataAllocator> allocator, vector<LogicalType> types);
	~ColumnDataCollectionSegment();

	//! Every block id in the records refers to this allocator.
	shared_ptr<ColumnDataAllocator> allocator;
	vector<LogicalType> types;
	//! Rows in all chunks.
	idx_t count;
	vector<ChunkMetaData> chunk_data;
	//! The records of all vector pieces of all chunks, child and heap pieces included.
	vector<VectorMetaData> vector_data;
	//! Nested vectors point into this list.
	vector<VectorDataIndex> child_indices;
	//! String bytes of in-memory and hybrid collections.
	shared_ptr<StringHeap> heap;

public:
	//! Bytes of values per piece for a value width: width * 2048.
	static idx_t GetDataSize(idx_t type_size);
	//! The validity bitmap of a piece, behind its values.
	static validity_t *GetValidityPointerForWriting(data_ptr_t base_ptr, idx_t type_size);
	//! The bitmap, or null when rows 0 .. count - 1 are all valid.
	static validity_t *GetValidityPointer(data_ptr_t base_ptr, idx_t type_size, idx_t count);

	idx_t ChunkCount() const {
		return chunk_data.size();
	}
	//! The bytes in use of the allocator's blocks and of the heap.
	idx_t SizeInBytes() const;
	//! The bytes reserved by the allocator and the heap.
	idx_t AllocationSize() const;

	//! Appends a new empty chunk with one fresh vector per column.
	void AllocateNewChunk();
	//! Allocates a vector of the type (with its fields for STRUCT) and links it after prev_index.
	VectorDataIndex AllocateVector(const LogicalType &type, ChunkMetaData &chunk_meta,
	                               ChunkManagementState *chunk_state = nullptr,
	                               VectorDataIndex prev_index = VectorDataIndex());
	VectorDataIndex AllocateVector(const LogicalType &type, ChunkMetaData &chunk_meta,
	                               ColumnDataAppendState &append_state, VectorDataIndex prev_index = VectorDataIndex());
	//! Allocates the block space of one vector piece and adds its record.
	VectorDataIndex AllocateVectorInternal(const LogicalType &type, ChunkMetaData &chunk_meta,
	                                       ChunkManagementState *chunk_state);
	//! Allocates one string heap piece of size bytes (rounded up to 8) and links it after
	//! prev_index. Only for buffer-managed collections.
	VectorDataIndex AllocateStringHeap(idx_t size, ChunkMetaData &chunk_meta, ColumnDataAppendState &append_state,
	                                   VectorDataIndex prev_index = VectorDataIndex());

	VectorChildIndex AddChildIndex(VectorDataIndex index);
	//! Appends child_count invalid entries; returns the position of the first.
	VectorChildIndex ReserveChildren(idx_t child_count);
	VectorDataIndex GetChildIndex(VectorChildIndex index, idx_t child_entry = 0);
	void SetChildIndex(VectorChildIndex base_index, idx_t child_number, VectorDataIndex index);
	//! The record at index, bounds-checked.
	VectorMetaData &GetVectorData(VectorDataIndex index);

	//! Makes the state pin exactly the blocks of the chunk.
	void InitializeChunkState(idx_t chunk_index, ChunkManagementState &state);
	//! Reads the listed columns of one chunk into the result's vectors, in list order.
	void ReadChunk(idx_t chunk_index, ChunkManagementState &state, DataChunk &chunk,
	               const vector<column_t> &column_ids);
	//! Reads one vector with its children; returns its entries. Leaves the result untouched
	//! for an empty piece.
	idx_t ReadVector(ChunkManagementState &state, VectorDataIndex vector_index, Vector &result);
	//! Reads one chunk into memory the result owns, independent of the collection afterwards.
	void FetchChunk(idx_t chunk_index, DataChunk &result);
	void FetchChunk(idx_t chunk_index, DataChunk &result, const vector<column_t> &column_ids);

	//! A checking hook that checks nothing.
	void Verify() {
	}

private:
	idx_t ReadVectorInternal(ChunkManagementState &state, VectorDataIndex vector_index, Vector &result);
};

} // namespace vellum
