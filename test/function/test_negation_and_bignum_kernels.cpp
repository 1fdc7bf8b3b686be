#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/function/scalar/operator/bignum_arithmetic.hpp"
#include "vellum/function/scalar/operators.hpp"

#include "../helpers/error_capture.hpp"
#include "arithmetic_test_helpers.hpp"
#include "bignum_test_helpers.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vellum {
namespace {

using namespace arithmetic_test;
using bignum_test::Encode;

Vector Negate(const LogicalType &type, Vector &input, idx_t count) {
	return RunKernel(SubtractFunction::GetFunction(type).function, vector<Vector *>{&input}, count, type);
}

TEST(NegationKernels, NullRowsAreNeverNegated) {
	auto column = Flat(LogicalType::INTEGER,
	                   {Value::INTEGER(5), Value::INTEGER(std::numeric_limits<int32_t>::min()), Value::INTEGER(-7)});
	FlatVector::SetNull(column, 1, true);
	auto result = Negate(LogicalType::INTEGER, column, 3);
	EXPECT_EQ(result.GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_EQ(RowsText(result, 3), "-5, NULL, 7");
	EXPECT_EQ(FlatVector::Validity(result).GetData(), FlatVector::Validity(column).GetData());

	auto constant = Constant(Value::SMALLINT(12));
	auto constant_result = Negate(LogicalType::SMALLINT, constant, 1);
	EXPECT_EQ(constant_result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(constant_result.GetValue(0), Value::SMALLINT(-12));
	auto null = Constant(Value(LogicalType::BIGINT));
	EXPECT_TRUE(ConstantVector::IsNull(Negate(LogicalType::BIGINT, null, 1)));

	auto dictionary =
	    MakeVector(LogicalType::UTINYINT, {Value::UTINYINT(1), Value(LogicalType::UTINYINT)}, Layout::DICTIONARY);
	auto dictionary_result = Negate(LogicalType::UTINYINT, dictionary, 2);
	EXPECT_EQ(dictionary_result.GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_EQ(RowsText(dictionary_result, 2), "255, NULL");

	auto smallest = Flat(LogicalType::TINYINT, {Value::TINYINT(1), Value::TINYINT(-128)});
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { Negate(LogicalType::TINYINT, smallest, 2); }),
	          "Overflow in negation of integer!");
	auto interval = Flat(LogicalType::INTERVAL, {Value::INTERVAL(1, 2, 3)});
	EXPECT_EQ(Negate(LogicalType::INTERVAL, interval, 1).GetValue(0).ToString(),
	          Value::INTERVAL(-1, -2, -3).ToString());
	auto huge = Flat(LogicalType::UHUGEINT, {Value::UHUGEINT(uhugeint_t(0, 1))});
	EXPECT_EQ(Negate(LogicalType::UHUGEINT, huge, 1).GetValue(0),
	          Value::UHUGEINT(uhugeint_t(~uint64_t(0), ~uint64_t(0))));
}

Value Bignum(int64_t value) {
	return Value::BIGNUM(Encode(value));
}

TEST(BignumKernels, AddSubtractAndNegateRowByRow) {
	auto left = Flat(LogicalType::BIGNUM, {Bignum(256), Bignum(-5), Value(LogicalType::BIGNUM), Bignum(1000000)});
	auto right = Flat(LogicalType::BIGNUM, {Bignum(-1), Bignum(-5), Bignum(3), Bignum(1000000)});
	auto sum = RunKernel(BignumAdd, left, right, 4, LogicalType::BIGNUM);
	auto difference = RunKernel(BignumSubtract, left, right, 4, LogicalType::BIGNUM);
	const std::string expected_sums[] = {Encode(255), Encode(-10), "", Encode(2000000)};
	const std::string expected_differences[] = {Encode(257), Encode(0), "", Encode(0)};
	for (idx_t i = 0; i < 4; i++) {
		SCOPED_TRACE(i);
		if (i == 2) {
			EXPECT_TRUE(sum.GetValue(i).IsNull());
			EXPECT_TRUE(difference.GetValue(i).IsNull());
			continue;
		}
		EXPECT_EQ(StringValue::Get(sum.GetValue(i)), expected_sums[i]);
		EXPECT_EQ(StringValue::Get(difference.GetValue(i)), expected_differences[i]);
	}
	// the right operand was negated in a copy of its own
	EXPECT_EQ(StringValue::Get(right.GetValue(0)), Encode(-1));

	auto null = Constant(Value(LogicalType::BIGNUM));
	auto constant_null = RunKernel(BignumAdd, null, right, 4, LogicalType::BIGNUM);
	EXPECT_EQ(constant_null.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(constant_null));
}

TEST(BignumKernels, LongValuesStayUntouchedAndCompleteTheirPrefix) {
	// 20 data bytes: stored outside the string record
	const std::string magnitude = "\x12\x34\x56\x78\x9a\xbc\xde\xf0\x11\x22\x33\x44\x55\x66\x77\x88\x99\xaa\xbb\xcc";
	const auto positive = Encode(false, magnitude);
	const auto negative = Encode(true, magnitude);
	auto values = Flat(LogicalType::BIGNUM, {Value::BIGNUM(positive)});
	auto negated = RunKernel(BignumNegate, vector<Vector *>{&values}, 1, LogicalType::BIGNUM);
	EXPECT_EQ(StringValue::Get(negated.GetValue(0)), negative);
	auto twice = RunKernel(BignumNegate, vector<Vector *>{&negated}, 1, LogicalType::BIGNUM);
	EXPECT_EQ(StringValue::Get(twice.GetValue(0)), positive);
	// equal to the same number made by addition: the record's prefix matches its bytes
	auto zero = Flat(LogicalType::BIGNUM, {Bignum(0)});
	auto added = RunKernel(BignumSubtract, zero, values, 1, LogicalType::BIGNUM);
	EXPECT_TRUE(string_t::StringComparisonOperators::Equals(FlatVector::GetData<string_t>(added)[0],
	                                                        FlatVector::GetData<string_t>(negated)[0]));

	auto difference = RunKernel(BignumSubtract, values, values, 1, LogicalType::BIGNUM);
	EXPECT_EQ(StringValue::Get(difference.GetValue(0)), Encode(0));
	EXPECT_EQ(StringValue::Get(values.GetValue(0)), positive);
}

} // namespace
} // namespace vellum
