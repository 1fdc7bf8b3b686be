#include "vellum/storage/block_manager.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/storage/block.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"

#include <cstring>

namespace vellum {

BlockManager::BlockManager(BufferManager &buffer_manager_p, const optional_idx &block_alloc_size_p,
                           const optional_idx &block_header_size_p)
    : buffer_manager(buffer_manager_p), block_alloc_size(block_alloc_size_p),
      block_header_size(block_header_size_p) {
	metadata_manager = make_uniq<MetadataManager>(*this, buffer_manager);
}

BlockManager::~BlockManager() = default;

void BlockManager::Write(QueryContext context, FileBuffer &block, block_id_t block_id) {
	Write(block, block_id);
}

idx_t BlockManager::GetBlockHeaderSize() const {
	return block_header_size.IsValid() ? block_header_size.GetIndex() : DEFAULT_BLOCK_HEADER_SIZE;
}

void BlockManager::SetBlockAllocSize(const optional_idx &block_alloc_size_p) {
	if (block_alloc_size.IsValid()) {
		throw InternalException("the block allocation size must be set once");
	}
	block_alloc_size = block_alloc_size_p;
}

MetadataManager &BlockManager::GetMetadataManager() {
	if (!metadata_manager) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return *metadata_manager;
}

shared_ptr<BlockHandle> BlockManager::RegisterBlock(block_id_t block_id) {
	std::lock_guard<std::mutex> guard(blocks_lock);
	auto entry = blocks.find(block_id);
	if (entry != blocks.end()) {
		auto existing = entry->second.lock();
		if (existing) {
			return existing;
		}
	}
	auto result = make_shared_ptr<BlockHandle>(*this, block_id, MemoryTag::BASE_TABLE);
	blocks[block_id] = weak_ptr<BlockHandle>(result);
	return result;
}

void BlockManager::UnregisterBlock(block_id_t block_id) {
	std::lock_guard<std::mutex> guard(blocks_lock);
	blocks.erase(block_id);
}

void BlockManager::UnregisterBlock(BlockHandle &block) {
	auto id = block.BlockId();
	if (block.IsTransient()) {
		buffer_manager.DeleteTemporaryFile(block);
		return;
	}
	std::lock_guard<std::mutex> guard(blocks_lock);
	auto entry = blocks.find(id);
	// a newer handle of the same id may have replaced the expired entry meanwhile
	if (entry != blocks.end() && entry->second.expired()) {
		blocks.erase(entry);
	}
}

shared_ptr<BlockHandle> BlockManager::ConvertToPersistent(QueryContext context, block_id_t block_id,
                                                          shared_ptr<BlockHandle> old_block, BufferHandle old_handle,
                                                          ConvertToPersistentMode mode) {
	// registered before any block lock is taken: the registry and a block lock are never held
	// together
	auto new_block = RegisterBlock(block_id);
	if (mode == ConvertToPersistentMode::COPYING) {
		auto copy = buffer_manager.Allocate(old_block->GetMemoryTag(), this, false);
		memcpy(copy.Ptr(), old_handle.Ptr(), GetBlockSize());
		old_block = copy.GetBlockHandle();
		old_handle = std::move(copy);
	}
	{
		std::unique_lock<std::mutex> lock(old_block->GetLock());
		if (old_block->Readers() > 1) {
			throw InternalException("BlockManager::ConvertToPersistent in destructive mode - cannot be called for "
			                        "block %d as old_block has multiple readers active",
			                        block_id);
		}
		auto block = ConvertBlock(block_id, *old_block->GetBuffer(lock));
		Write(context, *block, block_id);
		old_block->ConvertToPersistent(lock, *new_block, std::move(block));
	}
	old_handle.Destroy();
	old_block.reset();
	if (buffer_manager.AddToEvictionQueue(new_block)) {
		buffer_manager.PurgeQueue(*new_block);
	}
	return new_block;
}

shared_ptr<BlockHandle> BlockManager::ConvertToPersistent(QueryContext context, block_id_t block_id,
                                                          shared_ptr<BlockHandle> old_block,
                                                          ConvertToPersistentMode mode) {
	auto handle = buffer_manager.Pin(old_block);
	return ConvertToPersistent(context, block_id, std::move(old_block), std::move(handle), mode);
}

unique_ptr<Block> AllocateBlock(BlockManager &block_manager, unique_ptr<FileBuffer> reusable_buffer,
                                block_id_t block_id) {
	if (reusable_buffer && reusable_buffer->GetHeaderSize() == block_manager.GetBlockHeaderSize()) {
		if (reusable_buffer->GetBufferType() == FileBufferType::BLOCK) {
			auto &block = static_cast<Block &>(*reusable_buffer);
			block.id = block_id;
			return unique_ptr_cast<Block, FileBuffer>(std::move(reusable_buffer));
		}
		return block_manager.CreateBlock(block_id, reusable_buffer.get());
	}
	return block_manager.CreateBlock(block_id, nullptr);
}

} // namespace vellum
