#pragma once

#include "vellum/common/enums/memory_tag.hpp"
#include "vellum/common/file_buffer.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/storage_info.hpp"

#include <string>

namespace vellum {

class AttachedDatabase;
class Allocator;
class BlockHandle;
class BlockManager;
class BufferPool;
class ClientContext;
class DatabaseInstance;
class QueryContext;
class TemporaryMemoryManager;

//! One row of the memory report: the bytes of a tag in memory and in temporary storage.
struct MemoryInformation {
	MemoryTag tag;
	idx_t size;
	idx_t evicted_data;
};

//! One file of the temporary directory.
struct TemporaryFileInformation {
	std::string path;
	idx_t size_in_bytes;
};

//! The single gate through which the engine obtains memory that may leave main memory. It
//! hands out block handles and pins them into buffer handles; before memory is taken it has the
//! buffer pool make room, and raises OutOfMemoryException when room cannot be found. The
//! abstract interface used everywhere; StandardBufferManager is its implementation, one per
//! database instance. Every operation may be called from any thread.
class BufferManager {
public:
	BufferManager() = default;
	virtual ~BufferManager() = default;
	BufferManager(const BufferManager &) = delete;
	BufferManager &operator=(const BufferManager &) = delete;

	//! A new in-memory buffer of block_size payload bytes, loaded and not pinned. With
	//! can_destroy its data is dropped when it is evicted; otherwise it survives eviction in
	//! temporary storage.
	virtual shared_ptr<BlockHandle> AllocateTemporaryMemory(MemoryTag tag, idx_t block_size,
	                                                        bool can_destroy = true) = 0;
	//! A new in-memory buffer of the block manager's block size.
	virtual shared_ptr<BlockHandle> AllocateMemory(MemoryTag tag, BlockManager *block_manager,
	                                               bool can_destroy = true) = 0;
	//! AllocateTemporaryMemory, returned pinned.
	virtual BufferHandle Allocate(MemoryTag tag, idx_t block_size, bool can_destroy = true) = 0;
	//! AllocateMemory, returned pinned.
	virtual BufferHandle Allocate(MemoryTag tag, BlockManager *block_manager, bool can_destroy = true) = 0;
	//! Resizes an in-memory buffer to block_size payload bytes, keeping its contents.
	virtual void ReAllocate(shared_ptr<BlockHandle> &handle, idx_t block_size) = 0;
	//! Loads the block if it is not in memory (possibly at another address than before) and
	//! pins it. A block whose data was dropped gives an invalid handle.
	virtual BufferHandle Pin(shared_ptr<BlockHandle> &handle) = 0;
	//! Loads many persistent blocks, reading runs of consecutive ones with one read each.
	virtual void Prefetch(vector<shared_ptr<BlockHandle>> &handles) = 0;
	//! Releases one pin.
	virtual void Unpin(shared_ptr<BlockHandle> &handle) = 0;

	virtual idx_t GetUsedMemory() const = 0;
	virtual idx_t GetMaxMemory() const = 0;
	virtual idx_t GetUsedSwap() const = 0;
	virtual optional_idx GetMaxSwap() const = 0;
	//! The size of one block allocation, header included.
	virtual idx_t GetBlockAllocSize() const = 0;
	//! The usable size of one block: the allocation size minus the header size.
	virtual idx_t GetBlockSize() const = 0;
	virtual idx_t GetQueryMaxMemory() const = 0;

	//! A buffer for a column segment of an in-memory table: small ones take exactly their size.
	virtual shared_ptr<BlockHandle> RegisterTransientMemory(const idx_t size, BlockManager &block_manager);
	//! A buffer smaller than a block: no header, no rounding, never evicted.
	virtual shared_ptr<BlockHandle> RegisterSmallMemory(const idx_t size);
	virtual shared_ptr<BlockHandle> RegisterSmallMemory(MemoryTag tag, const idx_t size);
	//! An Allocator whose allocations count against the buffer pool.
	virtual Allocator &GetBufferAllocator();
	//! Charges memory taken outside buffers to the EXTENSION tag.
	virtual void ReserveMemory(idx_t size);
	virtual void FreeReservedMemory(idx_t size);
	//! The bytes of every tag, in tag order.
	virtual vector<MemoryInformation> GetMemoryUsageInfo() const = 0;
	virtual void SetMemoryLimit(idx_t limit = (idx_t)-1);
	virtual void SetSwapLimit(optional_idx limit = optional_idx());
	virtual vector<TemporaryFileInformation> GetTemporaryFiles();
	virtual const std::string &GetTemporaryDirectory() const;
	virtual void SetTemporaryDirectory(const std::string &new_dir);
	virtual bool HasTemporaryDirectory() const;
	virtual bool HasFilesInTemporaryDirectory() const;
	//! A new buffer of `size` payload bytes of the given kind, taking over source's memory when
	//! given.
	virtual unique_ptr<FileBuffer> ConstructManagedBuffer(idx_t size, idx_t block_header_size,
	                                                      unique_ptr<FileBuffer> &&source,
	                                                      FileBufferType type = FileBufferType::MANAGED_BUFFER);
	virtual BufferPool &GetBufferPool() const;
	virtual DatabaseInstance &GetDatabase() = 0;
	virtual TemporaryMemoryManager &GetTemporaryMemoryManager();
	virtual void PurgeQueue(const BlockHandle &handle) = 0;
	//! Queues an unpinned block for eviction; true when PurgeQueue is due.
	virtual bool AddToEvictionQueue(shared_ptr<BlockHandle> &handle);
	//! Keeps the data of a block that leaves memory until it is read back.
	virtual void WriteTemporaryBuffer(MemoryTag tag, block_id_t block_id, FileBuffer &buffer);
	//! Reads back (and removes) the data written for the block.
	virtual unique_ptr<FileBuffer> ReadTemporaryBuffer(QueryContext context, MemoryTag tag, BlockHandle &block,
	                                                   unique_ptr<FileBuffer> reusable_buffer);
	//! Forgets the temporary copy of a block that is being destroyed.
	virtual void DeleteTemporaryFile(BlockHandle &block);

	//! The buffer manager of the context's (or the database's) instance.
	static BufferManager &GetBufferManager(ClientContext &context);
	static BufferManager &GetBufferManager(DatabaseInstance &db);
	static BufferManager &GetBufferManager(AttachedDatabase &db);
	//! size rounded up to a multiple of 4096.
	static idx_t GetAllocSize(idx_t size);
};

//! The allocator of the buffer manager: memory taken from it counts against the buffer pool.
struct BufferAllocator {
	static Allocator &Get(ClientContext &context);
	static Allocator &Get(DatabaseInstance &db);
	static Allocator &Get(AttachedDatabase &db);
};

} // namespace vellum
