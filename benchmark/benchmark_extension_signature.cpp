// The signature check of extension files: the signed part is hashed in 1 MiB segments on
// several threads. Compared with one thread hashing the same bytes in one pass through the
// same positional reads.

#include "vellum/common/file_system.hpp"
#include "vellum/main/extension/parsed_extension_metadata.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/storage/encryption/hash_state.hpp"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using namespace vellum;

//! A file of the given number of MiB under /tmp, removed at exit of the benchmark.
class ExtensionFile {
public:
	explicit ExtensionFile(size_t mebibytes) {
		char pattern[] = "/tmp/vellum_signature_benchmark_XXXXXX";
		auto descriptor = mkstemp(pattern);
		if (descriptor < 0) {
			std::abort();
		}
		close(descriptor);
		path = pattern;
		std::string content(mebibytes * 1024 * 1024, '\0');
		std::mt19937_64 random(42);
		for (size_t i = 0; i + 8 <= content.size(); i += 8) {
			auto value = random();
			content.replace(i, 8, reinterpret_cast<const char *>(&value), 8);
		}
		std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
	}
	~ExtensionFile() { std::remove(path.c_str()); }

	std::string path;
};

void BM_SignatureCheckParallel(benchmark::State &state) {
	ExtensionFile file(static_cast<size_t>(state.range(0)));
	auto fs = FileSystem::CreateLocal();
	auto handle = fs->OpenFile(file.path, FileFlags::FILE_FLAGS_READ);
	const vector<std::string> no_keys;
	for (auto _ : state) {
		ParsedExtensionMetaData metadata;
		benchmark::DoNotOptimize(ExtensionHelper::CheckExtensionSignature(*handle, metadata, no_keys));
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 1024 * 1024);
}

void BM_SignatureHashOneThread(benchmark::State &state) {
	ExtensionFile file(static_cast<size_t>(state.range(0)));
	auto fs = FileSystem::CreateLocal();
	auto handle = fs->OpenFile(file.path, FileFlags::FILE_FLAGS_READ);
	auto size = handle->GetFileSize() - 256;
	std::string buffer(8192, '\0');
	for (auto _ : state) {
		SHA256State hash;
		for (idx_t offset = 0; offset < size; offset += buffer.size()) {
			auto length = std::min<idx_t>(buffer.size(), size - offset);
			buffer.resize(length);
			handle->Read(&buffer[0], length, offset);
			hash.AddString(buffer);
		}
		benchmark::DoNotOptimize(hash.Finalize());
		buffer.resize(8192);
	}
	state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0) * 1024 * 1024);
}

BENCHMARK(BM_SignatureCheckParallel)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SignatureHashOneThread)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
