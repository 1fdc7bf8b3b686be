#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class Allocator;
class BufferManager;
class ClientContext;
class ColumnDataAllocator;
class ColumnDataCollectionSegment;
class DataChunk;
class Deserializer;
class Serializer;
class StringHeap;
class Vector;
struct ColumnDataMetaData;
struct UnifiedVectorFormat;

//! Appends source rows offset .. offset + copy_count - 1 (positions of the source format's
//! selection) to the vector chain that the meta data names.
typedef void (*column_data_copy_function_t)(ColumnDataMetaData &meta_data, const UnifiedVectorFormat &source_data,
                                            Vector &source, idx_t offset, idx_t copy_count);

//! The copy routine of one column or nested child, with those of its children: one for LIST
//! and ARRAY, one per field for STRUCT.
struct ColumnDataCopyFunction {
	column_data_copy_function_t function;
	vector<ColumnDataCopyFunction> child_functions;
};

//! An append-only, chunked, columnar buffer of rows of fixed column types: the container of
//! every materialized query result and of most operator intermediates. Rows go in as data
//! chunks and come out in chunks of at most 2048 rows, in append order.
//!
//! The rows live in segments (one per collection built by appends, more after Combine), each
//! a list of chunks whose vectors are stored in the blocks of a ColumnDataAllocator shared by
//! the collection and its segments.
//!
//! No lock of its own: appends, Combine, Reset and SetPartitionIndex need exclusive use; any
//! number of scans, each with its own state, may run at once while nobody changes it.
class ColumnDataCollection {
public:
	//! No types; plain memory from the allocator.
	explicit ColumnDataCollection(Allocator &allocator);
	ColumnDataCollection(Allocator &allocator, vector<LogicalType> types);
	ColumnDataCollection(BufferManager &buffer_manager, vector<LogicalType> types);
	ColumnDataCollection(ClientContext &context, vector<LogicalType> types,
	                     ColumnDataAllocatorType type = ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR);
	ColumnDataCollection(shared_ptr<ColumnDataAllocator> allocator, vector<LogicalType> types);
	//! Continues in the parent's allocator (and its last block); the parent is finished.
	explicit ColumnDataCollection(ColumnDataCollection &parent);
	~ColumnDataCollection();
	ColumnDataCollection(const ColumnDataCollection &) = delete;
	ColumnDataCollection &operator=(const ColumnDataCollection &) = delete;

public:
	const vector<LogicalType> &Types() const {
		return types;
	}
	idx_t Count() const {
		return count;
	}
	idx_t ColumnCount() const {
		return types.size();
	}
	idx_t ChunkCount() const;
	idx_t SizeInBytes() const;
	idx_t AllocationSize() const;
	//! Records the partition index, also as an eviction hint of the allocator. Throws
	//! InternalException for the invalid index.
	void SetPartitionIndex(idx_t index);
	optional_idx GetPartitionIndex() const {
		return partition_index;
	}
	//! The memory allocator of the collection's ColumnDataAllocator.
	Allocator &GetAllocator() const;
	ColumnDataAllocatorType GetAllocatorType() const;
	const vector<unique_ptr<ColumnDataCollectionSegment>> &GetSegments() const {
		return segments;
	}
	//! The segments' string heaps, in segment order.
	vector<shared_ptr<StringHeap>> GetHeapReferences();

	//! The copy routine tree of one column type. Throws InternalException for types that
	//! cannot be held ("Unsupported type %s for ColumnDataCollection::GetCopyFunction").
	static ColumnDataCopyFunction GetCopyFunction(const LogicalType &type);

	//! Prepares an append state: drops its pins, creates the first segment and chunk when
	//! needed and pins the last chunk.
	void InitializeAppend(ColumnDataAppendState &state);
	//! Copies the chunk's rows behind the last row. LIST, STRUCT and ARRAY columns of the chunk
	//! are flattened in place.
	void Append(ColumnDataAppendState &state, DataChunk &new_chunk);
	//! Append through a temporary append state.
	void Append(DataChunk &new_chunk);

	//! Initializes chunk with all column types, capacity 2048, on the collection's allocator.
	void InitializeScanChunk(DataChunk &chunk) const;
	//! The same with the types of the state's column ids, in their order.
	void InitializeScanChunk(ColumnDataScanState &state, DataChunk &chunk) const;
	void InitializeScan(ColumnDataScanState &state,
	                    ColumnDataScanProperties properties = ColumnDataScanProperties::ALLOW_ZERO_COPY) const;
	void InitializeScan(ColumnDataScanState &state, vector<column_t> column_ids,
	                    ColumnDataScanProperties properties = ColumnDataScanProperties::ALLOW_ZERO_COPY) const;
	void InitializeScan(ColumnDataParallelScanState &state,
	                    ColumnDataScanProperties properties = ColumnDataScanProperties::ALLOW_ZERO_COPY) const;
	void InitializeScan(ColumnDataParallelScanState &state, vector<column_t> column_ids,
	                    ColumnDataScanProperties properties = ColumnDataScanProperties::ALLOW_ZERO_COPY) const;
	//! The next chunk into result; false (with an empty result) when the scan is exhausted.
	bool Scan(ColumnDataScanState &state, DataChunk &result) const;
	//! The next unclaimed chunk of a parallel scan, read with the thread's local state.
	bool Scan(ColumnDataParallelScanState &state, ColumnDataLocalScanState &lstate, DataChunk &result) const;
	//! Reads one given chunk with the thread's local state.
	void ScanAtIndex(ColumnDataParallelScanState &state, ColumnDataLocalScanState &lstate, DataChunk &result,
	                 idx_t chunk_index, idx_t segment_index, idx_t row_index) const;
	//! Moves the scan one chunk forward without reading; false after the last chunk.
	bool NextScanIndex(ColumnDataScanState &state, idx_t &chunk_index, idx_t &segment_index,
	                   idx_t &row_index) const;
	//! Moves the scan to the chunk before the one returned last; false before the first.
	bool PrevScanIndex(ColumnDataScanState &state, idx_t &chunk_index, idx_t &segment_index,
	                   idx_t &row_index) const;
	//! Makes result hold the chunk that contains row_index (at position row_index -
	//! state.current_row_index); false for a row at or beyond the row count.
	bool Seek(idx_t row_index, ColumnDataScanState &state, DataChunk &result) const;
	//! Reads the chunk with the collection-wide number into memory that result owns. Throws
	//! InternalException "Failed to find chunk in ColumnDataCollection" when there is none.
	void FetchChunk(idx_t chunk_index, DataChunk &result) const;

	//! Moves all rows of other behind this collection's rows without copying them; other is
	//! reset. Throws InternalException for a non-empty other of different types.
	void Combine(ColumnDataCollection &other);
	//! Removes all rows and gives the collection a new, empty allocator of the same kind.
	void Reset();

	std::string ToString() const;
	void Print() const;
	//! A checking hook that checks nothing.
	void Verify() {
	}

	//! Writes "types" (100) and the values column by column (101).
	void Serialize(Serializer &serializer) const;
	//! Reads a collection written by Serialize, in memory, in chunks of 2048 rows.
	static unique_ptr<ColumnDataCollection> Deserialize(Deserializer &deserializer);

private:
	//! Takes over the types and builds one copy function per type.
	void Initialize(vector<LogicalType> types);
	//! Appends a new, empty segment over the collection's allocator.
	void CreateSegment();

	shared_ptr<ColumnDataAllocator> allocator;
	vector<LogicalType> types;
	idx_t count;
	vector<unique_ptr<ColumnDataCollectionSegment>> segments;
	vector<ColumnDataCopyFunction> copy_functions;
	//! Set on a collection from which another one was created with the parent constructor.
	bool finished_append;
	optional_idx partition_index;
};

} // namespace vellum
