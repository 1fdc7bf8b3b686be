#pragma once

#include "vellum/common/allocator.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/column/column_data_scan_states.hpp"
#include "vellum/common/vector.hpp"

#include <mutex>

namespace vellum {

class BlockHandle;
class BufferManager;
class ClientContext;
class Vector;
struct ChunkMetaData;
struct SwizzleMetaData;
struct VectorMetaData;

//! One block of a column data allocator.
struct BlockMetaData {
	//! The block's handle; empty for in-memory blocks.
	shared_ptr<BlockHandle> handle;
	//! Bytes already handed out from the start of the block.
	uint32_t size;
	//! Bytes in the block.
	uint32_t capacity;

	//! The bytes still free: capacity - size.
	uint32_t Capacity() const {
		return capacity - size;
	}
};

//! Hands out the raw bytes in which column data collections keep their vectors: values,
//! validity and string bytes. Every allocation is answered with a (block id, offset) pair,
//! which readers turn back into an address through their own ChunkManagementState.
//!
//! Works over plain memory from an Allocator (IN_MEMORY_ALLOCATOR: the pair is the address
//! itself split in two halves), or over buffer-manager blocks that may be spilled and come
//! back at another address while nobody pins them (BUFFER_MANAGER_ALLOCATOR and HYBRID).
//! Only the last block receives new allocations. Shared by the collections and segments that
//! use it; the last holder destroys it.
//!
//! Threads: one appender at a time, unless `shared` is set, in which case allocation and the
//! block list reads of Pin run under `lock`. UnswizzlePointers always takes `lock`.
class ColumnDataAllocator {
public:
	explicit ColumnDataAllocator(Allocator &allocator);
	explicit ColumnDataAllocator(BufferManager &buffer_manager);
	//! The context's allocator for IN_MEMORY_ALLOCATOR, its buffer manager for the other
	//! kinds. Throws InternalException "Unrecognized column data allocator type" otherwise.
	ColumnDataAllocator(ClientContext &context, ColumnDataAllocatorType allocator_type);
	//! A fresh, empty allocator of the same kind over the same memory source.
	explicit ColumnDataAllocator(ColumnDataAllocator &allocator);
	~ColumnDataAllocator();
	ColumnDataAllocator &operator=(const ColumnDataAllocator &) = delete;

	//! The Allocator of IN_MEMORY_ALLOCATOR, otherwise the buffer manager's buffer allocator.
	Allocator &GetAllocator();
	//! Throws InternalException for IN_MEMORY_ALLOCATOR.
	BufferManager &GetBufferManager();
	ColumnDataAllocatorType GetType() const {
		return type;
	}
	//! Lets several threads allocate at once (the partitioned collections share allocators).
	void MakeShared() {
		shared = true;
	}
	bool IsShared() const {
		return shared;
	}
	idx_t BlockCount() const {
		return blocks.size();
	}
	//! The bytes handed out over all blocks.
	idx_t SizeInBytes() const;
	//! The capacities of all blocks ever added.
	idx_t AllocationSize() const {
		return allocated_size;
	}
	//! An eviction hint for the buffer-managed blocks allocated from now on.
	void SetPartitionIndex(idx_t index) {
		partition_index = index;
	}
	const vector<BlockMetaData> &GetBlocks() const {
		return blocks;
	}

	//! Reserves size bytes and returns where they are. With a chunk state, the block is pinned
	//! in it when it is buffer-managed.
	void AllocateData(idx_t size, uint32_t &block_id, uint32_t &offset, ChunkManagementState *chunk_state);
	//! The address of a pair. A buffer-managed block must be pinned in the state ("Attempting
	//! to dereference an optional pointer that is not set" otherwise).
	data_ptr_t GetDataPointer(ChunkManagementState &state, uint32_t block_id, uint32_t offset);
	//! Pins a buffer-managed block.
	BufferHandle Pin(uint32_t block_id);
	//! Makes the state pin exactly the chunk's blocks, keeping the pins it already holds.
	void InitializeChunkState(ChunkManagementState &state, ChunkMetaData &chunk);
	//! Rebases the string pointers of a run of rows whose heap piece is now at another address
	//! than when the pointers were written. With copied false the result points into the block
	//! itself, so the stored pointers were changed and the recorded base is updated.
	void UnswizzlePointers(ChunkManagementState &state, Vector &result, SwizzleMetaData &swizzle_data,
	                       const VectorMetaData &string_heap_meta, idx_t vector_offset, bool copied);
	//! The block's buffer is dropped at its next unpin instead of being spilled.
	void SetDestroyBufferUponUnpin(uint32_t block_id);
	//! Appends a copy of the other allocator's last block record, so that this allocator
	//! continues filling it. Throws InternalException when the other has no block.
	void Initialize(ColumnDataAllocator &other);

private:
	void AllocateEmptyBlock(idx_t size);
	BufferHandle AllocateBlock(idx_t size);
	void AllocateMemory(idx_t size, uint32_t &block_id, uint32_t &offset, ChunkManagementState *chunk_state);
	void AllocateBuffer(idx_t size, uint32_t &block_id, uint32_t &offset, ChunkManagementState *chunk_state);
	static void AssignPointer(uint32_t &block_id, uint32_t &offset, data_ptr_t pointer);

	ColumnDataAllocatorType type;
	//! The memory source: allocator for IN_MEMORY_ALLOCATOR, buffer_manager otherwise.
	Allocator *allocator;
	BufferManager *buffer_manager;
	vector<BlockMetaData> blocks;
	//! The memory of the in-memory blocks, one entry per block this allocator allocated.
	vector<AllocatedData> allocated_data;
	//! In memory: the last block record was copied from another allocator by Initialize and
	//! has no memory here.
	bool last_block_borrowed = false;
	bool shared;
	std::mutex lock;
	idx_t allocated_size;
	optional_idx partition_index;
};

} // namespace vellum
