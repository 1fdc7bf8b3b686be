// The buffer manager's hot paths: pinning and unpinning a loaded block, allocating and
// releasing buffers, counting memory from many threads, evicting under a memory limit, and
// spilling buffers to temporary files and reading them back.
#include "vellum/main/database.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer/buffer_handle.hpp"
#include "vellum/storage/buffer/buffer_pool.hpp"
#include "vellum/storage/standard_buffer_manager.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace vellum;

constexpr idx_t BLOCK_PAYLOAD = 262136;
constexpr idx_t BLOCK_ALLOC = 262144;

void PinUnpinLoadedBlock(benchmark::State &state) {
	Vellum database;
	auto &db = *database.instance;
	auto &manager = db.GetBufferManager();
	auto block = manager.Allocate(MemoryTag::HASH_TABLE, BLOCK_PAYLOAD, false).GetBlockHandle();
	for (auto _ : state) {
		auto pin = manager.Pin(block);
		benchmark::DoNotOptimize(pin.Ptr());
	}
	state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(PinUnpinLoadedBlock);

void AllocateAndRelease(benchmark::State &state) {
	Vellum database;
	auto &db = *database.instance;
	auto &manager = db.GetBufferManager();
	auto size = idx_t(state.range(0));
	for (auto _ : state) {
		auto pin = manager.Allocate(MemoryTag::ORDER_BY, size, true);
		benchmark::DoNotOptimize(pin.Ptr());
	}
	state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(AllocateAndRelease)->Arg(4000)->Arg(BLOCK_PAYLOAD);

// Small charges from many threads at once: they go to per-CPU caches, not one shared counter.
void CountMemoryFromManyThreads(benchmark::State &state) {
	static BufferPool *pool = nullptr;
	if (state.thread_index() == 0) {
		pool = new BufferPool(idx_t(1) << 40, false, 0);
	}
	for (auto _ : state) {
		pool->UpdateUsedMemory(MemoryTag::HASH_TABLE, 64);
		pool->UpdateUsedMemory(MemoryTag::HASH_TABLE, -64);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * 2);
	if (state.thread_index() == 0) {
		delete pool;
		pool = nullptr;
	}
}
BENCHMARK(CountMemoryFromManyThreads)->Threads(1)->Threads(4)->Threads(8);

// Every allocation evicts the oldest unpinned buffer, whose memory is reused.
void AllocateUnderTheLimit(benchmark::State &state) {
	Vellum database;
	auto &db = *database.instance;
	auto &manager = db.GetBufferManager();
	manager.SetMemoryLimit(16 * BLOCK_ALLOC);
	vector<shared_ptr<BlockHandle>> blocks;
	for (auto _ : state) {
		auto pin = manager.Allocate(MemoryTag::HASH_TABLE, BLOCK_PAYLOAD, true);
		blocks.push_back(pin.GetBlockHandle());
		if (blocks.size() > 1024) {
			blocks.clear();
		}
	}
	state.SetBytesProcessed(int64_t(state.iterations() * BLOCK_ALLOC));
}
BENCHMARK(AllocateUnderTheLimit);

// Buffers that must survive go to temporary files and come back at the next pin.
void SpillAndReload(benchmark::State &state) {
	char directory[] = "/tmp/vellum_benchmark_spill_XXXXXX";
	if (!mkdtemp(directory)) {
		state.SkipWithError("could not create a temporary directory");
		return;
	}
	{
		Vellum database;
		auto &db = *database.instance;
		auto &manager = db.GetBufferManager();
		manager.SetMemoryLimit(8 * BLOCK_ALLOC);
		manager.SetTemporaryDirectory(std::string(directory) + "/spill");
		bool compressible = state.range(0) == 1;
		vector<shared_ptr<BlockHandle>> blocks;
		for (idx_t i = 0; i < 32; i++) {
			auto pin = manager.Allocate(MemoryTag::HASH_TABLE, BLOCK_PAYLOAD, false);
			for (idx_t j = 0; j < BLOCK_PAYLOAD; j++) {
				pin.Ptr()[j] = compressible ? data_t(j / 4096) : data_t((j * 2654435761ULL) >> 13);
			}
			blocks.push_back(pin.GetBlockHandle());
		}
		idx_t next = 0;
		for (auto _ : state) {
			auto pin = manager.Pin(blocks[next]);
			benchmark::DoNotOptimize(pin.Ptr());
			next = (next + 1) % blocks.size();
		}
		state.SetBytesProcessed(int64_t(state.iterations() * BLOCK_ALLOC));
	}
	auto command = std::string("rm -rf '") + directory + "'";
	if (system(command.c_str()) != 0) {
		state.SkipWithError("could not remove the temporary directory");
	}
}
BENCHMARK(SpillAndReload)->Arg(0)->Arg(1)->ArgNames({"compressible"});

} // namespace

BENCHMARK_MAIN();
