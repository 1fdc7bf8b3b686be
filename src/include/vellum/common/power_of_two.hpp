#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

//! True for 0 and every power of two.
inline bool IsPowerOfTwo(uint64_t value) {
	return (value & (value - 1)) == 0;
}

//! The smallest power of two that is at least value (value itself when it is one); 2 for 0.
//! Throws OutOfRangeException "Can't find next power of 2 for %llu" above 2^63.
uint64_t NextPowerOfTwo(uint64_t value);

//! The largest power of two that is at most value; 1 for 0. Never fails.
uint64_t PreviousPowerOfTwo(uint64_t value);

} // namespace vellum
