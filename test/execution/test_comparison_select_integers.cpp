// The integer comparison selections: every width and signedness, booleans through the signed
// 8-bit kernels, and sequence inputs, against the model; plus the edge values whose order
// depends on signedness.

#include "comparison_select_model.hpp"

#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/vector_operations/binary_executor.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vellum {
namespace {

using namespace comparison_select_test; // NOLINT: test helpers

template <class T>
Family<T> IntegerFamily(const LogicalType &type) {
	using limits = std::numeric_limits<T>;
	std::vector<T> values = {limits::min(), static_cast<T>(limits::min() + 1), 0, 1, static_cast<T>(limits::max() - 1),
	                         limits::max()};
	if (limits::is_signed) {
		values.push_back(static_cast<T>(-1));
	} else {
		// the top bit alone and every bit but the top one
		values.push_back(static_cast<T>(limits::max() / 2 + 1));
		values.push_back(static_cast<T>(limits::max() / 2));
	}
	return Family<T>{type, values, NativeOrder<T>};
}

TEST(ComparisonSelectIntegers, SignedMatchTheModel) {
	CheckFamilyAgainstModel(IntegerFamily<int8_t>(LogicalType::TINYINT), 1);
	CheckFamilyAgainstModel(IntegerFamily<int16_t>(LogicalType::SMALLINT), 2);
	CheckFamilyAgainstModel(IntegerFamily<int32_t>(LogicalType::INTEGER), 3);
	CheckFamilyAgainstModel(IntegerFamily<int64_t>(LogicalType::BIGINT), 4);
}

TEST(ComparisonSelectIntegers, UnsignedMatchTheModel) {
	CheckFamilyAgainstModel(IntegerFamily<uint8_t>(LogicalType::UTINYINT), 5);
	CheckFamilyAgainstModel(IntegerFamily<uint16_t>(LogicalType::USMALLINT), 6);
	CheckFamilyAgainstModel(IntegerFamily<uint32_t>(LogicalType::UINTEGER), 7);
	CheckFamilyAgainstModel(IntegerFamily<uint64_t>(LogicalType::UBIGINT), 8);
}

TEST(ComparisonSelectIntegers, BooleansCompareAsSignedBytes) {
	// BOOLEAN vectors hold one byte per row, 0 or 1; true is greater than false
	CheckFamilyAgainstModel(Family<int8_t>{LogicalType::BOOLEAN, {0, 1}, NativeOrder<int8_t>}, 9);
}

//! One row of each input; the comparison's outcome.
template <class T, class OP>
bool Holds(const LogicalType &left_type, T left_value, const LogicalType &right_type, T right_value) {
	auto left = MakeFlat<T>(left_type, Rows<T>{left_value});
	auto right = MakeConstant<T>(right_type, right_value);
	SelectionVector true_sel(1);
	return BinaryExecutor::Select<T, T, OP>(left, right, nullptr, 1, &true_sel, nullptr) == 1;
}

TEST(ComparisonSelectIntegers, OneBitPatternTwoOrders) {
	// all bits set against 1: -1 against 1 signed, 255 against 1 unsigned
	EXPECT_FALSE((Holds<int8_t, GreaterThan>(LogicalType::TINYINT, -1, LogicalType::TINYINT, 1)));
	EXPECT_TRUE((Holds<uint8_t, GreaterThan>(LogicalType::UTINYINT, 255, LogicalType::UTINYINT, 1)));
	// the top bit alone against every other bit
	EXPECT_FALSE((Holds<int16_t, GreaterThan>(LogicalType::SMALLINT, INT16_MIN, LogicalType::SMALLINT, INT16_MAX)));
	EXPECT_TRUE((Holds<uint16_t, GreaterThan>(LogicalType::USMALLINT, 32768, LogicalType::USMALLINT, 32767)));
	EXPECT_FALSE((Holds<int32_t, GreaterThan>(LogicalType::INTEGER, INT32_MIN, LogicalType::INTEGER, INT32_MAX)));
	EXPECT_TRUE((Holds<uint32_t, GreaterThan>(LogicalType::UINTEGER, 2147483648u, LogicalType::UINTEGER, 2147483647u)));
	EXPECT_FALSE((Holds<int64_t, GreaterThan>(LogicalType::BIGINT, INT64_MIN, LogicalType::BIGINT, INT64_MAX)));
	EXPECT_TRUE(
	    (Holds<uint64_t, GreaterThan>(LogicalType::UBIGINT, 1ULL << 63, LogicalType::UBIGINT, (1ULL << 63) - 1)));
	// all bits set against zero
	EXPECT_FALSE((Holds<int64_t, GreaterThanEquals>(LogicalType::BIGINT, -1, LogicalType::BIGINT, 0)));
	EXPECT_TRUE((Holds<uint64_t, GreaterThanEquals>(LogicalType::UBIGINT, ~0ULL, LogicalType::UBIGINT, 0)));
	EXPECT_FALSE((Holds<uint32_t, GreaterThanEquals>(LogicalType::UINTEGER, 0, LogicalType::UINTEGER, 4294967295u)));
	// equality ignores signedness
	EXPECT_TRUE((Holds<int8_t, Equals>(LogicalType::TINYINT, -1, LogicalType::TINYINT, -1)));
	EXPECT_FALSE((Holds<uint8_t, NotEquals>(LogicalType::UTINYINT, 255, LogicalType::UTINYINT, 255)));
}

TEST(ComparisonSelectIntegers, BooleanBesideByteTypes) {
	// BOOL is accepted next to INT8 by the signed members and next to UINT8 by the unsigned ones
	EXPECT_TRUE((Holds<int8_t, GreaterThan>(LogicalType::BOOLEAN, 1, LogicalType::TINYINT, 0)));
	EXPECT_TRUE((Holds<int8_t, Equals>(LogicalType::BOOLEAN, 1, LogicalType::BOOLEAN, 1)));
	EXPECT_TRUE((Holds<uint8_t, GreaterThan>(LogicalType::UTINYINT, 200, LogicalType::BOOLEAN, 0)));
	EXPECT_FALSE((Holds<uint8_t, GreaterThan>(LogicalType::BOOLEAN, 1, LogicalType::UTINYINT, 200)));
}

TEST(ComparisonSelectIntegers, SequenceInputsAreFlattenedAndCompared) {
	// a sequence reaches the generic kernel, which flattens it in place; 3000 rows make the
	// constant's view carry a zero selection of its own
	for (idx_t count : {idx_t(20), idx_t(2049), idx_t(3000)}) {
		SCOPED_TRACE(count);
		Vector sequence(LogicalType::BIGINT, count);
		sequence.Sequence(-10, 3, count);
		auto constant = MakeConstant<int64_t>(LogicalType::BIGINT, 20);
		SelectionVector true_sel(count);
		SelectionVector false_sel(count);
		// -10 + 3i > 20 from i = 11 on
		auto true_count = BinaryExecutor::Select<int64_t, int64_t, GreaterThan>(sequence, constant, nullptr, count,
		                                                                        &true_sel, &false_sel);
		EXPECT_EQ(sequence.GetVectorType(), VectorType::FLAT_VECTOR);
		ASSERT_EQ(true_count, count - 11);
		EXPECT_EQ(true_sel.GetIndex(0), 11u);
		EXPECT_EQ(true_sel.GetIndex(true_count - 1), count - 1);
		EXPECT_EQ(Entries(false_sel, 0, 11), Entries(SelectionVector(), 0, 11));

		// a second sequence on the other side: -10 + 3i >= 5 - 2i holds from i = 3 on
		Vector other(LogicalType::BIGINT, count);
		other.Sequence(5, -2, count);
		Vector again(LogicalType::BIGINT, count);
		again.Sequence(-10, 3, count);
		EXPECT_EQ((BinaryExecutor::Select<int64_t, int64_t, GreaterThanEquals>(again, other, nullptr, count, &true_sel,
		                                                                       nullptr)),
		          count - 3);
		EXPECT_EQ(true_sel.GetIndex(0), 3u);
	}
}

} // namespace
} // namespace vellum
