#pragma once

#include "vellum/common/enums/memory_tag.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/storage_info.hpp"

namespace vellum {

class Allocator;
class BlockHandle;
class ClientContext;
class DatabaseInstance;
class FileBuffer;
class QueryContext;

//! The single gate through which the engine obtains memory that may leave main memory. It
//! hands out block handles and pins them into buffer handles. The abstract interface used
//! everywhere; StandardBufferManager is its implementation, one per database instance.
//! Every operation may be called from any thread.
class BufferManager {
public:
	BufferManager() = default;
	virtual ~BufferManager() = default;
	BufferManager(const BufferManager &) = delete;
	BufferManager &operator=(const BufferManager &) = delete;

	//! A new in-memory buffer of at least block_size bytes, loaded and not pinned. With
	//! can_destroy its data is dropped when it is evicted; otherwise it survives eviction in
	//! temporary storage.
	virtual shared_ptr<BlockHandle> AllocateTemporaryMemory(MemoryTag tag, idx_t block_size,
	                                                        bool can_destroy = true) = 0;
	//! AllocateTemporaryMemory, returned pinned.
	virtual BufferHandle Allocate(MemoryTag tag, idx_t block_size, bool can_destroy = true) = 0;
	//! Loads the block if it is not in memory (possibly at another address than before) and
	//! pins it. A block whose data was dropped gives an invalid handle.
	virtual BufferHandle Pin(shared_ptr<BlockHandle> &handle) = 0;
	//! Releases one pin.
	virtual void Unpin(shared_ptr<BlockHandle> &handle) = 0;

	virtual idx_t GetUsedMemory() const = 0;
	virtual idx_t GetMaxMemory() const = 0;
	//! The size of one block allocation, header included.
	virtual idx_t GetBlockAllocSize() const = 0;
	//! The usable size of one block: the allocation size minus the header size.
	virtual idx_t GetBlockSize() const = 0;

	//! An Allocator whose allocations count against the buffer pool.
	virtual Allocator &GetBufferAllocator();
	virtual bool HasTemporaryDirectory() const;
	//! Keeps the data of a block that leaves memory until it is read back.
	virtual void WriteTemporaryBuffer(MemoryTag tag, block_id_t block_id, FileBuffer &buffer);
	//! Reads back (and removes) the data written for the block.
	virtual unique_ptr<FileBuffer> ReadTemporaryBuffer(QueryContext context, MemoryTag tag, BlockHandle &block,
	                                                   unique_ptr<FileBuffer> reusable_buffer);
	//! Forgets the temporary copy of a block that is being destroyed. Must not throw.
	virtual void DeleteTemporaryFile(BlockHandle &block);

	//! The buffer manager of the context's database.
	static BufferManager &GetBufferManager(ClientContext &context);
	static BufferManager &GetBufferManager(DatabaseInstance &db);
	//! size rounded up to a multiple of 4096.
	static idx_t GetAllocSize(idx_t size);
};

//! The allocator of the buffer manager: memory taken from it counts against the buffer pool.
struct BufferAllocator {
	static Allocator &Get(ClientContext &context);
	static Allocator &Get(DatabaseInstance &db);
};

} // namespace vellum
