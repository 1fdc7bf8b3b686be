#include "vellum/storage/in_memory_block_manager.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/storage/block.hpp"
#include "vellum/storage/database_header.hpp"

namespace vellum {

namespace {

[[noreturn]] void ThrowNoIO(const char *operation) {
	throw InternalException("Cannot perform IO in in-memory database - %s!", operation);
}

} // namespace

InMemoryBlockManager::InMemoryBlockManager(BufferManager &buffer_manager, const optional_idx &block_alloc_size,
                                           const optional_idx &block_header_size)
    : BlockManager(buffer_manager, block_alloc_size, block_header_size) {
}

unique_ptr<Block> InMemoryBlockManager::ConvertBlock(block_id_t block_id, FileBuffer &source) {
	ThrowNoIO("ConvertBlock");
}

unique_ptr<Block> InMemoryBlockManager::CreateBlock(block_id_t block_id, FileBuffer *source) {
	ThrowNoIO("CreateBlock");
}

block_id_t InMemoryBlockManager::GetFreeBlockId() {
	ThrowNoIO("GetFreeBlockId");
}

block_id_t InMemoryBlockManager::PeekFreeBlockId() {
	ThrowNoIO("PeekFreeBlockId");
}

bool InMemoryBlockManager::IsRootBlock(MetaBlockPointer root) {
	ThrowNoIO("IsRootBlock");
}

void InMemoryBlockManager::MarkBlockAsFree(block_id_t block_id) {
	ThrowNoIO("MarkBlockAsFree");
}

void InMemoryBlockManager::MarkBlockAsUsed(block_id_t block_id) {
	ThrowNoIO("MarkBlockAsUsed");
}

void InMemoryBlockManager::MarkBlockAsModified(block_id_t block_id) {
	ThrowNoIO("MarkBlockAsModified");
}

void InMemoryBlockManager::IncreaseBlockReferenceCount(block_id_t block_id) {
	ThrowNoIO("IncreaseBlockReferenceCount");
}

idx_t InMemoryBlockManager::GetMetaBlock() {
	ThrowNoIO("GetMetaBlock");
}

void InMemoryBlockManager::Read(QueryContext context, Block &block) {
	ThrowNoIO("Read");
}

void InMemoryBlockManager::ReadBlocks(FileBuffer &buffer, block_id_t start_block, idx_t block_count) {
	ThrowNoIO("ReadBlocks");
}

void InMemoryBlockManager::Write(FileBuffer &block, block_id_t block_id) {
	ThrowNoIO("Write");
}

void InMemoryBlockManager::Write(QueryContext context, FileBuffer &block, block_id_t block_id) {
	ThrowNoIO("Write with client context");
}

void InMemoryBlockManager::WriteHeader(QueryContext context, DatabaseHeader header) {
	ThrowNoIO("WriteHeader");
}

idx_t InMemoryBlockManager::TotalBlocks() {
	ThrowNoIO("TotalBlocks");
}

idx_t InMemoryBlockManager::FreeBlocks() {
	ThrowNoIO("FreeBlocks");
}

void InMemoryBlockManager::FileSync() {
	ThrowNoIO("FileSync");
}

} // namespace vellum
