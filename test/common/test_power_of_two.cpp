#include "vellum/common/power_of_two.hpp"

#include "vellum/common/exception.hpp"

#include <gtest/gtest.h>

namespace vellum {

TEST(PowerOfTwo, NextAndPrevious) {
	struct Case {
		uint64_t value;
		uint64_t next;
		uint64_t previous;
	};
	const uint64_t top = uint64_t(1) << 63;
	const Case cases[] = {
	    {0, 2, 1}, {1, 1, 1}, {2, 2, 2}, {3, 4, 2}, {5, 8, 4}, {7, 8, 4}, {8, 8, 8}, {2049, 4096, 2048}, {top, top, top},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.value);
		EXPECT_EQ(NextPowerOfTwo(c.value), c.next);
		EXPECT_EQ(PreviousPowerOfTwo(c.value), c.previous);
	}
	EXPECT_EQ(PreviousPowerOfTwo(~uint64_t(0)), top);
	EXPECT_TRUE(IsPowerOfTwo(0));
	EXPECT_TRUE(IsPowerOfTwo(1));
	EXPECT_TRUE(IsPowerOfTwo(1024));
	EXPECT_FALSE(IsPowerOfTwo(6));
}

TEST(PowerOfTwo, RejectsValuesAboveTheTopPower) {
	try {
		NextPowerOfTwo((uint64_t(1) << 63) + 1);
		FAIL() << "expected an out-of-range error";
	} catch (OutOfRangeException &error) {
		EXPECT_NE(std::string(error.what()).find("Can't find next power of 2 for 9223372036854775809"),
		          std::string::npos);
	}
}

} // namespace vellum
