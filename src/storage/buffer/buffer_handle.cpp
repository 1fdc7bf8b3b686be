#include "vellum/storage/buffer/buffer_handle.hpp"

#include "vellum/common/file_buffer.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"

#include <utility>

namespace vellum {

BufferHandle::BufferHandle() : handle(nullptr), node(nullptr) {
}

BufferHandle::BufferHandle(shared_ptr<BlockHandle> handle_p, optional_ptr<FileBuffer> node_p)
    : handle(std::move(handle_p)), node(node_p) {
}

BufferHandle::BufferHandle(BufferHandle &&other) noexcept : node(nullptr) {
	std::swap(node, other.node);
	std::swap(handle, other.handle);
}

BufferHandle &BufferHandle::operator=(BufferHandle &&other) noexcept {
	std::swap(node, other.node);
	std::swap(handle, other.handle);
	return *this;
}

BufferHandle::~BufferHandle() {
	Destroy();
}

bool BufferHandle::IsValid() const {
	return node.get() != nullptr;
}

data_ptr_t BufferHandle::Ptr() const {
	return node->Buffer();
}

FileBuffer &BufferHandle::GetFileBuffer() const {
	return *node;
}

void BufferHandle::Destroy() {
	if (!handle || !IsValid()) {
		return;
	}
	handle->GetBufferManager().Unpin(handle);
	// dropping the reference may destroy the block handle
	handle.reset();
	node = nullptr;
}

} // namespace vellum
