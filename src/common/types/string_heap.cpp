#include "vellum/common/types/string_heap.hpp"

#include "vellum/common/exception.hpp"

#include <cstring>

namespace vellum {

StringHeap::StringHeap(Allocator &allocator_p) : allocator(allocator_p, ArenaAllocator::ARENA_ALLOCATOR_INITIAL_CAPACITY) {
}

void StringHeap::Destroy() {
	allocator.Destroy();
}

void StringHeap::Move(StringHeap &other) {
	// the arena's Move hands its blocks to the argument, and frees the argument's own
	other.allocator.Move(allocator);
}

string_t StringHeap::EmptyString(idx_t len) {
	if (len > string_t::MAX_STRING_SIZE) {
		throw OutOfRangeException("Cannot create a string of size: '%d', the maximum supported string size is: '%d'", len,
		                          string_t::MAX_STRING_SIZE);
	}
	auto length = static_cast<uint32_t>(len);
	if (length <= string_t::INLINE_BYTES) {
		return string_t(length);
	}
	// the prefix is copied by Finalize once the caller has written the bytes
	string_t result(length);
	result.SetPointer(char_ptr_cast(allocator.Allocate(len)));
	return result;
}

string_t StringHeap::AddBlob(const char *data, idx_t len) {
	auto insert_string = EmptyString(len);
	auto insert_pos = insert_string.GetDataWriteable();
	if (len > 0) {
		memcpy(insert_pos, data, len);
	}
	insert_string.Finalize();
	return insert_string;
}

string_t StringHeap::AddBlob(const string_t &data) {
	return AddBlob(data.GetData(), data.GetSize());
}

string_t StringHeap::AddString(const char *data, idx_t len) {
	return AddBlob(data, len);
}

string_t StringHeap::AddString(const char *data) {
	return AddBlob(data, strlen(data));
}

string_t StringHeap::AddString(const std::string &data) {
	return AddBlob(data.data(), data.size());
}

string_t StringHeap::AddString(const string_t &data) {
	return AddBlob(data.GetData(), data.GetSize());
}

idx_t StringHeap::SizeInBytes() const {
	return allocator.SizeInBytes();
}

idx_t StringHeap::AllocationSize() const {
	return allocator.AllocationSize();
}

} // namespace vellum
