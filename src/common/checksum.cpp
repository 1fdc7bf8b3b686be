#include "vellum/common/checksum.hpp"

#include <cstring>

namespace vellum {

namespace {

constexpr uint64_t CHECKSUM_INITIAL_VALUE = 5381;
constexpr uint64_t CHECKSUM_WORD_MULTIPLIER = 0xbf58476d1ce4e5b9ULL;
constexpr uint64_t REMAINDER_SEED = 0xe17a1465ULL;
constexpr uint64_t MURMUR_MULTIPLIER = 0xc6a4a7935bd1e995ULL;
constexpr int MURMUR_SHIFT = 47;

inline uint64_t LoadLittleEndianWord(const_data_ptr_t data) {
	uint64_t word;
	// memcpy: the range need not be aligned
	memcpy(&word, data, sizeof(word));
	return word;
}

} // namespace

hash_t Checksum(uint64_t x) {
	return x * CHECKSUM_WORD_MULTIPLIER;
}

uint64_t ChecksumRemainder(const void *stream, size_t len) {
	auto data = static_cast<const_data_ptr_t>(stream);
	uint64_t hash = REMAINDER_SEED ^ (len * MURMUR_MULTIPLIER);
	size_t word_count = len / 8;
	for (size_t i = 0; i < word_count; i++) {
		uint64_t k = LoadLittleEndianWord(data + i * 8);
		k *= MURMUR_MULTIPLIER;
		k ^= k >> MURMUR_SHIFT;
		k *= MURMUR_MULTIPLIER;
		hash ^= k;
		hash *= MURMUR_MULTIPLIER;
	}
	auto tail = data + word_count * 8;
	size_t tail_length = len & 7;
	if (tail_length > 0) {
		for (size_t i = 0; i < tail_length; i++) {
			hash ^= static_cast<uint64_t>(tail[i]) << (8 * i);
		}
		hash *= MURMUR_MULTIPLIER;
	}
	hash ^= hash >> MURMUR_SHIFT;
	hash *= MURMUR_MULTIPLIER;
	hash ^= hash >> MURMUR_SHIFT;
	return hash;
}

uint64_t Checksum(const_data_ptr_t buffer, size_t size) {
	uint64_t result = CHECKSUM_INITIAL_VALUE;
	size_t word_count = size / 8;
	for (size_t i = 0; i < word_count; i++) {
		result ^= Checksum(LoadLittleEndianWord(buffer + i * 8));
	}
	if (size % 8 != 0) {
		result ^= ChecksumRemainder(buffer + word_count * 8, size % 8);
	}
	return result;
}

} // namespace vellum
