// The float and double comparison selections against a model of their total order, and the
// NaN and signed-zero cases spelled out.

#include "comparison_select_model.hpp"

#include "vellum/common/operator/comparison_operators.hpp"
#include "vellum/common/vector_operations/binary_executor.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellum {
namespace {

using namespace comparison_select_test; // NOLINT: test helpers

//! Every NaN is one value above +infinity; -0.0 and +0.0 are one value.
template <class T>
int TotalOrder(const T &left, const T &right) {
	bool left_nan = std::isnan(left);
	bool right_nan = std::isnan(right);
	if (left_nan || right_nan) {
		return left_nan == right_nan ? 0 : (left_nan ? 1 : -1);
	}
	return left < right ? -1 : (right < left ? 1 : 0);
}

template <class T>
Family<T> FloatingPointFamily(const LogicalType &type) {
	using limits = std::numeric_limits<T>;
	// NaNs of both signs and two payloads
	T other_nan = -limits::quiet_NaN();
	std::vector<T> values = {-limits::infinity(),
	                         limits::lowest(),
	                         T(-1.5),
	                         T(-0.0),
	                         T(0.0),
	                         limits::denorm_min(),
	                         T(1.5),
	                         limits::max(),
	                         limits::infinity(),
	                         limits::quiet_NaN(),
	                         other_nan,
	                         limits::signaling_NaN()};
	return Family<T>{type, values, TotalOrder<T>};
}

TEST(ComparisonSelectFloatingPoint, MatchTheModel) {
	CheckFamilyAgainstModel(FloatingPointFamily<float>(LogicalType::FLOAT), 11);
	CheckFamilyAgainstModel(FloatingPointFamily<double>(LogicalType::DOUBLE), 12);
}

struct FloatCase {
	double left;
	double right;
	bool equals;
	bool greater_than;
	bool greater_than_equals;
};

template <class T, class OP>
bool Holds(const LogicalType &type, T left_value, T right_value) {
	// two flat inputs, so the outcome comes from the flat kernel's row comparison
	auto left = MakeFlat<T>(type, Rows<T>{left_value});
	auto right = MakeFlat<T>(type, Rows<T>{right_value});
	SelectionVector false_sel(1);
	return BinaryExecutor::Select<T, T, OP>(left, right, nullptr, 1, nullptr, &false_sel) == 1;
}

template <class T>
void CheckNanOrdering(const LogicalType &type) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	const double inf = std::numeric_limits<double>::infinity();
	const FloatCase cases[] = {
	    {nan, nan, true, false, true},     {nan, inf, false, true, true},  {inf, nan, false, false, false},
	    {-0.0, 0.0, true, false, true},    {0.0, -0.0, true, false, true}, {1.0, nan, false, false, false},
	    {-nan, nan, true, false, true},    {nan, -inf, false, true, true}, {inf, inf, true, false, true},
	    {-inf, -1.0, false, false, false}, {2.0, 1.0, false, true, true}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(std::to_string(test_case.left) + " vs " + std::to_string(test_case.right));
		T left = static_cast<T>(test_case.left);
		T right = static_cast<T>(test_case.right);
		EXPECT_EQ((Holds<T, Equals>(type, left, right)), test_case.equals);
		EXPECT_EQ((Holds<T, NotEquals>(type, left, right)), !test_case.equals);
		EXPECT_EQ((Holds<T, GreaterThan>(type, left, right)), test_case.greater_than);
		EXPECT_EQ((Holds<T, GreaterThanEquals>(type, left, right)), test_case.greater_than_equals);
	}
}

TEST(ComparisonSelectFloatingPoint, NanIsOneValueAboveInfinity) {
	CheckNanOrdering<float>(LogicalType::FLOAT);
	CheckNanOrdering<double>(LogicalType::DOUBLE);
}

TEST(ComparisonSelectFloatingPoint, TwoConstantNansAreEqual) {
	auto nan = MakeConstant<double>(LogicalType::DOUBLE, std::numeric_limits<double>::quiet_NaN());
	auto other_nan = MakeConstant<double>(LogicalType::DOUBLE, -std::numeric_limits<double>::quiet_NaN());
	SelectionVector true_sel(5);
	SelectionVector false_sel(5);
	EXPECT_EQ((BinaryExecutor::Select<double, double, Equals>(nan, other_nan, nullptr, 5, &true_sel, &false_sel)), 5u);
	EXPECT_EQ(Entries(true_sel, 0, 5), (std::vector<sel_t>{0, 1, 2, 3, 4}));
	EXPECT_EQ((BinaryExecutor::Select<double, double, NotEquals>(nan, other_nan, nullptr, 5, &true_sel, &false_sel)),
	          0u);
	EXPECT_EQ(Entries(false_sel, 0, 5), (std::vector<sel_t>{0, 1, 2, 3, 4}));
}

} // namespace
} // namespace vellum
