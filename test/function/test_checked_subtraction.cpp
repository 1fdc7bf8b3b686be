#include "vellum/common/exception.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"

#include "../helpers/error_capture.hpp"
#include "arithmetic_binding_fixture.hpp"
#include "arithmetic_test_helpers.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vellum {
namespace {

using namespace arithmetic_test;

//! "-" as the binder gives it for two arguments of one integer type, run over vectors.
class CheckedSubtraction : public ArithmeticBindingFixture {
protected:
	Vector Subtract(const LogicalType &type, Vector &left, Vector &right, idx_t count) {
		auto bound = Bind("-", {type, type});
		EXPECT_EQ(bound->return_type, type);
		EXPECT_EQ(bound->function.errors, FunctionErrors::CAN_THROW_RUNTIME_ERROR);
		return RunKernel(bound->function.function, left, right, count, type);
	}
	std::string Error(const LogicalType &type, const Value &left, const Value &right) {
		auto l = Flat(type, {left});
		auto r = Constant(right);
		return ErrorMessage<OutOfRangeException>([&] { Subtract(type, l, r, 1); });
	}
	Value Difference(const LogicalType &type, const Value &left, const Value &right) {
		auto l = Constant(left);
		auto r = Flat(type, {right});
		return Subtract(type, l, r, 1).GetValue(0);
	}
};

hugeint_t HugeintMinimum() {
	return hugeint_t(std::numeric_limits<int64_t>::min(), 0);
}
hugeint_t HugeintMaximum() {
	return hugeint_t(std::numeric_limits<int64_t>::max(), std::numeric_limits<uint64_t>::max());
}

TEST_F(CheckedSubtraction, DifferencesOutsideTheTypeRaiseWithTheirOperands) {
	struct Case {
		LogicalType type;
		Value left;
		Value right;
		const char *message;
	};
	const int64_t bigint_min = std::numeric_limits<int64_t>::min();
	const int64_t bigint_max = std::numeric_limits<int64_t>::max();
	Case cases[] = {
	    {LogicalType::TINYINT, Value::TINYINT(-128), Value::TINYINT(1), "Overflow in subtraction of INT8 (-128 - 1)!"},
	    {LogicalType::TINYINT, Value::TINYINT(127), Value::TINYINT(-1), "Overflow in subtraction of INT8 (127 - -1)!"},
	    {LogicalType::SMALLINT, Value::SMALLINT(-32768), Value::SMALLINT(1),
	     "Overflow in subtraction of INT16 (-32768 - 1)!"},
	    {LogicalType::INTEGER, Value::INTEGER(2147483647), Value::INTEGER(-1),
	     "Overflow in subtraction of INT32 (2147483647 - -1)!"},
	    {LogicalType::BIGINT, Value::BIGINT(bigint_min), Value::BIGINT(1),
	     "Overflow in subtraction of INT64 (-9223372036854775808 - 1)!"},
	    {LogicalType::BIGINT, Value::BIGINT(bigint_max), Value::BIGINT(-1),
	     "Overflow in subtraction of INT64 (9223372036854775807 - -1)!"},
	    {LogicalType::HUGEINT, Value::HUGEINT(HugeintMinimum()), Value::HUGEINT(hugeint_t(1)),
	     "Overflow in subtraction of INT128 (-170141183460469231731687303715884105728 - 1)!"},
	    {LogicalType::HUGEINT, Value::HUGEINT(HugeintMaximum()), Value::HUGEINT(hugeint_t(-1)),
	     "Overflow in subtraction of INT128 (170141183460469231731687303715884105727 - -1)!"},
	    {LogicalType::UTINYINT, Value::UTINYINT(0), Value::UTINYINT(1), "Overflow in subtraction of UINT8 (0 - 1)!"},
	    {LogicalType::USMALLINT, Value::USMALLINT(1), Value::USMALLINT(65535),
	     "Overflow in subtraction of UINT16 (1 - 65535)!"},
	    {LogicalType::UINTEGER, Value::UINTEGER(7), Value::UINTEGER(4294967295U),
	     "Overflow in subtraction of UINT32 (7 - 4294967295)!"},
	    {LogicalType::UBIGINT, Value::UBIGINT(0), Value::UBIGINT(18446744073709551615ULL),
	     "Overflow in subtraction of UINT64 (0 - 18446744073709551615)!"},
	    {LogicalType::UHUGEINT, Value::UHUGEINT(uhugeint_t(0)), Value::UHUGEINT(uhugeint_t(1)),
	     "Overflow in subtraction of UINT128 (0 - 1)!"},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.message);
		EXPECT_EQ(Error(row.type, row.left, row.right), row.message);
	}
}

TEST_F(CheckedSubtraction, DifferencesAtTheEdgesAreExact) {
	struct Case {
		LogicalType type;
		Value left;
		Value right;
		Value difference;
	};
	const uint64_t all_bits = std::numeric_limits<uint64_t>::max();
	Case cases[] = {
	    {LogicalType::TINYINT, Value::TINYINT(-1), Value::TINYINT(127), Value::TINYINT(-128)},
	    {LogicalType::SMALLINT, Value::SMALLINT(32767), Value::SMALLINT(32767), Value::SMALLINT(0)},
	    {LogicalType::INTEGER, Value::INTEGER(-1), Value::INTEGER(2147483647), Value::INTEGER(-2147483647 - 1)},
	    {LogicalType::BIGINT, Value::BIGINT(-1), Value::BIGINT(std::numeric_limits<int64_t>::max()),
	     Value::BIGINT(std::numeric_limits<int64_t>::min())},
	    {LogicalType::HUGEINT, Value::HUGEINT(hugeint_t(-1)), Value::HUGEINT(HugeintMaximum()),
	     Value::HUGEINT(HugeintMinimum())},
	    {LogicalType::UTINYINT, Value::UTINYINT(255), Value::UTINYINT(255), Value::UTINYINT(0)},
	    {LogicalType::USMALLINT, Value::USMALLINT(65535), Value::USMALLINT(0), Value::USMALLINT(65535)},
	    {LogicalType::UINTEGER, Value::UINTEGER(5), Value::UINTEGER(5), Value::UINTEGER(0)},
	    {LogicalType::UBIGINT, Value::UBIGINT(all_bits), Value::UBIGINT(1), Value::UBIGINT(all_bits - 1)},
	    {LogicalType::UHUGEINT, Value::UHUGEINT(uhugeint_t(all_bits, all_bits)),
	     Value::UHUGEINT(uhugeint_t(all_bits, all_bits)), Value::UHUGEINT(uhugeint_t(0))},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.type.ToString());
		EXPECT_EQ(Difference(row.type, row.left, row.right), row.difference);
	}
}

TEST_F(CheckedSubtraction, TheFirstFailingRowInRowOrderIsReportedAndNullRowsNeverFail) {
	auto type = LogicalType::TINYINT;
	// row 0 would overflow but is NULL on the right; rows 2 and 3 overflow
	auto left = Flat(type, {Value::TINYINT(-128), Value::TINYINT(5), Value::TINYINT(-100), Value::TINYINT(-128)});
	auto right = Flat(type, {Value(type), Value::TINYINT(3), Value::TINYINT(100), Value::TINYINT(1)});
	for (auto layout : {Layout::FLAT, Layout::DICTIONARY}) {
		SCOPED_TRACE(LayoutName(layout));
		vector<Value> left_rows;
		vector<Value> right_rows;
		for (idx_t i = 0; i < 4; i++) {
			left_rows.push_back(left.GetValue(i));
			right_rows.push_back(right.GetValue(i));
		}
		auto l = MakeVector(type, left_rows, layout);
		auto r = MakeVector(type, right_rows, layout);
		EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { Subtract(type, l, r, 4); }),
		          "Overflow in subtraction of INT8 (-100 - 100)!");
	}

	// only the NULL row would overflow: the result has it NULL and the other rows computed
	auto safe_left = Flat(type, {Value::TINYINT(-128), Value::TINYINT(5)});
	auto safe_right = Flat(type, {Value(type), Value::TINYINT(3)});
	EXPECT_EQ(RowsText(Subtract(type, safe_left, safe_right, 2), 2), "NULL, 2");
	// a constant NULL on either side gives a constant NULL, even beside overflowing values
	auto null = Constant(Value(type));
	auto minimum = Flat(type, {Value::TINYINT(-128), Value::TINYINT(-128)});
	auto constant_null = Subtract(type, minimum, null, 2);
	EXPECT_EQ(constant_null.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(constant_null));
	auto one = Constant(Value::TINYINT(1));
	auto both_null = Subtract(type, null, one, 2048);
	EXPECT_TRUE(ConstantVector::IsNull(both_null));
}

TEST_F(CheckedSubtraction, ScalarOperationIsExactForOtherCallers) {
	EXPECT_EQ((SubtractOperatorOverflowCheck::Operation<int64_t, int64_t, int64_t>(-5, 9223372036854775803LL)),
	          std::numeric_limits<int64_t>::min());
	EXPECT_EQ(ErrorMessage<OutOfRangeException>(
	              [] { SubtractOperatorOverflowCheck::Operation<int32_t, int32_t, int32_t>(-2147483647 - 1, 1); }),
	          "Overflow in subtraction of INT32 (-2147483648 - 1)!");
}

} // namespace
} // namespace vellum
