// The 128-bit integer comparison selections against a model on the compiler's own 128-bit
// integers.

#include "comparison_select_model.hpp"

#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/uhugeint.hpp"
#include "vellum/common/vector_operations/binary_executor.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vellum {
namespace {

using namespace comparison_select_test; // NOLINT: test helpers

__extension__ typedef __int128 model_int128;
__extension__ typedef unsigned __int128 model_uint128;

int SignedOrder(const hugeint_t &left, const hugeint_t &right) {
	auto widen = [](const hugeint_t &value) {
		return static_cast<model_int128>((static_cast<model_uint128>(static_cast<uint64_t>(value.upper)) << 64) |
		                                 value.lower);
	};
	return NativeOrder(widen(left), widen(right));
}

int UnsignedOrder(const uhugeint_t &left, const uhugeint_t &right) {
	auto widen = [](const uhugeint_t &value) { return (static_cast<model_uint128>(value.upper) << 64) | value.lower; };
	return NativeOrder(widen(left), widen(right));
}

TEST(ComparisonSelectHugeint, SignedMatchTheModel) {
	const int64_t min64 = std::numeric_limits<int64_t>::min();
	const int64_t max64 = std::numeric_limits<int64_t>::max();
	// the extremes, around zero, and values that differ in one half only
	std::vector<hugeint_t> values = {
	    hugeint_t(min64, 0), hugeint_t(min64, ~0ULL), hugeint_t(-1, 0), hugeint_t(-1),   hugeint_t(0),
	    hugeint_t(1),        hugeint_t(0, ~0ULL),     hugeint_t(1, 0),  hugeint_t(1, 1), hugeint_t(max64, ~0ULL)};
	CheckFamilyAgainstModel(Family<hugeint_t>{LogicalType::HUGEINT, values, SignedOrder}, 21);
}

TEST(ComparisonSelectHugeint, UnsignedMatchTheModel) {
	std::vector<uhugeint_t> values = {uhugeint_t(0),        uhugeint_t(1),           uhugeint_t(0, ~0ULL),
	                                  uhugeint_t(1, 0),     uhugeint_t(1, 1),        uhugeint_t(1ULL << 63, 0),
	                                  uhugeint_t(~0ULL, 0), uhugeint_t(~0ULL, ~0ULL)};
	CheckFamilyAgainstModel(Family<uhugeint_t>{LogicalType::UHUGEINT, values, UnsignedOrder}, 22);
}

template <class T, class OP>
bool Holds(const LogicalType &type, T left_value, T right_value) {
	auto left = MakeConstant<T>(type, left_value);
	auto right = MakeFlat<T>(type, Rows<T>{right_value});
	SelectionVector true_sel(1);
	return BinaryExecutor::Select<T, T, OP>(left, right, nullptr, 1, &true_sel, nullptr) == 1;
}

TEST(ComparisonSelectHugeint, UpperHalfDecidesFirst) {
	// signed: the upper half of -1 is negative, whatever its lower half
	EXPECT_FALSE((Holds<hugeint_t, GreaterThan>(LogicalType::HUGEINT, hugeint_t(-1), hugeint_t(0))));
	EXPECT_TRUE((Holds<hugeint_t, GreaterThan>(LogicalType::HUGEINT, hugeint_t(0), hugeint_t(-1))));
	// unsigned: 2^64 against 2^64 - 1
	EXPECT_TRUE((Holds<uhugeint_t, GreaterThan>(LogicalType::UHUGEINT, uhugeint_t(1, 0), uhugeint_t(0, ~0ULL))));
	// equal values: greater-or-equal both ways, greater neither way
	for (auto value : {hugeint_t(5), hugeint_t(-7, 3)}) {
		EXPECT_TRUE((Holds<hugeint_t, GreaterThanEquals>(LogicalType::HUGEINT, value, value)));
		EXPECT_FALSE((Holds<hugeint_t, GreaterThan>(LogicalType::HUGEINT, value, value)));
		EXPECT_TRUE((Holds<hugeint_t, Equals>(LogicalType::HUGEINT, value, value)));
		EXPECT_FALSE((Holds<hugeint_t, NotEquals>(LogicalType::HUGEINT, value, value)));
	}
	EXPECT_TRUE((Holds<uhugeint_t, GreaterThanEquals>(LogicalType::UHUGEINT, uhugeint_t(3, 4), uhugeint_t(3, 4))));
	EXPECT_FALSE((Holds<uhugeint_t, GreaterThan>(LogicalType::UHUGEINT, uhugeint_t(3, 4), uhugeint_t(3, 4))));
}

} // namespace
} // namespace vellum
