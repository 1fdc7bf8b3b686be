#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <cstdint>

namespace vellum {

class Allocator;
class AttachedDatabase;
class ClientContext;
class DatabaseInstance;

//! Optional extra state of a PrivateAllocatorData; the engine never fills it,
//! it is only released with its owner.
struct AllocatorAuxiliaryData {
	virtual ~AllocatorAuxiliaryData() = default;
};

//! State that an allocator's hooks receive on every call. Components that
//! install their own hooks (arena, buffer manager) derive from it.
struct PrivateAllocatorData {
	PrivateAllocatorData();
	virtual ~PrivateAllocatorData();

	//! Which family of hooks the data belongs to: 0 by default, 1 for arenas.
	uint32_t kind = 0;
	unique_ptr<AllocatorAuxiliaryData> auxiliary;
};

typedef data_ptr_t (*allocate_function_ptr_t)(PrivateAllocatorData *private_data, idx_t size);
typedef void (*free_function_ptr_t)(PrivateAllocatorData *private_data, data_ptr_t pointer, idx_t size);
typedef data_ptr_t (*reallocate_function_ptr_t)(PrivateAllocatorData *private_data, data_ptr_t pointer, idx_t old_size,
                                                idx_t size);

//! Owns one block obtained from an Allocator and frees it through that
//! allocator on Reset or destruction. Move-only.
class AllocatedData {
public:
	AllocatedData();
	//! Takes ownership of the block; a null pointer is an InternalException.
	AllocatedData(Allocator &allocator, data_ptr_t pointer, idx_t allocated_size);
	~AllocatedData();
	AllocatedData(const AllocatedData &other) = delete;
	AllocatedData &operator=(const AllocatedData &) = delete;
	//! The source keeps its allocator reference but no longer holds the block.
	AllocatedData(AllocatedData &&other) noexcept;
	//! Exchanges the blocks: the old one is freed with the source.
	AllocatedData &operator=(AllocatedData &&) noexcept;

	data_ptr_t get() { // NOLINT: mirrors the standard naming of owning handles
		return pointer;
	}
	const_data_ptr_t get() const { // NOLINT
		return pointer;
	}
	idx_t GetSize() const { return allocated_size; }
	bool IsSet() const { return pointer != nullptr; }
	//! Frees the block, if any; the handle becomes empty.
	void Reset();

private:
	optional_ptr<Allocator> allocator;
	data_ptr_t pointer;
	idx_t allocated_size;
};

//! The engine's replaceable source of raw memory: three hooks (allocate, free,
//! reallocate) and the private data they receive. Holds no lock; hooks are
//! called from any thread at once. The default hooks use jemalloc when the
//! binding is built, else the C library.
class Allocator {
	//! Requests of this many bytes or more are bugs, not memory pressure.
	static constexpr idx_t MAXIMUM_ALLOC_SIZE = 281474976710656ULL;

public:
	Allocator();
	Allocator(allocate_function_ptr_t allocate_function_p, free_function_ptr_t free_function_p,
	          reallocate_function_ptr_t reallocate_function_p, unique_ptr<PrivateAllocatorData> private_data);
	Allocator(const Allocator &) = delete;
	Allocator &operator=(const Allocator &) = delete;
	~Allocator();

	//! A new block of at least size bytes. Throws InternalException for sizes of
	//! 2^48 or more and OutOfMemoryException when the hook fails.
	data_ptr_t AllocateData(idx_t size);
	//! Releases a block; a null pointer does nothing.
	void FreeData(data_ptr_t pointer, idx_t size);
	//! Resizes a block, keeping min(old_size, size) bytes; a null pointer
	//! returns null. On failure the old block stays valid and owned by the caller.
	data_ptr_t ReallocateData(data_ptr_t pointer, idx_t old_size, idx_t size);

	PrivateAllocatorData *GetPrivateData() { return private_data.get(); }

	static data_ptr_t DefaultAllocate(PrivateAllocatorData *private_data, idx_t size);
	static void DefaultFree(PrivateAllocatorData *private_data, data_ptr_t pointer, idx_t size);
	static data_ptr_t DefaultReallocate(PrivateAllocatorData *private_data, data_ptr_t pointer, idx_t old_size,
	                                    idx_t size);

	//! The process-wide default allocator, created on first use.
	static Allocator &DefaultAllocator();
	//! The allocator of the context's database. Throws InternalException when the context
	//! has no database.
	static Allocator &Get(ClientContext &context);
	static Allocator &Get(DatabaseInstance &db);
	static Allocator &Get(AttachedDatabase &db);
	static shared_ptr<Allocator> &DefaultAllocatorReference();

	//! Whether the thread controls below have an effect.
	static bool SupportsFlush();
	//! Flushes the calling thread's caches when its peak reached the threshold
	//! (unless background threads purge for it), then trims the C heap.
	static void ThreadFlush(bool allocator_background_threads, idx_t threshold, idx_t thread_count);
	//! Tells the allocator that the calling thread goes idle.
	static void ThreadIdle();
	//! Flushes every arena and trims the C heap.
	static void FlushAll();
	static void SetBackgroundThreads(bool enable);
	//! Seconds a worker waits before it calls ThreadIdle.
	static optional_idx DecayDelay();
	//! Returns free memory at the top of the C heap to the system, keeping pad
	//! bytes; at most once per 100 ms across all threads. Returns whether this
	//! call trimmed.
	static bool MallocTrim(idx_t pad);

private:
	allocate_function_ptr_t allocate_function;
	free_function_ptr_t free_function;
	reallocate_function_ptr_t reallocate_function;
	unique_ptr<PrivateAllocatorData> private_data;
};

} // namespace vellum
