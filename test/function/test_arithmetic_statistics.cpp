#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/arithmetic_kernel_selection.hpp"
#include "vellum/function/scalar/operator/decimal_arithmetic_bind.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"

#include "arithmetic_binding_fixture.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vellum {
namespace {

using kernel_pointer_t = void (*)(DataChunk &, ExpressionState &, Vector &);

kernel_pointer_t Target(const scalar_function_t &kernel) {
	auto target = kernel.target<kernel_pointer_t>();
	return target ? *target : nullptr;
}

BaseStatistics Range(const LogicalType &type, const Value &min, const Value &max, bool has_null = false) {
	auto stats = NumericStats::CreateEmpty(type);
	NumericStats::SetMin(stats, min.DefaultCastAs(type));
	NumericStats::SetMax(stats, max.DefaultCastAs(type));
	if (has_null) {
		stats.SetHasNull();
	}
	return stats;
}

std::string Bounds(const BaseStatistics &stats) {
	std::string min = NumericStats::HasMin(stats) ? NumericStats::Min(stats).ToString() : "-";
	std::string max = NumericStats::HasMax(stats) ? NumericStats::Max(stats).ToString() : "-";
	return "[" + min + ", " + max + "]";
}

class ArithmeticStatistics : public arithmetic_test::ArithmeticBindingFixture {
protected:
	//! The statistics callback of the bound call, run with the argument statistics.
	unique_ptr<BaseStatistics> Propagate(BoundFunctionExpression &bound, vector<BaseStatistics> arguments) {
		FunctionStatisticsInput input(bound, bound.bind_data.get(), arguments, nullptr);
		EXPECT_NE(bound.function.statistics, nullptr);
		return bound.function.statistics(context, input);
	}
};

TEST_F(ArithmeticStatistics, IntegerRangesFollowTheOperation) {
	const auto I = LogicalType::INTEGER;
	struct Case {
		const char *name;
		int32_t left_min, left_max, right_min, right_max;
		const char *expected;
		kernel_pointer_t plain;
	};
	Case cases[] = {
	    {"+", 0, 100, 0, 100, "[0, 200]", Target(GetScalarIntegerFunction<AddOperator>(PhysicalType::INT32))},
	    {"-", 10, 20, 1, 5, "[5, 19]", Target(GetScalarIntegerFunction<SubtractOperator>(PhysicalType::INT32))},
	    {"*", -3, 2, -5, 4, "[-12, 15]", Target(GetScalarIntegerFunction<MultiplyOperator>(PhysicalType::INT32))},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.name);
		auto bound = Bind(row.name, {I, I});
		vector<BaseStatistics> arguments;
		arguments.push_back(Range(I, Value::INTEGER(row.left_min), Value::INTEGER(row.left_max)));
		arguments.push_back(Range(I, Value::INTEGER(row.right_min), Value::INTEGER(row.right_max), true));
		auto result = Propagate(*bound, std::move(arguments));
		ASSERT_TRUE(result);
		EXPECT_EQ(Bounds(*result), row.expected);
		EXPECT_TRUE(result->CanHaveNull());
		EXPECT_EQ(Target(bound->function.function), row.plain);
	}
}

TEST_F(ArithmeticStatistics, PossibleOverflowKeepsTheCheckedKernel) {
	auto bound = Bind("+", {LogicalType::TINYINT, LogicalType::TINYINT});
	auto checked = Target(bound->function.function);
	vector<BaseStatistics> arguments;
	arguments.push_back(Range(LogicalType::TINYINT, Value::TINYINT(100), Value::TINYINT(120)));
	arguments.push_back(Range(LogicalType::TINYINT, Value::TINYINT(10), Value::TINYINT(20)));
	auto result = Propagate(*bound, std::move(arguments));
	ASSERT_TRUE(result);
	EXPECT_EQ(Bounds(*result), "[-, -]");
	EXPECT_FALSE(result->CanHaveNull());
	EXPECT_EQ(Target(bound->function.function), checked);

	// an unknown side gives no bounds for any result type, even one without statistics
	for (LogicalType type : {LogicalType::INTEGER, LogicalType::UINTEGER}) {
		SCOPED_TRACE(type.ToString());
		auto call = Bind("*", {type, type});
		vector<BaseStatistics> unknown;
		unknown.push_back(BaseStatistics::CreateUnknown(type));
		unknown.push_back(Range(type, Value::INTEGER(1), Value::INTEGER(2)));
		auto stats = Propagate(*call, std::move(unknown));
		ASSERT_TRUE(stats);
		EXPECT_EQ(Bounds(*stats), "[-, -]");
		EXPECT_TRUE(stats->CanHaveNull());
	}
	// a side whose minimum lies above its maximum counts as unknown
	auto inverted = Bind("-", {LogicalType::INTEGER, LogicalType::INTEGER});
	vector<BaseStatistics> empty;
	empty.push_back(NumericStats::CreateEmpty(LogicalType::INTEGER));
	empty.push_back(Range(LogicalType::INTEGER, Value::INTEGER(1), Value::INTEGER(2)));
	EXPECT_EQ(Bounds(*Propagate(*inverted, std::move(empty))), "[-, -]");

	auto unsigned_call = Bind("+", {LogicalType::UINTEGER, LogicalType::UINTEGER});
	vector<BaseStatistics> known;
	known.push_back(Range(LogicalType::UINTEGER, Value::INTEGER(1), Value::INTEGER(2)));
	known.push_back(Range(LogicalType::UINTEGER, Value::INTEGER(1), Value::INTEGER(2)));
	EXPECT_EQ(Propagate(*unsigned_call, std::move(known)), nullptr);
}

TEST_F(ArithmeticStatistics, DecimalRangesClearTheOverflowCheck) {
	const auto decimal = LogicalType::DECIMAL(18, 2);
	for (bool may_overflow : {false, true}) {
		SCOPED_TRACE(may_overflow ? "sum beyond 18 digits" : "sum within 18 digits");
		auto bound = Bind("+", {decimal, decimal});
		auto &bind_data = bound->bind_data->Cast<DecimalArithmeticBindData>();
		ASSERT_TRUE(bind_data.check_overflow);
		const int64_t large = may_overflow ? 600000000000000000LL : 1000;
		vector<BaseStatistics> arguments;
		arguments.push_back(Range(decimal, Value::DECIMAL(int64_t(0), 18, 2), Value::DECIMAL(large, 18, 2)));
		arguments.push_back(Range(decimal, Value::DECIMAL(int64_t(-5), 18, 2), Value::DECIMAL(large, 18, 2)));
		auto result = Propagate(*bound, std::move(arguments));
		ASSERT_TRUE(result);
		EXPECT_EQ(bind_data.check_overflow, may_overflow);
		if (may_overflow) {
			EXPECT_EQ(Target(bound->function.function),
			          Target(GetScalarBinaryFunction<DecimalAddOverflowCheck>(PhysicalType::INT64)));
		} else {
			EXPECT_EQ(Target(bound->function.function),
			          Target(GetScalarIntegerFunction<AddOperator>(PhysicalType::INT64)));
			EXPECT_EQ(Bounds(*result), "[-0.05, 20.00]");
			EXPECT_EQ(NumericStats::Min(*result).type(), decimal);
		}
	}
}

TEST_F(ArithmeticStatistics, NegationSwapsAndNegatesTheRange) {
	auto integer = Bind("-", {LogicalType::INTEGER});
	vector<BaseStatistics> arguments;
	arguments.push_back(Range(LogicalType::INTEGER, Value::INTEGER(-5), Value::INTEGER(10), true));
	auto result = Propagate(*integer, std::move(arguments));
	EXPECT_EQ(Bounds(*result), "[-10, 5]");
	EXPECT_TRUE(result->CanHaveNull());

	vector<BaseStatistics> minimum;
	minimum.push_back(
	    Range(LogicalType::INTEGER, Value::INTEGER(std::numeric_limits<int32_t>::min()), Value::INTEGER(3)));
	auto without_bounds = Propagate(*integer, std::move(minimum));
	EXPECT_EQ(Bounds(*without_bounds), "[-, -]");
	EXPECT_FALSE(without_bounds->CanHaveNull());

	const auto decimal = LogicalType::DECIMAL(9, 2);
	auto decimal_call = Bind("-", {decimal});
	vector<BaseStatistics> decimal_range;
	decimal_range.push_back(Range(decimal, Value::DECIMAL(int32_t(-100), 9, 2), Value::DECIMAL(int32_t(250), 9, 2)));
	auto decimal_result = Propagate(*decimal_call, std::move(decimal_range));
	EXPECT_EQ(Bounds(*decimal_result), "[-2.50, 1.00]");

	for (LogicalType type : {LogicalType::UINTEGER, LogicalType::HUGEINT, LogicalType::DOUBLE}) {
		SCOPED_TRACE(type.ToString());
		auto call = Bind("-", {type});
		vector<BaseStatistics> bounded;
		bounded.push_back(Range(type, Value::INTEGER(1), Value::INTEGER(2)));
		EXPECT_EQ(Propagate(*call, std::move(bounded)), nullptr);
		vector<BaseStatistics> unknown;
		unknown.push_back(BaseStatistics::CreateUnknown(type));
		auto unknown_result = Propagate(*call, std::move(unknown));
		ASSERT_TRUE(unknown_result);
		EXPECT_EQ(Bounds(*unknown_result), "[-, -]");
		EXPECT_TRUE(unknown_result->CanHaveNull());
	}
}

} // namespace
} // namespace vellum
