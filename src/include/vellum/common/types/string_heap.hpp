#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/types/string_type.hpp"
#include "vellum/storage/arena_allocator.hpp"

#include <string>

namespace vellum {

class Allocator;

//! Arena storage for the bytes of strings too long to live inside their string_t. Strings
//! are never freed one by one: the heap releases all of them at once when it is destroyed,
//! emptied with Destroy or handed over with Move. Used by one thread at a time.
class StringHeap {
public:
	explicit StringHeap(Allocator &allocator);

	//! Frees every block; strings taken from the heap are invalid afterwards.
	void Destroy();
	//! Takes over the blocks of other (freeing this heap's own); other is left empty.
	void Move(StringHeap &other);

	//! A writable string of the given length; the caller writes its bytes through
	//! GetDataWriteable and then calls string_t::Finalize.
	//! Throws OutOfRangeException for lengths of 2^32 bytes or more.
	string_t EmptyString(idx_t len);
	//! Copies the bytes into the heap (short strings stay inline) without an encoding check.
	string_t AddBlob(const char *data, idx_t len);
	string_t AddBlob(const string_t &data);
	string_t AddString(const char *data, idx_t len);
	string_t AddString(const char *data);
	string_t AddString(const std::string &data);
	string_t AddString(const string_t &data);

	//! Bytes handed out.
	idx_t SizeInBytes() const;
	//! Bytes the arena has allocated.
	idx_t AllocationSize() const;
	ArenaAllocator &GetAllocator() {
		return allocator;
	}

private:
	ArenaAllocator allocator;
};

} // namespace vellum
