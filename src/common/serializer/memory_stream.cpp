#include "vellum/common/serializer/memory_stream.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/query_context.hpp"

#include <cstring>

namespace vellum {

MemoryStream::MemoryStream(Allocator &allocator_p, idx_t capacity_p)
    : allocator(&allocator_p), position(0), capacity(capacity_p), data(nullptr) {
	if (capacity > 0) {
		data = allocator->AllocateData(capacity);
	}
}

MemoryStream::MemoryStream(idx_t capacity_p) : MemoryStream(Allocator::DefaultAllocator(), capacity_p) {}

MemoryStream::MemoryStream(data_ptr_t buffer, idx_t capacity_p)
    : allocator(nullptr), position(0), capacity(capacity_p), data(buffer) {}

MemoryStream::MemoryStream(MemoryStream &&other) noexcept
    : allocator(other.allocator), position(other.position), capacity(other.capacity), data(other.data) {
	other.allocator = nullptr;
	other.position = 0;
	other.capacity = 0;
	other.data = nullptr;
}

MemoryStream &MemoryStream::operator=(MemoryStream &&other) noexcept {
	if (this == &other) {
		return *this;
	}
	FreeBuffer();
	allocator = other.allocator;
	position = other.position;
	capacity = other.capacity;
	data = other.data;
	other.allocator = nullptr;
	other.position = 0;
	other.capacity = 0;
	other.data = nullptr;
	return *this;
}

MemoryStream::~MemoryStream() {
	FreeBuffer();
}

void MemoryStream::FreeBuffer() {
	if (allocator && data) {
		allocator->FreeData(data, capacity);
	}
	data = nullptr;
}

void MemoryStream::Grow(idx_t required_capacity) {
	// Doubling keeps the copying amortised linear. A stream that owns an
	// empty buffer starts from one byte; doubling stops short of overflowing.
	idx_t new_capacity = capacity > 0 ? capacity : 1;
	while (new_capacity < required_capacity) {
		if (new_capacity > (~idx_t(0)) / 2) {
			new_capacity = required_capacity;
			break;
		}
		new_capacity *= 2;
	}
	if (data) {
		data = allocator->ReallocateData(data, capacity, new_capacity);
	} else {
		data = allocator->AllocateData(new_capacity);
	}
	capacity = new_capacity;
}

void MemoryStream::WriteData(const_data_ptr_t source, idx_t write_size) {
	// Written so that neither sum can overflow: the position may lie beyond
	// the capacity after SetPosition.
	const bool fits = position <= capacity && write_size <= capacity - position;
	if (!fits) {
		if (!allocator) {
			throw SerializationException("Failed to serialize: not enough space in buffer to fulfill write request");
		}
		if (write_size > (~idx_t(0)) - position) {
			throw SerializationException("Failed to serialize: not enough space in buffer to fulfill write request");
		}
		Grow(position + write_size);
	}
	if (write_size > 0) {
		memcpy(data + position, source, write_size);
	}
	position += write_size;
}

void MemoryStream::ReadData(QueryContext context, data_ptr_t target, idx_t read_size) {
	const bool available = position <= capacity && read_size <= capacity - position;
	if (!available) {
		throw SerializationException("Failed to deserialize: not enough data in buffer to fulfill read request");
	}
	if (read_size > 0) {
		memcpy(target, data + position, read_size);
	}
	position += read_size;
}

} // namespace vellum
