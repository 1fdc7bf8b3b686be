#pragma once

#include "vellum/common/allocator.hpp"
#include "vellum/main/extension.hpp"

#include <string>

namespace vellum {

//! The jemalloc binding: the default allocator hooks and the allocator
//! controls that worker threads call between tasks. It registers nothing.
class JemallocExtension : public Extension {
public:
	void Load(ExtensionLoader &loader) override;
	std::string Name() override;
	std::string Version() const override;

	static data_ptr_t Allocate(PrivateAllocatorData *private_data, idx_t size);
	static void Free(PrivateAllocatorData *private_data, data_ptr_t pointer, idx_t size);
	static data_ptr_t Reallocate(PrivateAllocatorData *private_data, data_ptr_t pointer, idx_t old_size, idx_t size);

	//! Flushes the calling thread's cache and purges its arena when the thread's
	//! allocation peak since the last flush reached the threshold.
	static void ThreadFlush(idx_t threshold);
	//! Tells jemalloc that the calling thread goes idle.
	static void ThreadIdle();
	//! Flushes the calling thread's cache and purges every arena.
	static void FlushAll();
	static void SetBackgroundThreads(bool enable);
	//! Seconds a worker waits before it reports itself idle.
	static int64_t DecayDelay();
};

} // namespace vellum

extern "C" {
//! Entry point under the extension naming scheme; nothing to register.
void jemalloc_vellum_cpp_init(vellum::ExtensionLoader &loader);
//! The hardware thread count, or 1 when the thread library reports none.
unsigned vellum_malloc_ncpus();
}
