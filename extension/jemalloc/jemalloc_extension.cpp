#include "jemalloc_extension.hpp"

#include <jemalloc/jemalloc.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace vellum {

namespace {

//! jemalloc's arena index that stands for all arenas.
constexpr unsigned ALL_ARENAS_INDEX = 4096;

// The status of the controls is ignored on purpose: a control this jemalloc
// build lacks simply changes nothing.
void WriteControl(const char *name) {
	mallctl(name, nullptr, nullptr, nullptr, 0);
}

void PurgeArena(unsigned arena_index) {
	char name[64];
	snprintf(name, sizeof(name), "arena.%llu.purge", static_cast<unsigned long long>(arena_index));
	WriteControl(name);
}

// mallocx and rallocx leave a size of 0 undefined; the engine's contract is a
// valid, freeable block, so the smallest real one is handed out.
size_t NonZeroSize(idx_t size) {
	return std::max<idx_t>(size, 1);
}

} // namespace

void JemallocExtension::Load(ExtensionLoader &loader) {}

std::string JemallocExtension::Name() {
	return "jemalloc";
}

std::string JemallocExtension::Version() const {
	return "r1.4.3";
}

data_ptr_t JemallocExtension::Allocate(PrivateAllocatorData *private_data, idx_t size) {
	return static_cast<data_ptr_t>(mallocx(NonZeroSize(size), 0));
}

void JemallocExtension::Free(PrivateAllocatorData *private_data, data_ptr_t pointer, idx_t size) {
	dallocx(pointer, 0);
}

data_ptr_t JemallocExtension::Reallocate(PrivateAllocatorData *private_data, data_ptr_t pointer, idx_t old_size,
                                         idx_t size) {
	return static_cast<data_ptr_t>(rallocx(pointer, NonZeroSize(size), 0));
}

void JemallocExtension::ThreadFlush(idx_t threshold) {
	uint64_t peak = 0;
	size_t peak_size = sizeof(peak);
	mallctl("thread.peak.read", &peak, &peak_size, nullptr, 0);
	if (peak < threshold) {
		return;
	}
	WriteControl("thread.tcache.flush");
	unsigned arena_index = 0;
	size_t arena_size = sizeof(arena_index);
	if (mallctl("thread.arena", &arena_index, &arena_size, nullptr, 0) == 0) {
		PurgeArena(arena_index);
	}
	WriteControl("thread.peak.reset");
}

void JemallocExtension::ThreadIdle() {
	WriteControl("thread.idle");
	WriteControl("thread.peak.reset");
}

void JemallocExtension::FlushAll() {
	WriteControl("thread.tcache.flush");
	PurgeArena(ALL_ARENAS_INDEX);
	WriteControl("thread.peak.reset");
}

void JemallocExtension::SetBackgroundThreads(bool enable) {
	bool value = enable;
	mallctl("background_thread", nullptr, nullptr, &value, sizeof(value));
}

int64_t JemallocExtension::DecayDelay() {
	return 1;
}

} // namespace vellum

void jemalloc_vellum_cpp_init(vellum::ExtensionLoader &loader) {}

unsigned vellum_malloc_ncpus() {
	unsigned count = std::thread::hardware_concurrency();
	return count == 0 ? 1 : count;
}
