#include "vellum/common/exception.hpp"
#include "vellum/common/types/hugeint.hpp"
#include "vellum/common/types/interval.hpp"
#include "vellum/function/scalar/operator/divide.hpp"
#include "vellum/function/scalar/operator/division_kernels.hpp"
#include "vellum/main/client_context.hpp"

#include "../helpers/error_capture.hpp"
#include "arithmetic_test_helpers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vellum {
namespace {

using namespace arithmetic_test;

const double INF = std::numeric_limits<double>::infinity();
const double NAN_VALUE = std::nan("");

Value Divide(const scalar_function_t &kernel, const Value &left, const Value &right) {
	auto l = Constant(left);
	auto r = Constant(right);
	return RunKernel(kernel, l, r, 1, left.type()).GetValue(0);
}

//! The "//" or "%" kernel of a type.
template <class OP>
scalar_function_t IntegerKernel(const LogicalType &type) {
	return GetBinaryFunctionIgnoreZero<OP>(type.InternalType());
}

//! The kernel that the "/" or "%" bind installs for a FLOAT or DOUBLE call.
template <class OP>
scalar_function_t FloatingPointKernel(ClientContext &context, const LogicalType &type) {
	ScalarFunction function({type, type}, type, nullptr);
	vector<unique_ptr<Expression>> arguments;
	EXPECT_EQ(BindBinaryFloatingPoint<OP>(context, function, arguments), nullptr);
	return function.function;
}

TEST(DivisionKernels, IntegerDivisionTruncatesAndZeroDivisorsGiveNull) {
	auto divide = IntegerKernel<DivideOperator>(LogicalType::INTEGER);
	auto modulo = IntegerKernel<ModuloOperator>(LogicalType::INTEGER);
	EXPECT_EQ(Divide(divide, Value::INTEGER(7), Value::INTEGER(2)), Value::INTEGER(3));
	EXPECT_EQ(Divide(divide, Value::INTEGER(-7), Value::INTEGER(2)), Value::INTEGER(-3));
	EXPECT_EQ(Divide(divide, Value::INTEGER(7), Value::INTEGER(-2)), Value::INTEGER(-3));
	EXPECT_EQ(Divide(modulo, Value::INTEGER(-7), Value::INTEGER(2)), Value::INTEGER(-1));
	EXPECT_EQ(Divide(modulo, Value::INTEGER(7), Value::INTEGER(-2)), Value::INTEGER(1));

	const LogicalType integer_types[] = {LogicalType::TINYINT,   LogicalType::SMALLINT, LogicalType::INTEGER,
	                                     LogicalType::BIGINT,    LogicalType::HUGEINT,  LogicalType::UTINYINT,
	                                     LogicalType::USMALLINT, LogicalType::UINTEGER, LogicalType::UBIGINT,
	                                     LogicalType::UHUGEINT};
	for (auto &type : integer_types) {
		SCOPED_TRACE(type.ToString());
		auto five = Value::INTEGER(5).DefaultCastAs(type);
		auto zero = Value::INTEGER(0).DefaultCastAs(type);
		auto divided = Divide(IntegerKernel<DivideOperator>(type), five, zero);
		EXPECT_TRUE(divided.IsNull());
		EXPECT_TRUE(Divide(IntegerKernel<ModuloOperator>(type), five, zero).IsNull());
		EXPECT_TRUE(Divide(IntegerKernel<DivideOperator>(type), zero, zero).IsNull());
		EXPECT_EQ(Divide(IntegerKernel<DivideOperator>(type), five, Value::INTEGER(2).DefaultCastAs(type)),
		          Value::INTEGER(2).DefaultCastAs(type));
	}
	EXPECT_EQ(Divide(IntegerKernel<DivideOperator>(LogicalType::UBIGINT), Value::UBIGINT(18446744073709551615ULL),
	                 Value::UBIGINT(1)),
	          Value::UBIGINT(18446744073709551615ULL));
}

TEST(DivisionKernels, TheSmallestValueByMinusOneOverflows) {
	struct Case {
		LogicalType type;
		Value smallest;
		const char *message;
	};
	const hugeint_t hugeint_min(std::numeric_limits<int64_t>::min(), 0);
	Case cases[] = {
	    {LogicalType::TINYINT, Value::TINYINT(-128), "Overflow in division of -128 / -1"},
	    {LogicalType::SMALLINT, Value::SMALLINT(-32768), "Overflow in division of -32768 / -1"},
	    {LogicalType::INTEGER, Value::INTEGER(std::numeric_limits<int32_t>::min()),
	     "Overflow in division of -2147483648 / -1"},
	    {LogicalType::BIGINT, Value::BIGINT(std::numeric_limits<int64_t>::min()),
	     "Overflow in division of -9223372036854775808 / -1"},
	    {LogicalType::HUGEINT, Value::HUGEINT(hugeint_min),
	     "Overflow in division of -170141183460469231731687303715884105728 / -1"},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.type.ToString());
		auto minus_one = Value::INTEGER(-1).DefaultCastAs(row.type);
		EXPECT_EQ(ErrorMessage<OutOfRangeException>(
		              [&] { Divide(IntegerKernel<DivideOperator>(row.type), row.smallest, minus_one); }),
		          row.message);
		// the remainder would be 0, yet "%" reports the same overflow
		EXPECT_EQ(ErrorMessage<OutOfRangeException>(
		              [&] { Divide(IntegerKernel<ModuloOperator>(row.type), row.smallest, minus_one); }),
		          row.message);
	}
	auto divide = IntegerKernel<DivideOperator>(LogicalType::TINYINT);
	EXPECT_EQ(Divide(divide, Value::TINYINT(-128), Value::TINYINT(1)), Value::TINYINT(-128));
	EXPECT_EQ(Divide(divide, Value::TINYINT(-127), Value::TINYINT(-1)), Value::TINYINT(127));

	// a NULL row is never evaluated, whatever its slot holds
	auto column = Flat(LogicalType::BIGINT, {Value::BIGINT(std::numeric_limits<int64_t>::min()), Value::BIGINT(4)});
	FlatVector::SetNull(column, 0, true);
	auto minus_one = Constant(Value::BIGINT(-1));
	auto result =
	    RunKernel(IntegerKernel<DivideOperator>(LogicalType::BIGINT), column, minus_one, 2, LogicalType::BIGINT);
	EXPECT_EQ(RowsText(result, 2), "NULL, -4");
}

TEST(DivisionKernels, NullsFromZeroDivisorsStayInTheResult) {
	auto divide = IntegerKernel<DivideOperator>(LogicalType::INTEGER);
	auto column = Flat(LogicalType::INTEGER, {Value::INTEGER(1), Value(LogicalType::INTEGER), Value::INTEGER(3)});
	auto zero = Constant(Value::INTEGER(0));
	auto result = RunKernel(divide, column, zero, 3, LogicalType::INTEGER);
	EXPECT_EQ(result.GetVectorType(), VectorType::FLAT_VECTOR);
	EXPECT_EQ(RowsText(result, 3), "NULL, NULL, NULL");
	// the argument keeps its own NULL marks only
	EXPECT_EQ(RowsText(column, 3), "1, NULL, 3");

	auto five = Constant(Value::INTEGER(5));
	auto constant_result = RunKernel(divide, five, zero, 1, LogicalType::INTEGER);
	EXPECT_EQ(constant_result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(constant_result));
	auto null = Constant(Value(LogicalType::INTEGER));
	auto null_result = RunKernel(divide, null, column, 3, LogicalType::INTEGER);
	EXPECT_EQ(null_result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(null_result));

	// two flat operands: a zero divisor in a NULL row neither fails nor changes anything
	vector<Value> dividends;
	vector<Value> divisors;
	for (int32_t i = 0; i < 70; i++) {
		dividends.push_back(i % 2 == 0 ? Value(LogicalType::INTEGER) : Value::INTEGER(i * 10));
		divisors.push_back(Value::INTEGER(i % 4 == 0 ? 0 : (i % 4 == 3 ? 0 : 10)));
	}
	auto left = Flat(LogicalType::INTEGER, dividends);
	auto right = Flat(LogicalType::INTEGER, divisors);
	auto mixed = RunKernel(divide, left, right, 70, LogicalType::INTEGER);
	for (int32_t i = 0; i < 70; i++) {
		if (i % 2 == 0 || i % 4 == 3) {
			EXPECT_TRUE(mixed.GetValue(i).IsNull()) << "row " << i;
		} else {
			EXPECT_EQ(mixed.GetValue(i), Value::INTEGER(i)) << "row " << i;
		}
	}
	EXPECT_TRUE(FlatVector::Validity(right).AllValid());
	EXPECT_FALSE(FlatVector::Validity(left).RowIsValid(0));
	EXPECT_TRUE(FlatVector::Validity(left).RowIsValid(3));

	// the generic path marks zero divisors too
	auto dictionary = MakeVector(LogicalType::INTEGER, {Value::INTEGER(8), Value::INTEGER(9)}, Layout::DICTIONARY);
	auto divisor_column = MakeVector(LogicalType::INTEGER, {Value::INTEGER(0), Value::INTEGER(3)}, Layout::DICTIONARY);
	EXPECT_EQ(RowsText(RunKernel(divide, dictionary, divisor_column, 2, LogicalType::INTEGER), 2), "NULL, 3");
}

TEST(DivisionKernels, FloatingPointFollowsTheSetting) {
	ClientContext context;
	auto integer_style = IntegerKernel<DivideOperator>(LogicalType::DOUBLE);
	EXPECT_EQ(Divide(integer_style, Value::DOUBLE(7.0), Value::DOUBLE(2.0)), Value::DOUBLE(3.5));
	EXPECT_TRUE(Divide(integer_style, Value::DOUBLE(1.0), Value::DOUBLE(-0.0)).IsNull());
	EXPECT_TRUE(Divide(integer_style, Value::DOUBLE(NAN_VALUE), Value::DOUBLE(0.0)).IsNull());
	EXPECT_TRUE(std::isnan(Divide(integer_style, Value::DOUBLE(1.0), Value::DOUBLE(NAN_VALUE)).GetValue<double>()));

	auto ieee_divide = FloatingPointKernel<DivideOperator>(context, LogicalType::DOUBLE);
	auto ieee_modulo = FloatingPointKernel<ModuloOperator>(context, LogicalType::DOUBLE);
	EXPECT_EQ(Divide(ieee_divide, Value::DOUBLE(1.0), Value::DOUBLE(0.0)).GetValue<double>(), INF);
	EXPECT_EQ(Divide(ieee_divide, Value::DOUBLE(-1.0), Value::DOUBLE(0.0)).GetValue<double>(), -INF);
	EXPECT_EQ(Divide(ieee_divide, Value::DOUBLE(1.0), Value::DOUBLE(-0.0)).GetValue<double>(), -INF);
	EXPECT_TRUE(std::isnan(Divide(ieee_divide, Value::DOUBLE(0.0), Value::DOUBLE(0.0)).GetValue<double>()));
	EXPECT_TRUE(std::isnan(Divide(ieee_modulo, Value::DOUBLE(5.5), Value::DOUBLE(0.0)).GetValue<double>()));
	EXPECT_EQ(Divide(ieee_modulo, Value::DOUBLE(5.5), Value::DOUBLE(2.0)), Value::DOUBLE(1.5));
	EXPECT_EQ(Divide(ieee_modulo, Value::DOUBLE(-5.5), Value::DOUBLE(2.0)), Value::DOUBLE(-1.5));

	context.config.set_variables["ieee_floating_point_ops"] = Value::BOOLEAN(false);
	auto null_divide = FloatingPointKernel<DivideOperator>(context, LogicalType::DOUBLE);
	auto null_modulo = FloatingPointKernel<ModuloOperator>(context, LogicalType::FLOAT);
	EXPECT_TRUE(Divide(null_divide, Value::DOUBLE(1.0), Value::DOUBLE(0.0)).IsNull());
	EXPECT_TRUE(Divide(null_divide, Value::DOUBLE(1.0), Value::DOUBLE(-0.0)).IsNull());
	EXPECT_TRUE(std::isnan(Divide(null_divide, Value::DOUBLE(1.0), Value::DOUBLE(NAN_VALUE)).GetValue<double>()));
	EXPECT_TRUE(Divide(null_modulo, Value::FLOAT(5.5f), Value::FLOAT(0.0f)).IsNull());
	EXPECT_EQ(Divide(null_modulo, Value::FLOAT(5.5f), Value::FLOAT(2.0f)), Value::FLOAT(1.5f));
}

TEST(DivisionKernels, IntervalsDivideByDoubles) {
	auto kernel =
	    BinaryScalarFunctionIgnoreZero<interval_t, double, interval_t, DivideOperator, BinaryZeroIsNullWrapper>;
	auto interval = Constant(Value::INTERVAL(0, 3, 0));
	for (double zero : {0.0, -0.0}) {
		auto divisor = Constant(Value::DOUBLE(zero));
		EXPECT_TRUE(RunKernel(kernel, interval, divisor, 1, LogicalType::INTERVAL).GetValue(0).IsNull());
	}
	auto two = Constant(Value::DOUBLE(2.0));
	auto half = RunKernel(kernel, interval, two, 1, LogicalType::INTERVAL).GetValue(0).GetValue<interval_t>();
	EXPECT_EQ(half.days, 1);
	EXPECT_EQ(half.micros, 12 * Interval::MICROS_PER_HOUR);

	EXPECT_EQ(ErrorMessage<NotImplementedException>(
	              [] { GetBinaryFunctionIgnoreZero<DivideOperator>(PhysicalType::INTERVAL); }),
	          "Unimplemented type for GetBinaryFunctionIgnoreZero: INTERVAL");
}

} // namespace
} // namespace vellum
