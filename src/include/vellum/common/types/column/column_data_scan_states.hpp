#pragma once

#include "vellum/common/constants.hpp"
#include "vellum/common/enum_util.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"

#include <mutex>
#include <unordered_map>

namespace vellum {

//! Where a column data collection keeps its bytes. Stored in one byte.
enum class ColumnDataAllocatorType : uint8_t {
	//! Vector data and string bytes in buffer-manager blocks that may spill; string pointers
	//! are restored when a spilled block comes back elsewhere.
	BUFFER_MANAGER_ALLOCATOR = 0,
	//! Plain memory that never moves; string bytes in each segment's string heap.
	IN_MEMORY_ALLOCATOR = 1,
	//! Vector data in buffer-manager blocks, string bytes in each segment's string heap.
	HYBRID = 2
};

//! Whether a read may leave scanned vectors pointing into the collection's memory. Stored in
//! one byte.
enum class ColumnDataScanProperties : uint8_t {
	//! The value of a new state; reads behave as with ALLOW_ZERO_COPY.
	INVALID = 0,
	//! A vector stored in one piece is read without copying: it points into the block, which
	//! stays valid while the reading state keeps the block pinned.
	ALLOW_ZERO_COPY = 1,
	//! Every vector is copied into the result's own memory, strings included.
	DISALLOW_ZERO_COPY = 2
};

template <>
const char *EnumUtil::ToChars<ColumnDataAllocatorType>(ColumnDataAllocatorType value);
template <>
ColumnDataAllocatorType EnumUtil::FromString<ColumnDataAllocatorType>(const char *value);
template <>
const char *EnumUtil::ToChars<ColumnDataScanProperties>(ColumnDataScanProperties value);
template <>
ColumnDataScanProperties EnumUtil::FromString<ColumnDataScanProperties>(const char *value);

//! The blocks one reader or appender of a column data collection keeps pinned, by block id.
//! Removing an entry, clearing the map or destroying the state unpins the block. Owned and
//! used by one thread.
struct ChunkManagementState {
	std::unordered_map<idx_t, BufferHandle> handles;
	ColumnDataScanProperties properties = ColumnDataScanProperties::INVALID;
};

//! What a producer keeps while appending to one collection.
struct ColumnDataAppendState {
	//! The pins of the chunk being filled.
	ChunkManagementState chunk_state;
	//! One unified view per column, refilled by every append.
	vector<UnifiedVectorFormat> input_formats;
};

//! The position of a serial scan of a collection. Refers to the collection without owning
//! it; used by one thread at a time. Holds the pins of the chunk it read last.
struct ColumnDataScanState {
	ChunkManagementState current_chunk_state;
	//! The segment of the scan position.
	idx_t segment_index = 0;
	//! One past the chunk last returned within that segment.
	idx_t chunk_index = 0;
	//! The row number of the first row of the chunk last returned.
	idx_t current_row_index = 0;
	//! One past the row number of its last row.
	idx_t next_row_index = 0;
	ColumnDataScanProperties properties = ColumnDataScanProperties::INVALID;
	//! The columns to read, in output order.
	vector<column_t> column_ids;
};

//! The shared position of a parallel scan: threads claim chunks one at a time under `lock`.
struct ColumnDataParallelScanState {
	ColumnDataScanState scan_state;
	std::mutex lock;
};

//! One thread's part of a parallel scan: the pins of the chunk it read last.
struct ColumnDataLocalScanState {
	ChunkManagementState current_chunk_state;
	//! The segment whose blocks this thread has pinned; INVALID_INDEX when new.
	idx_t current_segment_index = DConstants::INVALID_INDEX;
	//! The row number of the first row of the chunk this thread read last.
	idx_t current_row_index = 0;
};

} // namespace vellum
