#include "vellum/common/allocator.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <malloc.h>

#ifdef VELLUM_USE_JEMALLOC
#include "jemalloc_extension.hpp"
#endif

namespace vellum {

namespace {

//! The time of the last C heap trim, in milliseconds since the epoch.
std::atomic<int64_t> LAST_TRIM_TIMESTAMP_MS{0};
//! Trimming walks the C heap; once per interval across all threads is enough.
constexpr int64_t TRIM_INTERVAL_MS = 100;

} // namespace

PrivateAllocatorData::PrivateAllocatorData() {}

PrivateAllocatorData::~PrivateAllocatorData() {}

//===--------------------------------------------------------------------===//
// AllocatedData
//===--------------------------------------------------------------------===//
AllocatedData::AllocatedData() : allocator(nullptr), pointer(nullptr), allocated_size(0) {}

AllocatedData::AllocatedData(Allocator &allocator, data_ptr_t pointer, idx_t allocated_size)
    : allocator(&allocator), pointer(pointer), allocated_size(allocated_size) {
	if (!pointer) {
		throw InternalException("AllocatedData object constructed with nullptr");
	}
}

AllocatedData::~AllocatedData() {
	Reset();
}

AllocatedData::AllocatedData(AllocatedData &&other) noexcept
    : allocator(other.allocator), pointer(nullptr), allocated_size(0) {
	std::swap(pointer, other.pointer);
	std::swap(allocated_size, other.allocated_size);
}

AllocatedData &AllocatedData::operator=(AllocatedData &&other) noexcept {
	std::swap(allocator, other.allocator);
	std::swap(pointer, other.pointer);
	std::swap(allocated_size, other.allocated_size);
	return *this;
}

void AllocatedData::Reset() {
	if (!pointer) {
		return;
	}
	allocator->FreeData(pointer, allocated_size);
	allocated_size = 0;
	pointer = nullptr;
}

//===--------------------------------------------------------------------===//
// Allocator
//===--------------------------------------------------------------------===//
Allocator::Allocator()
    : Allocator(Allocator::DefaultAllocate, Allocator::DefaultFree, Allocator::DefaultReallocate, nullptr) {}

Allocator::Allocator(allocate_function_ptr_t allocate_function_p, free_function_ptr_t free_function_p,
                     reallocate_function_ptr_t reallocate_function_p, unique_ptr<PrivateAllocatorData> private_data_p)
    : allocate_function(allocate_function_p), free_function(free_function_p),
      reallocate_function(reallocate_function_p), private_data(std::move(private_data_p)) {
	D_ASSERT(allocate_function);
	D_ASSERT(free_function);
	D_ASSERT(reallocate_function);
}

Allocator::~Allocator() {}

data_ptr_t Allocator::AllocateData(idx_t size) {
	if (size >= MAXIMUM_ALLOC_SIZE) {
		throw InternalException("Requested allocation size of %llu is out of range - maximum allocation size is %llu",
		                        size, MAXIMUM_ALLOC_SIZE);
	}
	auto result = allocate_function(private_data.get(), size);
	if (!result) {
		throw OutOfMemoryException("Failed to allocate block of %llu bytes (bad allocation)", size);
	}
	return result;
}

void Allocator::FreeData(data_ptr_t pointer, idx_t size) {
	if (!pointer) {
		return;
	}
	free_function(private_data.get(), pointer, size);
}

data_ptr_t Allocator::ReallocateData(data_ptr_t pointer, idx_t old_size, idx_t size) {
	if (!pointer) {
		return nullptr;
	}
	if (size >= MAXIMUM_ALLOC_SIZE) {
		throw InternalException(
		    "Requested re-allocation size of %llu is out of range - maximum allocation size is %llu", size,
		    MAXIMUM_ALLOC_SIZE);
	}
	auto new_pointer = reallocate_function(private_data.get(), pointer, old_size, size);
	if (!new_pointer) {
		throw OutOfMemoryException("Failed to re-allocate block of %llu bytes (bad allocation)", size);
	}
	return new_pointer;
}

data_ptr_t Allocator::DefaultAllocate(PrivateAllocatorData *private_data, idx_t size) {
#ifdef VELLUM_USE_JEMALLOC
	return JemallocExtension::Allocate(private_data, size);
#else
	return static_cast<data_ptr_t>(malloc(size));
#endif
}

void Allocator::DefaultFree(PrivateAllocatorData *private_data, data_ptr_t pointer, idx_t size) {
#ifdef VELLUM_USE_JEMALLOC
	JemallocExtension::Free(private_data, pointer, size);
#else
	free(pointer);
#endif
}

data_ptr_t Allocator::DefaultReallocate(PrivateAllocatorData *private_data, data_ptr_t pointer, idx_t old_size,
                                        idx_t size) {
#ifdef VELLUM_USE_JEMALLOC
	return JemallocExtension::Reallocate(private_data, pointer, old_size, size);
#else
	return static_cast<data_ptr_t>(realloc(pointer, size));
#endif
}

shared_ptr<Allocator> &Allocator::DefaultAllocatorReference() {
	static shared_ptr<Allocator> DEFAULT_ALLOCATOR = make_shared_ptr<Allocator>();
	return DEFAULT_ALLOCATOR;
}

Allocator &Allocator::DefaultAllocator() {
	return *DefaultAllocatorReference();
}

Allocator &Allocator::Get(DatabaseInstance &db) {
	// The database instance has no allocator of its own yet: its memory comes from the
	// process-wide default allocator.
	return DefaultAllocator();
}

Allocator &Allocator::Get(AttachedDatabase &db) {
	return DefaultAllocator();
}

Allocator &Allocator::Get(ClientContext &context) {
	// The database instance has no allocator of its own yet, so its memory comes from the
	// process-wide default allocator; dereferencing still rejects a context without one.
	auto &database = *context.db;
	(void)database;
	return DefaultAllocator();
}

bool Allocator::SupportsFlush() {
#ifdef VELLUM_USE_JEMALLOC
	return true;
#else
	return false;
#endif
}

bool Allocator::MallocTrim(idx_t pad) {
	auto last_trim = LAST_TRIM_TIMESTAMP_MS.load();
	auto now =
	    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
	        .count();
	if (now - last_trim < TRIM_INTERVAL_MS) {
		return false;
	}
	// the thread that advances the timestamp trims; the others leave it to that one
	if (!LAST_TRIM_TIMESTAMP_MS.compare_exchange_strong(last_trim, now)) {
		return false;
	}
	malloc_trim(pad);
	return true;
}

void Allocator::ThreadFlush(bool allocator_background_threads, idx_t threshold, idx_t thread_count) {
#ifdef VELLUM_USE_JEMALLOC
	if (!allocator_background_threads) {
		JemallocExtension::ThreadFlush(threshold);
	}
#endif
	MallocTrim(threshold * thread_count);
}

void Allocator::ThreadIdle() {
#ifdef VELLUM_USE_JEMALLOC
	JemallocExtension::ThreadIdle();
#endif
}

void Allocator::FlushAll() {
#ifdef VELLUM_USE_JEMALLOC
	JemallocExtension::FlushAll();
#endif
	MallocTrim(0);
}

void Allocator::SetBackgroundThreads(bool enable) {
#ifdef VELLUM_USE_JEMALLOC
	JemallocExtension::SetBackgroundThreads(enable);
#endif
}

optional_idx Allocator::DecayDelay() {
#ifdef VELLUM_USE_JEMALLOC
	return NumericCast<idx_t>(JemallocExtension::DecayDelay());
#else
	return optional_idx();
#endif
}

} // namespace vellum
