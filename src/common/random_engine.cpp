#include "vellum/common/random_engine.hpp"

#include <chrono>
#include <cmath>
#include <sys/random.h>

namespace vellum {

//! PCG32 (XSH-RR) with the published default multiplier and stream.
struct RandomState {
	static constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;
	static constexpr uint64_t DEFAULT_INCREMENT = 1442695040888963407ULL;

	uint64_t increment = DEFAULT_INCREMENT;
	uint64_t state = 0;

	void Seed(uint64_t seed) { state = (seed + increment) * MULTIPLIER + increment; }

	uint32_t Next() {
		uint64_t old = state;
		state = old * MULTIPLIER + increment;
		auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
		auto rotation = static_cast<uint32_t>(old >> 59u);
		return (xorshifted >> rotation) | (xorshifted << ((-rotation) & 31u));
	}
};

namespace {

//! 1 - 2^-53, the largest double below 1.
constexpr double LARGEST_FRACTION_BELOW_ONE = 1.0 - 1.0 / 9007199254740992.0;

uint64_t SeedFromOperatingSystem() {
	uint64_t seed = 0;
	if (getrandom(&seed, sizeof(seed), 0) == static_cast<ssize_t>(sizeof(seed))) {
		return seed;
	}
	// no random source: the clock still gives engines of different runs different sequences
	return static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace

RandomEngine::RandomEngine(int64_t seed) : random_state(new RandomState()) {
	SetSeed(seed < 0 ? SeedFromOperatingSystem() : static_cast<uint64_t>(seed));
}

RandomEngine::~RandomEngine() {}

void RandomEngine::SetSeed(uint64_t seed) {
	random_state->Seed(seed);
}

uint32_t RandomEngine::NextRandomInteger() {
	return random_state->Next();
}

uint64_t RandomEngine::NextRandomInteger64() {
	uint64_t high = NextRandomInteger();
	uint64_t low = NextRandomInteger();
	return (high << 32) | low;
}

double RandomEngine::NextRandom32() {
	return std::ldexp(static_cast<double>(NextRandomInteger()), -32);
}

double RandomEngine::NextRandom() {
	auto fraction = std::ldexp(static_cast<double>(NextRandomInteger64()), -64);
	// the top 1024 of the 2^64 draws round to 2^64 as a double; keeping them below 1 keeps
	// every range draw below its maximum, so a draw used as an index stays in bounds
	return fraction < 1.0 ? fraction : LARGEST_FRACTION_BELOW_ONE;
}

double RandomEngine::NextRandom(double min, double max) {
	return min + (max - min) * NextRandom();
}

double RandomEngine::NextRandom32(double min, double max) {
	return min + (max - min) * NextRandom32();
}

uint32_t RandomEngine::NextRandomInteger(uint32_t min, uint32_t max) {
	return min + static_cast<uint32_t>(static_cast<double>(max - min) * NextRandom());
}

uint32_t RandomEngine::NextRandomInteger32(uint32_t min, uint32_t max) {
	return min + static_cast<uint32_t>(static_cast<double>(max - min) * NextRandom32());
}

void RandomEngine::RandomData(data_ptr_t data, idx_t len) {
	idx_t offset = 0;
	while (offset < len) {
		uint32_t draw = NextRandomInteger();
		for (idx_t byte = 0; byte < 4 && offset < len; byte++, offset++) {
			data[offset] = static_cast<data_t>(draw >> (8 * byte));
		}
	}
}

} // namespace vellum
