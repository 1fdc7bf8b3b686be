#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/arithmetic_kernel_selection.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"

#include "../helpers/error_capture.hpp"
#include "arithmetic_test_helpers.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace vellum {
namespace {

using namespace arithmetic_test;

using kernel_pointer_t = void (*)(DataChunk &, ExpressionState &, Vector &);

kernel_pointer_t Target(const scalar_function_t &kernel) {
	auto target = kernel.target<kernel_pointer_t>();
	return target ? *target : nullptr;
}

//! Rows 0, 1, 2, ...; NULL where the row index is a multiple of null_every (not row 0).
vector<Value> IntegerRows(idx_t count, idx_t null_every, int32_t offset) {
	vector<Value> rows;
	for (idx_t i = 0; i < count; i++) {
		if (i > 0 && i % null_every == 0) {
			rows.push_back(Value(LogicalType::INTEGER));
		} else {
			rows.push_back(Value::INTEGER(int32_t(i) + offset));
		}
	}
	return rows;
}

TEST(ArithmeticKernels, EveryPairOfLayoutsPropagatesNulls) {
	const Layout layouts[] = {Layout::FLAT, Layout::CONSTANT, Layout::DICTIONARY};
	auto kernel = GetScalarIntegerFunction<AddOperatorOverflowCheck>(PhysicalType::INT32);
	for (idx_t count : {idx_t(3), idx_t(130), idx_t(2049)}) {
		auto left_rows = IntegerRows(count, 5, 1000);
		auto right_rows = IntegerRows(count, 7, -3);
		for (auto left_layout : layouts) {
			for (auto right_layout : layouts) {
				SCOPED_TRACE(std::to_string(count) + " rows, " + LayoutName(left_layout) + " + " +
				             LayoutName(right_layout));
				auto left = MakeVector(LogicalType::INTEGER, left_rows, left_layout);
				auto right = MakeVector(LogicalType::INTEGER, right_rows, right_layout);
				auto result = RunKernel(kernel, left, right, count, LogicalType::INTEGER);
				const bool both_constant = left_layout == Layout::CONSTANT && right_layout == Layout::CONSTANT;
				EXPECT_EQ(result.GetVectorType(),
				          both_constant ? VectorType::CONSTANT_VECTOR : VectorType::FLAT_VECTOR);
				for (idx_t i = 0; i < count; i++) {
					auto &l = left_rows[left_layout == Layout::CONSTANT ? 0 : i];
					auto &r = right_rows[right_layout == Layout::CONSTANT ? 0 : i];
					auto expected = l.IsNull() || r.IsNull()
					                    ? Value(LogicalType::INTEGER)
					                    : Value::INTEGER(l.GetValue<int32_t>() + r.GetValue<int32_t>());
					ASSERT_EQ(result.GetValue(i).ToString(), expected.ToString()) << "row " << i;
				}
			}
		}
	}
}

TEST(ArithmeticKernels, SequenceInputsAreReadThroughTheirValues) {
	auto kernel = GetScalarIntegerFunction<MultiplyOperator>(PhysicalType::INT64);
	for (idx_t count : {idx_t(5), idx_t(2049)}) {
		SCOPED_TRACE(std::to_string(count) + " rows");
		Vector sequence(LogicalType::BIGINT, count);
		sequence.Sequence(10, 3, count);
		auto factors = MakeVector(LogicalType::BIGINT, vector<Value>(count, Value::BIGINT(2)), Layout::DICTIONARY);
		auto result = RunKernel(kernel, sequence, factors, count, LogicalType::BIGINT);
		EXPECT_EQ(result.GetVectorType(), VectorType::FLAT_VECTOR);
		for (idx_t i = 0; i < count; i++) {
			ASSERT_EQ(result.GetValue(i), Value::BIGINT(2 * (10 + 3 * int64_t(i)))) << "row " << i;
		}
	}
}

TEST(ArithmeticKernels, ConstantsComputeOnceAndNullsShortCut) {
	auto subtract = GetScalarIntegerFunction<SubtractOperator>(PhysicalType::INT32);
	auto seven = Constant(Value::INTEGER(7));
	auto ten = Constant(Value::INTEGER(10));
	auto difference = RunKernel(subtract, seven, ten, 0, LogicalType::INTEGER);
	EXPECT_EQ(difference.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(difference.GetValue(0), Value::INTEGER(-3));

	auto null = Constant(Value(LogicalType::INTEGER));
	auto with_null = RunKernel(subtract, seven, null, 1, LogicalType::INTEGER);
	EXPECT_EQ(with_null.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(with_null));

	// a constant NULL beside a flat vector skips the flat side entirely
	auto flat = Flat(LogicalType::INTEGER, {Value::INTEGER(1), Value::INTEGER(2)});
	auto flat_null = RunKernel(subtract, null, flat, 2, LogicalType::INTEGER);
	EXPECT_EQ(flat_null.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(flat_null));
	// beside a dictionary it goes the generic way: a flat result with every row NULL
	auto dictionary = MakeVector(LogicalType::INTEGER, {Value::INTEGER(1), Value::INTEGER(2)}, Layout::DICTIONARY);
	auto generic_null = RunKernel(subtract, null, dictionary, 2, LogicalType::INTEGER);
	EXPECT_EQ(generic_null.GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_EQ(RowsText(generic_null, 2), "NULL, NULL");

	auto hundred = Constant(Value::INTEGER(100));
	auto right = Flat(LogicalType::INTEGER, {Value::INTEGER(1), Value::INTEGER(2), Value(LogicalType::INTEGER)});
	EXPECT_EQ(RowsText(RunKernel(subtract, hundred, right, 3, LogicalType::INTEGER), 3), "99, 98, NULL");
}

TEST(ArithmeticKernels, FlatResultsShareOrCombineValidityWithoutWritingInputs) {
	auto multiply = GetScalarIntegerFunction<MultiplyOperatorOverflowCheck>(PhysicalType::INT32);
	auto left = Flat(LogicalType::INTEGER, {Value::INTEGER(5), Value(LogicalType::INTEGER), Value::INTEGER(7)});
	auto two = Constant(Value::INTEGER(2));
	auto product = RunKernel(multiply, left, two, 3, LogicalType::INTEGER);
	EXPECT_EQ(RowsText(product, 3), "10, NULL, 14");
	EXPECT_EQ(FlatVector::Validity(product).GetData(), FlatVector::Validity(left).GetData());

	vector<Value> left_rows;
	vector<Value> right_rows;
	for (int32_t i = 0; i < 100; i++) {
		left_rows.push_back(i == 3 ? Value(LogicalType::INTEGER) : Value::INTEGER(i));
		right_rows.push_back(i == 70 ? Value(LogicalType::INTEGER) : Value::INTEGER(1));
	}
	auto l = Flat(LogicalType::INTEGER, left_rows);
	auto r = Flat(LogicalType::INTEGER, right_rows);
	auto sum = RunKernel(GetScalarIntegerFunction<AddOperator>(PhysicalType::INT32), l, r, 100, LogicalType::INTEGER);
	for (idx_t i = 0; i < 100; i++) {
		EXPECT_EQ(sum.GetValue(i).IsNull(), i == 3 || i == 70) << "row " << i;
	}
	EXPECT_TRUE(FlatVector::Validity(l).RowIsValid(70));
	EXPECT_TRUE(FlatVector::Validity(r).RowIsValid(3));

	// a whole word of NULLs is skipped; the partial last word is still computed
	vector<Value> sparse;
	for (int32_t i = 0; i < 130; i++) {
		sparse.push_back(i >= 64 && i < 128 ? Value(LogicalType::INTEGER) : Value::INTEGER(i));
	}
	auto s = Flat(LogicalType::INTEGER, sparse);
	auto one = Constant(Value::INTEGER(1));
	auto shifted =
	    RunKernel(GetScalarIntegerFunction<AddOperator>(PhysicalType::INT32), s, one, 130, LogicalType::INTEGER);
	EXPECT_EQ(shifted.GetValue(63), Value::INTEGER(64));
	EXPECT_TRUE(shifted.GetValue(100).IsNull());
	EXPECT_EQ(shifted.GetValue(129), Value::INTEGER(130));

	auto empty = RunKernel(multiply, left, two, 0, LogicalType::INTEGER);
	EXPECT_EQ(empty.GetVectorType(), VectorType::FLAT_VECTOR);
}

TEST(ArithmeticKernels, PlainKernelsWrapAndCheckedKernelsStopAtTheFirstOverflow) {
	auto a = Constant(Value::TINYINT(100));
	EXPECT_EQ(
	    RunKernel(GetScalarIntegerFunction<AddOperator>(PhysicalType::INT8), a, a, 1, LogicalType::TINYINT).GetValue(0),
	    Value::TINYINT(-56));

	auto column = Flat(LogicalType::INTEGER,
	                   {Value::INTEGER(1), Value::INTEGER(2147483647), Value::INTEGER(5), Value::INTEGER(2147483646)});
	auto one = Constant(Value::INTEGER(1));
	auto two = Constant(Value::INTEGER(2));
	auto checked_add = GetScalarIntegerFunction<AddOperatorOverflowCheck>(PhysicalType::INT32);
	Vector result(LogicalType::INTEGER);
	DataChunk chunk;
	chunk.columns.emplace_back(column);
	chunk.columns.emplace_back(two);
	chunk.SetRowCount(4);
	BoundConstantExpression expression{Value(LogicalType::INTEGER)};
	ExpressionExecutorState root;
	ExpressionState state(expression, root);
	// rows 1 and 3 both overflow; the lower one is reported, the row before it is written
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { checked_add(chunk, state, result); }),
	          "Overflow in addition of INT32 (2147483647 + 2)!");
	EXPECT_EQ(FlatVector::GetData<int32_t>(result)[0], 3);

	auto with_null = Flat(LogicalType::INTEGER, {Value::INTEGER(2147483647), Value(LogicalType::INTEGER)});
	auto null_right = Flat(LogicalType::INTEGER, {Value(LogicalType::INTEGER), Value::INTEGER(2147483647)});
	EXPECT_EQ(RowsText(RunKernel(checked_add, with_null, null_right, 2, LogicalType::INTEGER), 2), "NULL, NULL");

	struct Case {
		const char *name;
		PhysicalType type;
		LogicalType logical_type;
		Value left;
		Value right;
		bool multiply;
		const char *message;
	};
	Case cases[] = {
	    {"TINYINT", PhysicalType::INT8, LogicalType::TINYINT, Value::TINYINT(127), Value::TINYINT(1), false,
	     "Overflow in addition of INT8 (127 + 1)!"},
	    {"SMALLINT", PhysicalType::INT16, LogicalType::SMALLINT, Value::SMALLINT(-32768), Value::SMALLINT(-1), false,
	     "Overflow in addition of INT16 (-32768 + -1)!"},
	    {"BIGINT", PhysicalType::INT64, LogicalType::BIGINT, Value::BIGINT(int64_t(1) << 62), Value::BIGINT(2), true,
	     "Overflow in multiplication of INT64 (4611686018427387904 * 2)!"},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.name);
		auto kernel = row.multiply ? GetScalarIntegerFunction<MultiplyOperatorOverflowCheck>(row.type)
		                           : GetScalarIntegerFunction<AddOperatorOverflowCheck>(row.type);
		auto left = Flat(row.logical_type, {row.left});
		auto right = Constant(row.right);
		EXPECT_EQ(ErrorMessage<OutOfRangeException>([&] { RunKernel(kernel, left, right, 1, row.logical_type); }),
		          row.message);
	}
}

TEST(ArithmeticKernels, DecimalKernelsOfStorageWithoutDecimalsFailAtTheirFirstValidRow) {
	auto kernel = GetScalarBinaryFunction<DecimalAddOverflowCheck>(PhysicalType::INT8);
	auto zero = Flat(LogicalType::TINYINT, {Value::TINYINT(0)});
	EXPECT_EQ(ErrorMessage<InternalException>([&] { RunKernel(kernel, zero, zero, 1, LogicalType::TINYINT); }),
	          "Unimplemented type for TryDecimalAdd");
	auto nulls = Flat(LogicalType::TINYINT, {Value(LogicalType::TINYINT), Value(LogicalType::TINYINT)});
	auto values = Flat(LogicalType::TINYINT, {Value::TINYINT(1), Value::TINYINT(2)});
	EXPECT_EQ(RowsText(RunKernel(kernel, nulls, values, 2, LogicalType::TINYINT), 2), "NULL, NULL");

	auto multiply = GetScalarBinaryFunction<DecimalMultiplyOverflowCheck>(PhysicalType::DOUBLE);
	auto d = Flat(LogicalType::DOUBLE, {Value::DOUBLE(1)});
	EXPECT_EQ(ErrorMessage<InternalException>([&] { RunKernel(multiply, d, d, 1, LogicalType::DOUBLE); }),
	          "Unimplemented type for TryDecimalMultiply");
}

TEST(ArithmeticKernels, SelectionByPhysicalType) {
	EXPECT_EQ(Target(GetScalarBinaryFunction<AddOperator>(PhysicalType::INT32)),
	          Target(GetScalarIntegerFunction<AddOperator>(PhysicalType::INT32)));
	EXPECT_NE(Target(GetScalarIntegerFunction<AddOperator>(PhysicalType::INT32)), nullptr);
	EXPECT_NE(Target(GetScalarBinaryFunction<DecimalAddOverflowCheck>(PhysicalType::FLOAT)), nullptr);

	EXPECT_EQ(ErrorMessage<NotImplementedException>([] { GetScalarIntegerFunction<AddOperator>(PhysicalType::FLOAT); }),
	          "Unimplemented type for GetScalarBinaryFunction: FLOAT");
	EXPECT_EQ(
	    ErrorMessage<NotImplementedException>([] { GetScalarBinaryFunction<SubtractOperator>(PhysicalType::BOOL); }),
	    "Unimplemented type for GetScalarBinaryFunction: BOOL");
	EXPECT_EQ(ErrorMessage<NotImplementedException>(
	              [] { GetScalarBinaryFunction<DecimalAddOverflowCheck>(PhysicalType::INTERVAL); }),
	          "Unimplemented type for GetScalarBinaryFunction: INTERVAL");

	// the 128-bit members compute in their own value type
	auto huge = Constant(Value::HUGEINT(hugeint_t(1, 0)));
	auto result = RunKernel(GetScalarIntegerFunction<MultiplyOperator>(PhysicalType::INT128), huge, huge, 1,
	                        LogicalType::HUGEINT);
	EXPECT_EQ(result.GetValue(0), Value::HUGEINT(hugeint_t(0)));
	auto unsigned_huge = Constant(Value::UHUGEINT(uhugeint_t(0, 5)));
	auto unsigned_result = RunKernel(GetScalarIntegerFunction<SubtractOperatorOverflowCheck>(PhysicalType::UINT128),
	                                 unsigned_huge, unsigned_huge, 1, LogicalType::UHUGEINT);
	EXPECT_EQ(unsigned_result.GetValue(0), Value::UHUGEINT(uhugeint_t(0, 0)));
}

TEST(ArithmeticKernels, BrokenCallsAreInternalErrors) {
	auto kernel = GetScalarIntegerFunction<AddOperator>(PhysicalType::INT32);
	auto bigint = Flat(LogicalType::BIGINT, {Value::BIGINT(1)});
	auto integer = Flat(LogicalType::INTEGER, {Value::INTEGER(1)});
	EXPECT_EQ(ErrorMessage<InternalException>([&] { RunKernel(kernel, bigint, integer, 1, LogicalType::INTEGER); }),
	          "Expected vector of type INT32, but found vector of type INT64");
	auto dictionary = MakeVector(LogicalType::BIGINT, {Value::BIGINT(1)}, Layout::DICTIONARY);
	EXPECT_EQ(ErrorMessage<InternalException>([&] { RunKernel(kernel, integer, dictionary, 1, LogicalType::INTEGER); }),
	          "Expected unified vector format of type INT32, but found type INT64");
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&] { RunKernel(kernel, vector<Vector *>{&integer}, 1, LogicalType::INTEGER); }),
	          "Attempted to access index 1 within vector of size 1");
	// without columns the missing right operand is still the one reported
	EXPECT_EQ(ErrorMessage<InternalException>([&] { RunKernel(kernel, vector<Vector *>{}, 0, LogicalType::INTEGER); }),
	          "Attempted to access index 1 within vector of size 0");
	auto unsigned_kernel = GetScalarIntegerFunction<AddOperator>(PhysicalType::UINT16);
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&] { RunKernel(unsigned_kernel, integer, integer, 1, LogicalType::USMALLINT); }),
	          "Expected vector of type UINT16, but found vector of type INT32");

	// a one-byte member also takes BOOL vectors
	auto boolean = Flat(LogicalType::BOOLEAN, {Value::BOOLEAN(true)});
	auto added =
	    RunKernel(GetScalarIntegerFunction<AddOperator>(PhysicalType::INT8), boolean, boolean, 1, LogicalType::TINYINT);
	EXPECT_EQ(added.GetValue(0), Value::TINYINT(2));
}

} // namespace
} // namespace vellum
