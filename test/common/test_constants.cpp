#include "vellum/common/constants.hpp"

#include <gtest/gtest.h>

#include <type_traits>

namespace vellum {

// Persisted formats and selection vectors rely on these widths.
TEST(Constants, IndexTypesHaveTheirPersistedWidths) {
	EXPECT_EQ(sizeof(idx_t), 8u);
	EXPECT_TRUE(std::is_unsigned<idx_t>::value);
	EXPECT_EQ(sizeof(sel_t), 4u);
	EXPECT_EQ(sizeof(row_t), 8u);
	EXPECT_TRUE(std::is_signed<row_t>::value);
}

TEST(Constants, VectorCapacityAndInvalidIndex) {
	EXPECT_EQ(DEFAULT_VECTOR_CAPACITY, 2048u);
	EXPECT_EQ(DConstants::INVALID_INDEX, ~uint64_t(0));
}

} // namespace vellum
