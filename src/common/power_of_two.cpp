#include "vellum/common/power_of_two.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

uint64_t NextPowerOfTwo(uint64_t value) {
	if (value == 0) {
		return 2;
	}
	// Smear the highest set bit of value - 1 into every lower bit, then step up to the power.
	uint64_t result = value - 1;
	result |= result >> 1;
	result |= result >> 2;
	result |= result >> 4;
	result |= result >> 8;
	result |= result >> 16;
	result |= result >> 32;
	if (result == ~uint64_t(0)) {
		throw OutOfRangeException("Can't find next power of 2 for %llu", value);
	}
	return result + 1;
}

uint64_t PreviousPowerOfTwo(uint64_t value) {
	return NextPowerOfTwo(value / 2 + 1);
}

} // namespace vellum
