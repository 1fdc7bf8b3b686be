#pragma once

#include "vellum/storage/buffer_manager.hpp"

#include <atomic>
#include <string>

namespace vellum {

class DatabaseInstance;

//! The buffer manager of a database instance.
//!
//! In this form it hands out in-memory buffers under transient ids and pins and unpins them;
//! there is no buffer pool yet, so nothing is charged, limited or evicted, and no temporary
//! storage is written. Unpinning a buffer whose policy is UNPIN drops its data at once.
class StandardBufferManager : public BufferManager {
public:
	StandardBufferManager(DatabaseInstance &db, std::string temporary_directory);
	~StandardBufferManager() override;

	shared_ptr<BlockHandle> AllocateTemporaryMemory(MemoryTag tag, idx_t block_size, bool can_destroy = true) override;
	BufferHandle Allocate(MemoryTag tag, idx_t block_size, bool can_destroy = true) override;
	BufferHandle Pin(shared_ptr<BlockHandle> &handle) override;
	BufferHandle Pin(QueryContext context, shared_ptr<BlockHandle> &handle);
	void Unpin(shared_ptr<BlockHandle> &handle) override;

	idx_t GetUsedMemory() const override;
	idx_t GetMaxMemory() const override;
	idx_t GetBlockAllocSize() const override;
	idx_t GetBlockSize() const override;
	Allocator &GetBufferAllocator() override;

	//! A new loaded buffer of block_size payload bytes behind a header of block_header_size.
	shared_ptr<BlockHandle> RegisterMemory(MemoryTag tag, idx_t block_size, idx_t block_header_size,
	                                       bool can_destroy);

	DatabaseInstance &GetDatabase() {
		return db;
	}

protected:
	DatabaseInstance &db;
	std::string temporary_directory;
	std::atomic<block_id_t> next_temporary_id;
};

} // namespace vellum
