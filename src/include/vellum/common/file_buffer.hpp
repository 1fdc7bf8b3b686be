#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

class Allocator;
class FileHandle;
class QueryContext;

//! The kinds of buffers; the kind decides a buffer's eviction queue. Stored in one byte.
enum class FileBufferType : uint8_t {
	//! A persistent block of a database file.
	BLOCK = 1,
	//! An in-memory buffer of block size or larger.
	MANAGED_BUFFER = 2,
	//! An in-memory buffer smaller than a block: no header, no rounding.
	TINY_BUFFER = 3,
	//! A cached range of an external file.
	EXTERNAL_FILE = 4
};

//! How new buffer memory is filled (a debugging aid). Stored in one byte.
enum class DebugInitialize : uint8_t { NO_INITIALIZE = 0, DEBUG_ZERO_INITIALIZE = 1, DEBUG_ONE_INITIALIZE = 2 };

//! One allocation that starts with a block header and continues with the payload: the unit
//! of memory that the buffer manager hands out and that database and temporary files read
//! and write in one piece. Owns its allocation; not synchronised.
class FileBuffer {
public:
	//! An empty buffer of that type; sized for requested_size payload bytes when that is not 0.
	FileBuffer(Allocator &allocator, FileBufferType type, idx_t requested_size, idx_t header_size);
	//! Takes over the allocation and allocator of source, re-typed, with the payload starting
	//! header_size bytes in; source is left owning nothing.
	FileBuffer(FileBuffer &source, FileBufferType type, idx_t header_size);
	FileBuffer(const FileBuffer &) = delete;
	FileBuffer &operator=(const FileBuffer &) = delete;
	virtual ~FileBuffer();

	struct MemoryRequirement {
		idx_t alloc_size;
		idx_t header_size;
	};
	//! Tiny buffers take exactly the requested size and no header; every other buffer takes
	//! requested_size + header_size rounded up to a multiple of 4096.
	MemoryRequirement CalculateMemory(idx_t requested_size, idx_t header_size) const;
	//! Re-sizes the allocation for requested_size payload bytes, keeping the contents up to the
	//! smaller size. Throws the allocator's out-of-memory error before anything changes.
	void ResizeInternal(idx_t requested_size, idx_t header_size);

	//! Reads the whole allocation (header included) at location.
	void Read(QueryContext context, FileHandle &handle, idx_t location);
	//! Writes the whole allocation (header included) at location.
	void Write(QueryContext context, FileHandle &handle, idx_t location);
	//! Zeroes header and payload.
	void Clear();
	void Initialize(DebugInitialize initialize);

	FileBufferType GetBufferType() const {
		return type;
	}
	//! The payload; null when the buffer has none.
	data_ptr_t Buffer() const {
		return payload;
	}
	idx_t Size() const {
		return payload_size;
	}
	//! The start of the allocation, where the header begins.
	data_ptr_t InternalBuffer() const {
		return allocation;
	}
	idx_t AllocSize() const {
		return allocation_size;
	}
	idx_t GetHeaderSize() const {
		return allocation_size - payload_size;
	}
	Allocator &GetAllocator() const {
		return allocator;
	}

protected:
	Allocator &allocator;
	data_ptr_t payload;
	idx_t payload_size;
	FileBufferType type;
	data_ptr_t allocation;
	idx_t allocation_size;

private:
	void ReallocBuffer(idx_t new_allocation_size);
};

} // namespace vellum
