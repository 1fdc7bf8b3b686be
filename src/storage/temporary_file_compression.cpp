#include "vellum/common/exception.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/temporary_file_manager.hpp"

#include <chrono>
#include <cstring>
#include <zstd.h>

namespace vellum {

namespace {

//! Buffers this small are not worth compressing.
constexpr idx_t MINIMUM_COMPRESSION_SIZE = 32768;
//! Compressed blocks larger than the largest compressed class go uncompressed.
constexpr idx_t MAXIMUM_COMPRESSED_SIZE = idx_t(TemporaryBufferSize::S224K);
constexpr idx_t SIZE_CLASS_STEP = 32768;

} // namespace

TemporaryFileCompressionAdaptivity::TemporaryFileCompressionAdaptivity()
    : random_engine(-1), last_uncompressed_write_ns(INITIAL_NS) {
	last_compressed_writes_ns.fill(INITIAL_NS);
}

TemporaryCompressionLevel TemporaryFileCompressionAdaptivity::IndexToLevel(idx_t index) {
	return TemporaryCompressionLevel(int32_t(index) * 2 - 5);
}

idx_t TemporaryFileCompressionAdaptivity::LevelToIndex(TemporaryCompressionLevel level) {
	return idx_t((int32_t(level) + 5) / 2);
}

int64_t TemporaryFileCompressionAdaptivity::GetCurrentTimeNanos() {
	auto now = std::chrono::system_clock::now().time_since_epoch();
	return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

TemporaryCompressionLevel TemporaryFileCompressionAdaptivity::GetCompressionLevel() {
	TemporaryCompressionLevel level;
	double ratio;
	double should_compress;
	double should_deviate;
	{
		std::lock_guard<std::mutex> guard(random_engine.lock);
		idx_t best = 0;
		for (idx_t i = 1; i < LEVELS; i++) {
			if (last_compressed_writes_ns[i] < last_compressed_writes_ns[best]) {
				best = i;
			}
		}
		level = IndexToLevel(best);
		ratio = double(last_compressed_writes_ns[best]) / double(last_uncompressed_write_ns);
		should_deviate = random_engine.NextRandom();
		should_compress = random_engine.NextRandom();
	}
	if (should_deviate >= COMPRESSION_DEVIATION) {
		// keep course
		return ratio < DURATION_RATIO_THRESHOLD ? level : TemporaryCompressionLevel::UNCOMPRESSED;
	}
	if (ratio >= DURATION_RATIO_THRESHOLD) {
		// compression was slow: try the cheapest level
		return TemporaryCompressionLevel::ZSTD_MINUS_FIVE;
	}
	if (should_compress < COMPRESSION_DEVIATION) {
		return TemporaryCompressionLevel::UNCOMPRESSED;
	}
	if (level == TemporaryCompressionLevel::ZSTD_FIVE) {
		return TemporaryCompressionLevel::ZSTD_THREE;
	}
	if (ratio < 1.0) {
		return IndexToLevel(LevelToIndex(level) + 1);
	}
	if (level == TemporaryCompressionLevel::ZSTD_MINUS_FIVE) {
		return TemporaryCompressionLevel::UNCOMPRESSED;
	}
	return IndexToLevel(LevelToIndex(level) - 1);
}

void TemporaryFileCompressionAdaptivity::Update(TemporaryCompressionLevel level, int64_t time_before_ns) {
	auto duration = GetCurrentTimeNanos() - time_before_ns;
	std::lock_guard<std::mutex> guard(random_engine.lock);
	auto &field = level == TemporaryCompressionLevel::UNCOMPRESSED ? last_uncompressed_write_ns
	                                                               : last_compressed_writes_ns[LevelToIndex(level)];
	field = (15 * field + duration) / 16;
}

std::pair<TemporaryBufferSize, TemporaryCompressionLevel>
TemporaryFileManager::CompressBuffer(TemporaryFileCompressionAdaptivity &adaptivity, FileBuffer &buffer,
                                     AllocatedData &compressed) {
	if (buffer.AllocSize() <= MINIMUM_COMPRESSION_SIZE) {
		return {TemporaryBufferSize::DEFAULT, TemporaryCompressionLevel::UNCOMPRESSED};
	}
	auto level = adaptivity.GetCompressionLevel();
	if (level == TemporaryCompressionLevel::UNCOMPRESSED) {
		return {TemporaryBufferSize::DEFAULT, TemporaryCompressionLevel::UNCOMPRESSED};
	}
	auto &allocator = Allocator::Get(db);
	auto bound = ZSTD_compressBound(buffer.AllocSize());
	compressed = AllocatedData(allocator, allocator.AllocateData(bound + sizeof(idx_t)), bound + sizeof(idx_t));
	auto compressed_size = ZSTD_compress(compressed.get() + sizeof(idx_t), bound, buffer.InternalBuffer(),
	                                     buffer.AllocSize(), int(level));
	if (ZSTD_isError(compressed_size)) {
		throw IOException("Could not compress a block for the temporary directory: %s",
		                  std::string(ZSTD_getErrorName(compressed_size)));
	}
	idx_t stored_size = compressed_size;
	memcpy(compressed.get(), &stored_size, sizeof(idx_t));
	auto total = stored_size + sizeof(idx_t);
	if (total > MAXIMUM_COMPRESSED_SIZE) {
		// not worth it: stored uncompressed, but the time still counts for the level
		return {TemporaryBufferSize::DEFAULT, level};
	}
	auto rounded = (total + SIZE_CLASS_STEP - 1) / SIZE_CLASS_STEP * SIZE_CLASS_STEP;
	return {TemporaryBufferSize(rounded), level};
}

} // namespace vellum
