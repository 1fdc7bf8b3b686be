#include "vellum/storage/buffer/buffer_handle.hpp"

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

void BufferHandle::Destroy() {
	// Unpinning through the buffer manager is added with the block handles; until then a
	// handle only drops its reference to the block.
	handle.reset();
	node = nullptr;
}

} // namespace vellum
