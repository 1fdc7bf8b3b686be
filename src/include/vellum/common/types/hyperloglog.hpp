#pragma once

#include "vellum/common/types.hpp"

#include <cstdint>

namespace vellum {

class Vector;

//! A HyperLogLog sketch of 64 one-byte registers over 64-bit hashes: an estimate of the
//! number of distinct values, within some 13 % (its standard error is 1.04 / sqrt(64)).
//! Belongs to one thread.
class HyperLogLog {
public:
	static constexpr idx_t REGISTER_COUNT = 64;

	HyperLogLog();

	//! Adds the hashes of the first count rows; the input vector is not read (its hashes are).
	void Update(Vector &input, Vector &hashes, idx_t count);
	void InsertHash(hash_t hash);
	//! The estimated number of distinct hashes added.
	idx_t Count() const;

private:
	uint8_t registers[REGISTER_COUNT];
};

} // namespace vellum
