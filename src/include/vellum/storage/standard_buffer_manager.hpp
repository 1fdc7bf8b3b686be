#pragma once

#include "vellum/common/allocator.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace vellum {

class BufferPool;
class DatabaseInstance;
class InMemoryBlockManager;
class TemporaryDirectoryHandle;
struct TempBufferPoolReservation;

//! The buffer manager of a database instance: every allocation is charged to the buffer pool
//! first (evicting unpinned blocks when the limit would be passed), buffers that cannot be
//! re-read from a database file are written to the temporary directory when evicted and read
//! back at their next pin, and an Allocator counts memory taken outside buffers.
//!
//! Every operation may be called from any thread. Pin, unpin, re-allocation and batch loading
//! lock the one block handle they work on and release it before evicting, so a thread never
//! holds two block locks. `temporary_directory_mutex` may be taken while a block is locked,
//! never the other way round.
class StandardBufferManager : public BufferManager {
public:
	StandardBufferManager(DatabaseInstance &db, std::string temporary_directory);
	~StandardBufferManager() override;

	shared_ptr<BlockHandle> AllocateTemporaryMemory(MemoryTag tag, idx_t block_size, bool can_destroy = true) override;
	shared_ptr<BlockHandle> AllocateMemory(MemoryTag tag, BlockManager *block_manager,
	                                       bool can_destroy = true) override;
	BufferHandle Allocate(MemoryTag tag, idx_t block_size, bool can_destroy = true) override;
	BufferHandle Allocate(MemoryTag tag, BlockManager *block_manager, bool can_destroy = true) override;
	void ReAllocate(shared_ptr<BlockHandle> &handle, idx_t block_size) override;
	BufferHandle Pin(shared_ptr<BlockHandle> &handle) override;
	//! Pin, with the query on whose behalf the block is read.
	BufferHandle Pin(QueryContext context, shared_ptr<BlockHandle> &handle);
	void Prefetch(vector<shared_ptr<BlockHandle>> &handles) override;
	void Unpin(shared_ptr<BlockHandle> &handle) override;

	idx_t GetUsedMemory() const override;
	idx_t GetMaxMemory() const override;
	idx_t GetUsedSwap() const override;
	optional_idx GetMaxSwap() const override;
	idx_t GetBlockAllocSize() const override;
	idx_t GetBlockSize() const override;
	idx_t GetQueryMaxMemory() const override;

	shared_ptr<BlockHandle> RegisterTransientMemory(const idx_t size, BlockManager &block_manager) override;
	shared_ptr<BlockHandle> RegisterSmallMemory(MemoryTag tag, const idx_t size) override;
	using BufferManager::RegisterSmallMemory;
	Allocator &GetBufferAllocator() override;
	void ReserveMemory(idx_t size) override;
	void FreeReservedMemory(idx_t size) override;
	vector<MemoryInformation> GetMemoryUsageInfo() const override;
	void SetMemoryLimit(idx_t limit = (idx_t)-1) override;
	void SetSwapLimit(optional_idx limit = optional_idx()) override;
	vector<TemporaryFileInformation> GetTemporaryFiles() override;
	const std::string &GetTemporaryDirectory() const override;
	void SetTemporaryDirectory(const std::string &new_dir) override;
	bool HasTemporaryDirectory() const override;
	bool HasFilesInTemporaryDirectory() const override;
	unique_ptr<FileBuffer> ConstructManagedBuffer(idx_t size, idx_t block_header_size,
	                                              unique_ptr<FileBuffer> &&source,
	                                              FileBufferType type = FileBufferType::MANAGED_BUFFER) override;
	BufferPool &GetBufferPool() const override;
	DatabaseInstance &GetDatabase() override;
	TemporaryMemoryManager &GetTemporaryMemoryManager() override;
	void PurgeQueue(const BlockHandle &handle) override;
	bool AddToEvictionQueue(shared_ptr<BlockHandle> &handle) override;
	void WriteTemporaryBuffer(MemoryTag tag, block_id_t block_id, FileBuffer &buffer) override;
	unique_ptr<FileBuffer> ReadTemporaryBuffer(QueryContext context, MemoryTag tag, BlockHandle &block,
	                                           unique_ptr<FileBuffer> reusable_buffer) override;
	void DeleteTemporaryFile(BlockHandle &block) override;

	//! A new loaded, unpinned buffer of block_size payload bytes behind a header of
	//! block_header_size, charged before it is allocated.
	shared_ptr<BlockHandle> RegisterMemory(MemoryTag tag, idx_t block_size, idx_t block_header_size,
	                                       bool can_destroy);
	//! InvalidInputException without a temporary directory; creates the directory handle on
	//! first use.
	void RequireTemporaryDirectory();
	//! The single-block spill file of a block.
	std::string GetTemporaryPath(block_id_t id);
	//! The advice appended to out-of-memory errors when nothing can be spilled.
	std::string InMemoryWarning();
	//! The block manager that owns the id space of in-memory buffers.
	BlockManager &GetTemporaryBlockManager();

protected:
	//! Charges memory_delta bytes to the tag, evicting as needed; OutOfMemoryException (the
	//! format filled with its arguments, then " (used/limit used)" and the in-memory warning)
	//! when room cannot be found.
	TempBufferPoolReservation EvictBlocksOrThrow(MemoryTag tag, idx_t memory_delta, unique_ptr<FileBuffer> *buffer,
	                                             const std::string &format, const std::string &argument1,
	                                             const std::string &argument2 = std::string());
	//! Reads the run of consecutive persistent blocks first..last with one read.
	void BatchRead(vector<shared_ptr<BlockHandle>> &handles, const std::map<block_id_t, idx_t> &load_map,
	               block_id_t first_block, block_id_t last_block);

	static data_ptr_t BufferAllocatorAllocate(PrivateAllocatorData *private_data, idx_t size);
	static void BufferAllocatorFree(PrivateAllocatorData *private_data, data_ptr_t pointer, idx_t size);
	static data_ptr_t BufferAllocatorRealloc(PrivateAllocatorData *private_data, data_ptr_t pointer, idx_t old_size,
	                                         idx_t size);

protected:
	DatabaseInstance &db;
	BufferPool &buffer_pool;
	std::string temporary_directory;
	mutable std::mutex temporary_directory_mutex;
	std::atomic<idx_t> used_swap;
	unique_ptr<TemporaryDirectoryHandle> temporary_directory_handle;
	optional_idx pending_swap_limit;
	std::atomic<block_id_t> next_temporary_id;
	Allocator buffer_allocator;
	unique_ptr<InMemoryBlockManager> temporary_block_manager;
	std::array<std::atomic<idx_t>, MEMORY_TAG_COUNT> evicted_bytes_per_tag;
};

} // namespace vellum
