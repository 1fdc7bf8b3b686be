#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/function/scalar/operator/add.hpp"
#include "vellum/function/scalar/operator/arithmetic_kernel_selection.hpp"
#include "vellum/function/scalar/operator/decimal_arithmetic_bind.hpp"
#include "vellum/function/scalar/operator/divide.hpp"
#include "vellum/function/scalar/operator/multiply.hpp"
#include "vellum/function/scalar/operator/subtract.hpp"
#include "vellum/function/scalar/operators.hpp"
#include "vellum/main/client_context.hpp"

#include "../common/serialization_test_helpers.hpp"
#include "../helpers/error_capture.hpp"
#include "arithmetic_test_helpers.hpp"
#include "function_test_helpers.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using namespace arithmetic_test;
using kernel_pointer_t = void (*)(DataChunk &, ExpressionState &, Vector &);

kernel_pointer_t Target(const scalar_function_t &kernel) {
	auto target = kernel.target<kernel_pointer_t>();
	return target ? *target : nullptr;
}

LogicalType D(uint8_t width, uint8_t scale) {
	return LogicalType::DECIMAL(width, scale);
}

vector<unique_ptr<Expression>> Columns(const vector<LogicalType> &types) {
	vector<unique_ptr<Expression>> result;
	for (auto &type : types) {
		result.push_back(make_uniq<function_test::ColumnExpression>(type));
	}
	return result;
}

//! An overload as the sets register it, bound by its callback for arguments of the types.
struct BoundDecimal {
	ScalarFunction function;
	unique_ptr<FunctionData> bind_data;

	bool CheckOverflow() const { return bind_data->Cast<DecimalArithmeticBindData>().check_overflow; }
};

BoundDecimal BindOverload(ScalarFunction function, const vector<LogicalType> &types) {
	ClientContext context;
	auto arguments = Columns(types);
	auto bind_data = function.bind(context, function, arguments);
	return BoundDecimal{std::move(function), std::move(bind_data)};
}

ScalarFunction DecimalOverload(const char *name) {
	const LogicalType decimal(LogicalTypeId::DECIMAL);
	std::string op = name;
	if (op == "+") {
		return AddFunction::GetFunction(decimal, decimal);
	}
	if (op == "-") {
		return SubtractFunction::GetFunction(decimal, decimal);
	}
	if (op == "*") {
		return OperatorMultiplyFun::GetFunctions().functions[7];
	}
	return OperatorModuloFun::GetFunctions().functions[7];
}

TEST(DecimalArithmeticBind, WidthAndScaleRules) {
	struct Case {
		const char *op;
		vector<LogicalType> arguments;
		LogicalType result;
		bool check_overflow;
		vector<LogicalType> bound_arguments;
	};
	Case cases[] = {
	    {"+", {D(5, 2), D(7, 3)}, D(8, 3), false, {D(8, 3), D(7, 3)}},
	    {"+", {D(10, 2), LogicalType::INTEGER}, D(13, 2), false, {D(10, 2), D(13, 2)}},
	    {"-", {D(18, 2), D(18, 2)}, D(18, 2), true, {D(18, 2), D(18, 2)}},
	    {"+", {D(20, 2), D(4, 2)}, D(21, 2), false, {D(20, 2), D(21, 2)}},
	    {"+", {D(38, 10), D(38, 10)}, D(38, 10), true, {D(38, 10), D(38, 10)}},
	    {"*", {D(5, 2), D(4, 1)}, D(9, 3), false, {D(5, 2), D(9, 1)}},
	    {"*", {D(10, 2), D(10, 2)}, D(18, 4), true, {D(10, 2), D(10, 2)}},
	    {"*", {D(18, 10), D(9, 8)}, D(27, 18), false, {D(27, 10), D(27, 8)}},
	    {"*", {D(20, 10), D(20, 10)}, D(38, 20), true, {D(20, 10), D(20, 10)}},
	    {"%", {D(9, 2), D(5, 3)}, D(10, 3), false, {D(10, 3), D(10, 3)}},
	    {"%", {LogicalType::HUGEINT, D(10, 5)}, LogicalType::DOUBLE, true, {LogicalType::DOUBLE, LogicalType::DOUBLE}},
	    // a narrow argument of the right scale is still cast when its storage differs
	    {"+", {D(4, 2), D(7, 2)}, D(8, 2), false, {D(8, 2), D(7, 2)}},
	    {"+", {D(18, 0), D(18, 0)}, D(18, 0), true, {D(18, 0), D(18, 0)}},
	    {"+", {D(19, 0), D(18, 0)}, D(20, 0), false, {D(19, 0), D(20, 0)}},
	    {"+", {LogicalType::BIGINT, D(1, 0)}, D(20, 0), false, {D(20, 0), D(20, 0)}},
	    {"*", {D(18, 9), D(18, 9)}, D(36, 18), false, {D(36, 9), D(36, 9)}},
	};
	for (auto &row : cases) {
		std::string trace = std::string(row.op) + " " + row.arguments[0].ToString() + " " + row.arguments[1].ToString();
		SCOPED_TRACE(trace);
		auto bound = BindOverload(DecimalOverload(row.op), row.arguments);
		EXPECT_EQ(bound.function.return_type, row.result);
		EXPECT_EQ(bound.CheckOverflow(), row.check_overflow);
		EXPECT_EQ(bound.function.arguments, row.bound_arguments);
		EXPECT_TRUE(bound.function.function);
	}
}

TEST(DecimalArithmeticBind, KernelsAndStatisticsFollowTheResultWidth) {
	auto checked = BindOverload(DecimalOverload("+"), {D(18, 0), D(18, 0)});
	EXPECT_EQ(Target(checked.function.function),
	          Target(GetScalarBinaryFunction<DecimalAddOverflowCheck>(PhysicalType::INT64)));
	EXPECT_NE(checked.function.statistics, nullptr);

	auto wide = BindOverload(DecimalOverload("-"), {D(19, 0), D(18, 0)});
	EXPECT_EQ(Target(wide.function.function), Target(GetScalarBinaryFunction<SubtractOperator>(PhysicalType::INT128)));
	EXPECT_EQ(wide.function.statistics, nullptr);

	auto product = BindOverload(DecimalOverload("*"), {D(5, 2), D(4, 1)});
	EXPECT_EQ(Target(product.function.function),
	          Target(GetScalarBinaryFunction<MultiplyOperator>(PhysicalType::INT32)));
	EXPECT_NE(product.function.statistics, nullptr);

	auto remainder = BindOverload(DecimalOverload("%"), {D(9, 2), D(5, 3)});
	EXPECT_EQ(remainder.function.statistics, nullptr);
}

TEST(DecimalArithmeticBind, ArgumentsThatAreNoDecimalsOrScalesTooLargeFail) {
	EXPECT_EQ(ErrorMessage<InternalException>([] {
		          BindOverload(DecimalOverload("+"), {LogicalType::VARCHAR, D(4, 2)});
	          }),
	          "Could not convert type VARCHAR to a decimal.");
	EXPECT_EQ(ErrorMessage<InternalException>([] {
		          BindOverload(DecimalOverload("%"), {LogicalType::DATE, D(4, 2)});
	          }),
	          "Could not convert type DATE to a decimal.");
	EXPECT_EQ(ErrorMessage<InternalException>([] {
		          BindOverload(DecimalOverload("*"), {LogicalType::VARCHAR, D(4, 2)});
	          }),
	          "Could not convert type VARCHAR to a decimal?");
	EXPECT_EQ(ErrorMessage<OutOfRangeException>([] {
		          BindOverload(DecimalOverload("*"), {D(20, 20), D(19, 19)});
	          }),
	          "Needed scale 39 to accurately represent the multiplication result, but this is out of range of the "
	          "DECIMAL type. Max scale is 38; could not perform an accurate multiplication. Either add a cast to "
	          "DOUBLE, or add an explicit cast to a decimal with a lower scale.");

	// a parameter of unknown type takes the result type
	auto unknown = BindOverload(DecimalOverload("+"), {LogicalType::UNKNOWN, D(6, 2)});
	EXPECT_EQ(unknown.function.return_type, D(7, 2));
	EXPECT_EQ(unknown.function.arguments[0], D(7, 2));
}

TEST(DecimalArithmeticBind, BoundKernelsComputeOnUnscaledIntegers) {
	auto sum = BindOverload(DecimalOverload("+"), {D(5, 2), D(7, 3)});
	auto left = Flat(sum.function.arguments[0], {Value::DECIMAL(int32_t(123), 5, 2), Value(D(5, 2))});
	auto right = Constant(Value::DECIMAL(int32_t(4567), 7, 3).DefaultCastAs(sum.function.arguments[1]));
	EXPECT_EQ(RowsText(RunKernel(sum.function.function, left, right, 2, sum.function.return_type), 2), "5.797, NULL");

	auto difference = BindOverload(DecimalOverload("-"), {D(18, 2), D(18, 2)});
	auto smallest = Constant(Value::DECIMAL(int64_t(-999999999999999999LL), 18, 2));
	auto cent = Constant(Value::DECIMAL(int64_t(1), 18, 2));
	EXPECT_EQ(ErrorMessage<OutOfRangeException>(
	              [&] { RunKernel(difference.function.function, smallest, cent, 1, difference.function.return_type); }),
	          "Overflow in subtract of DECIMAL(18) (-999999999999999999 - 1). You might want to add an explicit cast "
	          "to a bigger decimal.");

	auto remainder = BindOverload(DecimalOverload("%"), {LogicalType::HUGEINT, D(10, 5)});
	auto seven = Constant(Value::DOUBLE(7));
	auto two_and_a_half = Constant(Value::DOUBLE(2.5));
	EXPECT_EQ(RunKernel(remainder.function.function, seven, two_and_a_half, 1, LogicalType::DOUBLE).GetValue(0),
	          Value::DOUBLE(2.0));
	auto zero = Constant(Value::DECIMAL(int64_t(0), 10, 3));
	auto decimal_remainder = BindOverload(DecimalOverload("%"), {D(9, 2), D(5, 3)});
	auto dividend = Constant(Value::DECIMAL(int64_t(1000), 10, 3));
	EXPECT_TRUE(RunKernel(decimal_remainder.function.function, dividend, zero, 1, D(10, 3)).GetValue(0).IsNull());
}

TEST(DecimalArithmeticBind, UnaryOperatorsKeepTheArgumentType) {
	auto plus = BindOverload(AddFunction::GetFunction(LogicalType(LogicalTypeId::DECIMAL)), {D(18, 3)});
	EXPECT_EQ(plus.bind_data, nullptr);
	EXPECT_EQ(plus.function.return_type, D(18, 3));
	EXPECT_EQ(plus.function.arguments[0], D(18, 3));

	struct Case {
		LogicalType type;
		Value input;
		const char *expected;
	};
	Case cases[] = {
	    {D(4, 1), Value::DECIMAL(int16_t(9999), 4, 1), "-999.9"},
	    {D(9, 2), Value::DECIMAL(int32_t(-12345), 9, 2), "123.45"},
	    {D(18, 0), Value::DECIMAL(int64_t(999999999999999999LL), 18, 0), "-999999999999999999"},
	    {D(38, 0), Value::DECIMAL(Hugeint::POWERS_OF_TEN[37], 38, 0), "-10000000000000000000000000000000000000"},
	};
	for (auto &row : cases) {
		SCOPED_TRACE(row.type.ToString());
		auto negate = BindOverload(SubtractFunction::GetFunction(LogicalType(LogicalTypeId::DECIMAL)), {row.type});
		EXPECT_EQ(negate.bind_data, nullptr);
		EXPECT_EQ(negate.function.return_type, row.type);
		auto input = Flat(row.type, {row.input});
		auto result = RunKernel(negate.function.function, vector<Vector *>{&input}, 1, row.type);
		EXPECT_EQ(result.GetValue(0).ToString(), row.expected);
	}
}

TEST(DecimalArithmeticBind, BindDataSerializesTheKernelChoice) {
	auto bound = BindOverload(DecimalOverload("*"), {D(10, 2), D(10, 2)});
	serialization_test::PropertyRecorder recorder(SerializationOptions{});
	recorder.OnObjectBegin();
	SerializeDecimalArithmetic(recorder, bound.bind_data.get(), bound.function);
	recorder.OnObjectEnd();
	EXPECT_EQ(recorder.properties,
	          (std::vector<std::string>{"100 check_overflow", "101 return_type", "102 arguments"}));

	for (bool check_overflow : {true, false}) {
		SCOPED_TRACE(check_overflow ? "checked" : "plain");
		bound.bind_data->Cast<DecimalArithmeticBindData>().check_overflow = check_overflow;
		MemoryStream stream;
		BinarySerializer serializer(stream);
		serializer.OnObjectBegin();
		SerializeDecimalArithmetic(serializer, bound.bind_data.get(), bound.function);
		serializer.OnObjectEnd();
		stream.Rewind();

		auto read = DecimalOverload("*");
		BinaryDeserializer deserializer(stream);
		deserializer.OnObjectBegin();
		auto read_data =
		    DeserializeDecimalArithmetic<MultiplyOperator, DecimalMultiplyOverflowCheck>(deserializer, read);
		deserializer.OnObjectEnd();
		EXPECT_EQ(read_data->Cast<DecimalArithmeticBindData>().check_overflow, check_overflow);
		EXPECT_EQ(read.return_type, D(18, 4));
		EXPECT_EQ(read.arguments, (vector<LogicalType>{D(10, 2), D(10, 2)}));
		EXPECT_EQ(read.statistics, nullptr);
		auto expected = check_overflow ? GetScalarBinaryFunction<DecimalMultiplyOverflowCheck>(PhysicalType::INT64)
		                               : GetScalarBinaryFunction<MultiplyOperator>(PhysicalType::INT64);
		EXPECT_EQ(Target(read.function), Target(expected));
	}

	EXPECT_EQ(ErrorMessage<InternalException>([&] {
		          serialization_test::PropertyRecorder empty(SerializationOptions{});
		          SerializeDecimalArithmetic(empty, nullptr, bound.function);
	          }),
	          "Attempting to dereference an optional pointer that is not set");

	DecimalArithmeticBindData checked(true);
	DecimalArithmeticBindData plain(false);
	EXPECT_FALSE(checked.Equals(plain));
	EXPECT_TRUE(checked.Equals(*checked.Copy()));
	EXPECT_FALSE(FunctionData::Equals(&checked, &plain));
}

} // namespace
} // namespace vellum
