#include "vellum/common/checksum.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vellum {

TEST(Checksum, KnownValues) {
	struct Row {
		const char *bytes;
		uint64_t checksum;
	};
	const Row rows[] = {{"", 5381},
	                    {"abc", 0xce08a02f9b314db0ULL},
	                    {"abcdefgh", 0xb98bc3a5ad36c81cULL},
	                    {"abcdefghij", 0xcd59fa331047c950ULL}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.bytes);
		EXPECT_EQ(Checksum(const_data_ptr_cast(row.bytes), strlen(row.bytes)), row.checksum);
	}
	EXPECT_EQ(Checksum(uint64_t(1)), 0xbf58476d1ce4e5b9ULL);
	EXPECT_EQ(5381ULL ^ ChecksumRemainder("abc", 3), 0xce08a02f9b314db0ULL);
}

TEST(Checksum, RemainderIsPublishedMurmurHash64A) {
	// the word loop of the hash is never reached through Checksum, but the function is exposed
	struct Row {
		const char *bytes;
		uint64_t hash;
	};
	const Row rows[] = {{"", 0x9bfae0a4e613fc3cULL},
	                    {"abc", 0xce08a02f9b3158b5ULL},
	                    {"abcdefgh", 0xf00269b7d2cffc63ULL},
	                    {"abcdefghij", 0x9be8b2a9eb1e0544ULL}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.bytes);
		EXPECT_EQ(ChecksumRemainder(row.bytes, strlen(row.bytes)), row.hash);
	}
}

TEST(Checksum, LongRangeWithTail) {
	// 25 words and a 3-byte tail of the bytes 0, 1, 2, ...
	std::vector<data_t> bytes(203);
	for (size_t i = 0; i < bytes.size(); i++) {
		bytes[i] = static_cast<data_t>(i);
	}
	EXPECT_EQ(Checksum(bytes.data(), bytes.size()), 0x2b27ec562da35b85ULL);
}

TEST(Checksum, IndependentOfAlignment) {
	std::vector<data_t> source(203);
	for (size_t i = 0; i < source.size(); i++) {
		source[i] = static_cast<data_t>(i * 37 + 11);
	}
	auto expected = Checksum(source.data(), source.size());
	std::vector<data_t> buffer(source.size() + 8);
	for (size_t offset = 1; offset < 8; offset++) {
		SCOPED_TRACE(offset);
		memcpy(buffer.data() + offset, source.data(), source.size());
		EXPECT_EQ(Checksum(buffer.data() + offset, source.size()), expected);
	}
}

TEST(Checksum, DetectsASingleFlippedBit) {
	std::vector<data_t> block(4096, 0x5A);
	auto original = Checksum(block.data(), block.size());
	for (size_t position : {size_t(0), size_t(7), size_t(2048), size_t(4095)}) {
		SCOPED_TRACE(position);
		block[position] ^= 1;
		EXPECT_NE(Checksum(block.data(), block.size()), original);
		block[position] ^= 1;
	}
}

} // namespace vellum
