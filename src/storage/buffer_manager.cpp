#include "vellum/storage/buffer_manager.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/file_buffer.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/buffer/block_handle.hpp"

namespace vellum {

Allocator &BufferManager::GetBufferAllocator() {
	throw NotImplementedException("This type of BufferManager does not have an Allocator");
}

bool BufferManager::HasTemporaryDirectory() const {
	return false;
}

void BufferManager::WriteTemporaryBuffer(MemoryTag, block_id_t, FileBuffer &) {
	throw NotImplementedException("This type of BufferManager does not support 'WriteTemporaryBuffer");
}

unique_ptr<FileBuffer> BufferManager::ReadTemporaryBuffer(QueryContext, MemoryTag, BlockHandle &,
                                                          unique_ptr<FileBuffer>) {
	throw NotImplementedException("This type of BufferManager does not support 'ReadTemporaryBuffer");
}

void BufferManager::DeleteTemporaryFile(BlockHandle &) {
	// nothing is ever written to temporary storage by this type of buffer manager
}

BufferManager &BufferManager::GetBufferManager(ClientContext &context) {
	return DatabaseInstance::GetDatabase(context).GetBufferManager();
}

BufferManager &BufferManager::GetBufferManager(DatabaseInstance &db) {
	return db.GetBufferManager();
}

idx_t BufferManager::GetAllocSize(idx_t size) {
	constexpr idx_t SECTOR_SIZE = 4096;
	return (size + SECTOR_SIZE - 1) / SECTOR_SIZE * SECTOR_SIZE;
}

Allocator &BufferAllocator::Get(ClientContext &context) {
	return BufferManager::GetBufferManager(context).GetBufferAllocator();
}

Allocator &BufferAllocator::Get(DatabaseInstance &db) {
	return BufferManager::GetBufferManager(db).GetBufferAllocator();
}

} // namespace vellum
