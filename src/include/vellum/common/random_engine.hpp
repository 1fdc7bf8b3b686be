#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <cstdint>
#include <mutex>

namespace vellum {

class ClientContext;
struct RandomState;

//! The engine's seeded pseudo-random generator (PCG32, 64-bit state). Not safe
//! for concurrent use on its own: callers that share an engine hold `lock`
//! around their draws; the engine's own operations never take it.
class RandomEngine {
public:
	//! A negative seed draws the seed from the operating system.
	explicit RandomEngine(int64_t seed = -1);
	~RandomEngine();

	//! A double in [min, max).
	double NextRandom(double min, double max);
	//! A double in [0, 1) from 64 random bits.
	double NextRandom();
	//! A double in [0, 1) from 32 random bits.
	double NextRandom32();
	double NextRandom32(double min, double max);
	uint32_t NextRandomInteger();
	//! Two draws; the first forms the high half.
	uint64_t NextRandomInteger64();
	//! An integer in [min, max), from NextRandom().
	uint32_t NextRandomInteger(uint32_t min, uint32_t max);
	//! An integer in [min, max), from NextRandom32().
	uint32_t NextRandomInteger32(uint32_t min, uint32_t max);
	//! Fills len bytes, four per draw in little-endian order.
	void RandomData(data_ptr_t data, idx_t len);

	void SetSeed(uint64_t seed);

	//! The random engine of a connection, in its client data.
	static RandomEngine &Get(ClientContext &context);

	std::mutex lock;

private:
	unique_ptr<RandomState> random_state;
};

} // namespace vellum
