#include "vellum/storage/standard_buffer_manager.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_buffer.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/storage/buffer/block_handle.hpp"

#include <mutex>

namespace vellum {

StandardBufferManager::StandardBufferManager(DatabaseInstance &db_p, std::string temporary_directory_p)
    : db(db_p), temporary_directory(std::move(temporary_directory_p)), next_temporary_id(FIRST_TRANSIENT_BLOCK_ID) {
}

StandardBufferManager::~StandardBufferManager() = default;

shared_ptr<BlockHandle> StandardBufferManager::RegisterMemory(MemoryTag tag, idx_t block_size,
                                                              idx_t block_header_size, bool can_destroy) {
	auto alloc_size = GetAllocSize(block_size + block_header_size);
	auto buffer =
	    make_uniq<FileBuffer>(GetBufferAllocator(), FileBufferType::MANAGED_BUFFER, block_size, block_header_size);
	auto block_id = ++next_temporary_id;
	return make_shared_ptr<BlockHandle>(*this, block_id, tag, std::move(buffer),
	                                    can_destroy ? DestroyBufferUpon::EVICTION : DestroyBufferUpon::BLOCK,
	                                    alloc_size);
}

shared_ptr<BlockHandle> StandardBufferManager::AllocateTemporaryMemory(MemoryTag tag, idx_t block_size,
                                                                       bool can_destroy) {
	return RegisterMemory(tag, block_size, DEFAULT_BLOCK_HEADER_SIZE, can_destroy);
}

BufferHandle StandardBufferManager::Allocate(MemoryTag tag, idx_t block_size, bool can_destroy) {
	auto block = AllocateTemporaryMemory(tag, block_size, can_destroy);
	return Pin(block);
}

BufferHandle StandardBufferManager::Pin(shared_ptr<BlockHandle> &handle) {
	return Pin(QueryContext(), handle);
}

BufferHandle StandardBufferManager::Pin(QueryContext context, shared_ptr<BlockHandle> &handle) {
	std::unique_lock<std::mutex> guard(handle->GetLock());
	return handle->Load(context);
}

void StandardBufferManager::Unpin(shared_ptr<BlockHandle> &handle) {
	std::unique_lock<std::mutex> guard(handle->GetLock());
	if (!handle->GetBuffer(guard) || handle->GetBufferType() == FileBufferType::TINY_BUFFER) {
		return;
	}
	if (handle->DecrementReaders() > 0) {
		return;
	}
	if (handle->GetDestroyBufferUpon() == DestroyBufferUpon::UNPIN) {
		handle->Unload(guard);
	}
	// Without a buffer pool there is no eviction queue: an unpinned block stays in memory.
}

idx_t StandardBufferManager::GetUsedMemory() const {
	return 0;
}

idx_t StandardBufferManager::GetMaxMemory() const {
	return ~idx_t(0);
}

idx_t StandardBufferManager::GetBlockAllocSize() const {
	return DEFAULT_BLOCK_ALLOC_SIZE;
}

idx_t StandardBufferManager::GetBlockSize() const {
	return DEFAULT_BLOCK_ALLOC_SIZE - DEFAULT_BLOCK_HEADER_SIZE;
}

Allocator &StandardBufferManager::GetBufferAllocator() {
	// Until the buffer pool accounts memory, buffers come from the process-wide allocator.
	return Allocator::DefaultAllocator();
}

} // namespace vellum
