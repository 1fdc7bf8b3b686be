#include "vellum/common/file_buffer.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/file_handle.hpp"
#include "vellum/common/query_context.hpp"

#include <cstring>

namespace vellum {

namespace {

//! Allocations other than tiny buffers cover whole pages, so that reads and writes of a
//! buffer cover whole pages too.
constexpr idx_t FILE_BUFFER_ALIGNMENT = 4096;

} // namespace

FileBuffer::FileBuffer(Allocator &allocator_p, FileBufferType type_p, idx_t requested_size, idx_t header_size)
    : allocator(allocator_p), payload(nullptr), payload_size(0), type(type_p), allocation(nullptr),
      allocation_size(0) {
	if (requested_size > 0) {
		ResizeInternal(requested_size, header_size);
	}
}

FileBuffer::FileBuffer(FileBuffer &source, FileBufferType type_p, idx_t header_size)
    : allocator(source.allocator), payload(nullptr), payload_size(0), type(type_p), allocation(source.allocation),
      allocation_size(source.allocation_size) {
	if (allocation && allocation_size >= header_size) {
		payload = allocation + header_size;
		payload_size = allocation_size - header_size;
	}
	source.payload = nullptr;
	source.payload_size = 0;
	source.allocation = nullptr;
	source.allocation_size = 0;
}

FileBuffer::~FileBuffer() {
	if (allocation) {
		allocator.FreeData(allocation, allocation_size);
	}
}

FileBuffer::MemoryRequirement FileBuffer::CalculateMemory(idx_t requested_size, idx_t header_size) const {
	if (type == FileBufferType::TINY_BUFFER) {
		return MemoryRequirement {requested_size, 0};
	}
	auto total = requested_size + header_size;
	auto rounded = (total + FILE_BUFFER_ALIGNMENT - 1) / FILE_BUFFER_ALIGNMENT * FILE_BUFFER_ALIGNMENT;
	return MemoryRequirement {rounded, header_size};
}

void FileBuffer::ReallocBuffer(idx_t new_allocation_size) {
	data_ptr_t new_allocation;
	if (allocation) {
		new_allocation = allocator.ReallocateData(allocation, allocation_size, new_allocation_size);
	} else {
		new_allocation = allocator.AllocateData(new_allocation_size);
	}
	allocation = new_allocation;
	allocation_size = new_allocation_size;
	payload = nullptr;
	payload_size = 0;
}

void FileBuffer::ResizeInternal(idx_t requested_size, idx_t header_size) {
	auto requirement = CalculateMemory(requested_size, header_size);
	ReallocBuffer(requirement.alloc_size);
	if (requested_size == 0) {
		return;
	}
	payload = allocation + requirement.header_size;
	payload_size = allocation_size - requirement.header_size;
}

void FileBuffer::Read(QueryContext context, FileHandle &handle, idx_t location) {
	handle.Read(context, allocation, allocation_size, location);
}

void FileBuffer::Write(QueryContext context, FileHandle &handle, idx_t location) {
	handle.Write(context, allocation, allocation_size, location);
}

void FileBuffer::Clear() {
	if (allocation) {
		memset(allocation, 0, allocation_size);
	}
}

void FileBuffer::Initialize(DebugInitialize initialize) {
	if (!allocation || initialize == DebugInitialize::NO_INITIALIZE) {
		return;
	}
	memset(allocation, initialize == DebugInitialize::DEBUG_ZERO_INITIALIZE ? 0x00 : 0xFF, allocation_size);
}

} // namespace vellum
