#include "vellum/common/random_engine.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace vellum {

namespace {

//! The published PCG32 (XSH-RR) step with the default stream.
struct ReferencePcg32 {
	uint64_t state;
	explicit ReferencePcg32(uint64_t seed) {
		const uint64_t inc = 1442695040888963407ULL;
		state = (seed + inc) * 6364136223846793005ULL + inc;
	}
	uint32_t Next() {
		uint64_t old = state;
		state = old * 6364136223846793005ULL + 1442695040888963407ULL;
		auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
		auto rot = static_cast<uint32_t>(old >> 59u);
		return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
	}
};

} // namespace

TEST(RandomEngine, FollowsPcg32) {
	RandomEngine engine(42);
	ReferencePcg32 reference(42);
	for (int i = 0; i < 100; i++) {
		EXPECT_EQ(engine.NextRandomInteger(), reference.Next());
	}
}

TEST(RandomEngine, KnownSequenceOfSeed42) {
	// fixed values: results of random() after setseed() must not change between releases
	RandomEngine engine(42);
	const uint32_t expected[] = {0xc2f57bd6u, 0x6b07c4a9u, 0x72b7b29bu, 0x44215383u};
	for (auto value : expected) {
		EXPECT_EQ(engine.NextRandomInteger(), value);
	}
	RandomEngine wide(42);
	EXPECT_EQ(wide.NextRandomInteger64(), 14048270773501019305ULL);
	RandomEngine fraction(42);
	EXPECT_EQ(fraction.NextRandom(), 0.7615582846147212);
	RandomEngine fraction32(42);
	EXPECT_EQ(fraction32.NextRandom32(), 0.7615582845173776);
	RandomEngine ranged(7);
	EXPECT_EQ(ranged.NextRandomInteger(7, 100), 34u);
	RandomEngine ranged32(7);
	EXPECT_EQ(ranged32.NextRandomInteger32(7, 100), 34u);
}

TEST(RandomEngine, SixtyFourBitDrawsStayBelowOne) {
	// with this seed the first two outputs are 0xffffffff and 0xfffffdcf: their 64 bits
	// round to 2^64 as a double, which must not make the fraction 1 or the integer max
	const int64_t seed = 1394654477787282013LL;
	RandomEngine probe(seed);
	ASSERT_EQ(probe.NextRandomInteger(), 0xffffffffu);
	ASSERT_EQ(probe.NextRandomInteger(), 0xfffffdcfu);

	RandomEngine fraction(seed);
	auto value = fraction.NextRandom();
	EXPECT_LT(value, 1.0);
	EXPECT_GT(value, 0.9999999);
	RandomEngine ranged(seed);
	EXPECT_EQ(ranged.NextRandomInteger(0, 16), 15u);
	RandomEngine full(seed);
	EXPECT_EQ(full.NextRandomInteger(0, 0xffffffffu), 0xfffffffeu);
	RandomEngine scaled(seed);
	EXPECT_LT(scaled.NextRandom(-2.0, 3.0), 3.0);
}

TEST(RandomEngine, SeedingIsDeterministic) {
	RandomEngine constructed(42);
	RandomEngine reseeded(7);
	reseeded.SetSeed(42);
	RandomEngine other;
	other.SetSeed(42);
	for (int i = 0; i < 20; i++) {
		auto value = constructed.NextRandomInteger();
		EXPECT_EQ(reseeded.NextRandomInteger(), value);
		EXPECT_EQ(other.NextRandomInteger(), value);
	}
}

TEST(RandomEngine, SixtyFourBitsDrawHighHalfFirst) {
	RandomEngine wide(99);
	RandomEngine narrow(99);
	uint64_t high = narrow.NextRandomInteger();
	uint64_t low = narrow.NextRandomInteger();
	EXPECT_EQ(wide.NextRandomInteger64(), (high << 32) | low);
}

TEST(RandomEngine, RangesAndDoubles) {
	RandomEngine engine(1);
	std::set<uint32_t> seen;
	for (int i = 0; i < 2000; i++) {
		EXPECT_EQ(engine.NextRandomInteger32(7, 7), 7u);
		auto value = engine.NextRandomInteger32(0, 10);
		EXPECT_LT(value, 10u);
		seen.insert(value);
		auto wide = engine.NextRandomInteger(5, 8);
		EXPECT_GE(wide, 5u);
		EXPECT_LT(wide, 8u);
		auto fraction = engine.NextRandom();
		EXPECT_GE(fraction, 0.0);
		EXPECT_LT(fraction, 1.0);
		auto fraction32 = engine.NextRandom32();
		EXPECT_GE(fraction32, 0.0);
		EXPECT_LT(fraction32, 1.0);
		auto ranged = engine.NextRandom(-2.0, 3.0);
		EXPECT_GE(ranged, -2.0);
		EXPECT_LT(ranged, 3.0);
	}
	EXPECT_EQ(seen.size(), 10u);

	RandomEngine a(5);
	RandomEngine b(5);
	EXPECT_EQ(a.NextRandom32(), b.NextRandomInteger() * (1.0 / 4294967296.0));
}

TEST(RandomEngine, RandomDataUsesFourBytesPerDraw) {
	RandomEngine filler(3);
	RandomEngine reference(3);
	data_t bytes[5] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
	filler.RandomData(bytes, 0);
	EXPECT_EQ(bytes[0], 0xAA);
	filler.RandomData(bytes, 5);
	uint32_t first = reference.NextRandomInteger();
	uint32_t second = reference.NextRandomInteger();
	EXPECT_EQ(bytes[0], static_cast<data_t>(first));
	EXPECT_EQ(bytes[3], static_cast<data_t>(first >> 24));
	EXPECT_EQ(bytes[4], static_cast<data_t>(second));
	// both engines drew twice
	EXPECT_EQ(filler.NextRandomInteger(), reference.NextRandomInteger());
}

TEST(RandomEngine, UnseededEnginesDiffer) {
	RandomEngine a;
	RandomEngine b;
	EXPECT_NE(a.NextRandomInteger64(), b.NextRandomInteger64());
}

} // namespace vellum
