#pragma once

#include "vellum/storage/block_manager.hpp"

namespace vellum {

//! The block manager of an in-memory database and of the buffer manager's own in-memory
//! buffers: it fixes the block sizes and owns the id space, but has no file, so every
//! operation that would need one raises InternalException "Cannot perform IO in in-memory
//! database - <operation>!".
class InMemoryBlockManager : public BlockManager {
public:
	InMemoryBlockManager(BufferManager &buffer_manager, const optional_idx &block_alloc_size,
	                     const optional_idx &block_header_size);

	unique_ptr<Block> ConvertBlock(block_id_t block_id, FileBuffer &source) override;
	unique_ptr<Block> CreateBlock(block_id_t block_id, FileBuffer *source) override;
	block_id_t GetFreeBlockId() override;
	block_id_t PeekFreeBlockId() override;
	bool IsRootBlock(MetaBlockPointer root) override;
	void MarkBlockAsFree(block_id_t block_id) override;
	void MarkBlockAsUsed(block_id_t block_id) override;
	void MarkBlockAsModified(block_id_t block_id) override;
	void IncreaseBlockReferenceCount(block_id_t block_id) override;
	idx_t GetMetaBlock() override;
	void Read(QueryContext context, Block &block) override;
	void ReadBlocks(FileBuffer &buffer, block_id_t start_block, idx_t block_count) override;
	void Write(FileBuffer &block, block_id_t block_id) override;
	void Write(QueryContext context, FileBuffer &block, block_id_t block_id) override;
	void WriteHeader(QueryContext context, DatabaseHeader header) override;
	idx_t TotalBlocks() override;
	idx_t FreeBlocks() override;
	bool InMemory() override {
		return true;
	}
	void FileSync() override;
};

} // namespace vellum
