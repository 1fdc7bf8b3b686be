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
