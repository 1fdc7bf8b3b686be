#include "vellum/catalog/catalog_entry/scalar_function_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/function/function_list.hpp"
#include "vellum/function/scalar/operators.hpp"

#include "../helpers/error_capture.hpp"
#include "arithmetic_binding_fixture.hpp"
#include "arithmetic_test_helpers.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using namespace arithmetic_test;

//! "(T1, T2) -> R" of an overload; a variadic one shows its varargs type as "V...".
std::string Signature(const ScalarFunction &function) {
	std::string result = "(";
	for (idx_t i = 0; i < function.arguments.size(); i++) {
		result += (i > 0 ? ", " : "") + function.arguments[i].ToString();
	}
	if (function.varargs.id() != LogicalTypeId::INVALID) {
		result += function.varargs.ToString() + "...";
	}
	return result + ") -> " + function.return_type.ToString();
}

std::vector<std::string> Signatures(const ScalarFunctionSet &set) {
	std::vector<std::string> result;
	for (auto &function : set.functions) {
		result.push_back(Signature(function));
	}
	return result;
}

//! (T) -> T and (T, T) -> T for each numeric type, the order binding depends on.
std::vector<std::string> NumericPrefix(bool unary) {
	std::vector<std::string> result;
	for (auto &type : LogicalType::Numeric()) {
		auto name = type.ToString();
		if (unary) {
			result.push_back("(" + name + ") -> " + name);
		}
		result.push_back("(" + name + ", " + name + ") -> " + name);
	}
	return result;
}

TEST(ArithmeticSets, OverloadsComeInBindingOrder) {
	auto add = NumericPrefix(true);
	for (const char *signature :
	     {"(DATE, INTEGER) -> DATE", "(INTEGER, DATE) -> DATE", "(INTERVAL, INTERVAL) -> INTERVAL",
	      "(DATE, INTERVAL) -> TIMESTAMP", "(INTERVAL, DATE) -> TIMESTAMP", "(TIME, INTERVAL) -> TIME",
	      "(INTERVAL, TIME) -> TIME", "(TIMESTAMP, INTERVAL) -> TIMESTAMP", "(INTERVAL, TIMESTAMP) -> TIMESTAMP",
	      "(TIME WITH TIME ZONE, INTERVAL) -> TIME WITH TIME ZONE",
	      "(INTERVAL, TIME WITH TIME ZONE) -> TIME WITH TIME ZONE", "(TIME, DATE) -> TIMESTAMP",
	      "(DATE, TIME) -> TIMESTAMP", "(TIME WITH TIME ZONE, DATE) -> TIMESTAMP WITH TIME ZONE",
	      "(DATE, TIME WITH TIME ZONE) -> TIMESTAMP WITH TIME ZONE", "(ANY[]...) -> ANY[]",
	      "(BIGNUM, BIGNUM) -> BIGNUM"}) {
		add.push_back(signature);
	}
	EXPECT_EQ(Signatures(OperatorAddFun::GetFunctions()), add);

	auto subtract = NumericPrefix(true);
	for (const char *signature :
	     {"(BIGNUM) -> BIGNUM", "(BIGNUM, BIGNUM) -> BIGNUM", "(DATE, DATE) -> BIGINT", "(DATE, INTEGER) -> DATE",
	      "(TIMESTAMP, TIMESTAMP) -> INTERVAL", "(INTERVAL, INTERVAL) -> INTERVAL", "(DATE, INTERVAL) -> TIMESTAMP",
	      "(TIME, INTERVAL) -> TIME", "(TIMESTAMP, INTERVAL) -> TIMESTAMP",
	      "(TIME WITH TIME ZONE, INTERVAL) -> TIME WITH TIME ZONE", "(INTERVAL) -> INTERVAL"}) {
		subtract.push_back(signature);
	}
	EXPECT_EQ(Signatures(OperatorSubtractFun::GetFunctions()), subtract);

	auto multiply = NumericPrefix(false);
	for (const char *signature : {"(INTERVAL, DOUBLE) -> INTERVAL", "(DOUBLE, INTERVAL) -> INTERVAL",
	                              "(BIGINT, INTERVAL) -> INTERVAL", "(INTERVAL, BIGINT) -> INTERVAL"}) {
		multiply.push_back(signature);
	}
	EXPECT_EQ(Signatures(OperatorMultiplyFun::GetFunctions()), multiply);

	EXPECT_EQ(Signatures(OperatorFloatDivideFun::GetFunctions()),
	          (std::vector<std::string>{"(FLOAT, FLOAT) -> FLOAT", "(DOUBLE, DOUBLE) -> DOUBLE",
	                                    "(INTERVAL, DOUBLE) -> INTERVAL"}));
	auto integer_divide = NumericPrefix(false);
	integer_divide.erase(integer_divide.begin() + 7); // no DECIMAL
	EXPECT_EQ(Signatures(OperatorIntegerDivideFun::GetFunctions()), integer_divide);
	EXPECT_EQ(Signatures(OperatorModuloFun::GetFunctions()), NumericPrefix(false));
}

TEST(ArithmeticSets, ErrorModesAndCallbacks) {
	for (auto &set : {OperatorMultiplyFun::GetFunctions(), OperatorFloatDivideFun::GetFunctions(),
	                  OperatorIntegerDivideFun::GetFunctions(), OperatorModuloFun::GetFunctions()}) {
		SCOPED_TRACE(set.name);
		for (auto &function : set.functions) {
			EXPECT_EQ(function.errors, FunctionErrors::CAN_THROW_RUNTIME_ERROR) << Signature(function);
		}
	}
	auto add = OperatorAddFun::GetFunctions();
	for (idx_t i = 0; i < 26; i += 2) {
		EXPECT_EQ(add.functions[i].errors, FunctionErrors::CANNOT_ERROR) << Signature(add.functions[i]);
		EXPECT_EQ(add.functions[i + 1].errors, FunctionErrors::CAN_THROW_RUNTIME_ERROR);
	}
	auto &list_concat = add.functions[41];
	EXPECT_EQ(list_concat.null_handling, FunctionNullHandling::SPECIAL_HANDLING);
	EXPECT_EQ(list_concat.errors, FunctionErrors::CANNOT_ERROR);

	auto multiply = OperatorMultiplyFun::GetFunctions();
	EXPECT_NE(multiply.functions[2].statistics, nullptr); // INTEGER
	EXPECT_EQ(multiply.functions[6].statistics, nullptr); // DOUBLE
	EXPECT_NE(multiply.functions[7].bind, nullptr);       // DECIMAL
	EXPECT_NE(multiply.functions[7].serialize, nullptr);
	EXPECT_EQ(OperatorModuloFun::GetFunctions().functions[7].serialize, nullptr);
}

TEST(ArithmeticOverloads, PairsWithoutAnOverloadAreNotImplemented) {
	EXPECT_EQ(ErrorMessage<NotImplementedException>(
	              [] { AddFunction::GetFunction(LogicalType::INTEGER, LogicalType::BIGINT); }),
	          "AddFunction for types INTEGER, BIGINT");
	EXPECT_EQ(ErrorMessage<NotImplementedException>(
	              [] { AddFunction::GetFunction(LogicalType::VARCHAR, LogicalType::INTEGER); }),
	          "AddFunction for types VARCHAR, INTEGER");
	EXPECT_EQ(ErrorMessage<NotImplementedException>(
	              [] { SubtractFunction::GetFunction(LogicalType::INTEGER, LogicalType::DATE); }),
	          "SubtractFun for types INTEGER, DATE");
	EXPECT_EQ(ErrorMessage<NotImplementedException>(
	              [] { SubtractFunction::GetFunction(LogicalType::BIGNUM, LogicalType::INTEGER); }),
	          "SubtractFun for types BIGNUM, INTEGER");
	EXPECT_EQ(ErrorMessage<NotImplementedException>(
	              [] { SubtractFunction::GetFunction(LogicalType::TIME, LogicalType::TIME); }),
	          "SubtractFun for types TIME, TIME");
	EXPECT_EQ(ErrorMessage<InternalException>([] { SubtractFunction::GetFunction(LogicalType::VARCHAR); }),
	          "Unimplemented type for GetScalarUnaryFunction");

	auto integer = AddFunction::GetFunction(LogicalType::INTEGER, LogicalType::INTEGER);
	EXPECT_NE(integer.statistics, nullptr);
	EXPECT_EQ(integer.errors, FunctionErrors::CAN_THROW_RUNTIME_ERROR);
	EXPECT_EQ(AddFunction::GetFunction(LogicalType::DOUBLE, LogicalType::DOUBLE).statistics, nullptr);
	EXPECT_EQ(SubtractFunction::GetFunction(LogicalType::INTERVAL).errors, FunctionErrors::CAN_THROW_RUNTIME_ERROR);
	EXPECT_EQ(SubtractFunction::GetFunction(LogicalType(LogicalTypeId::DECIMAL)).errors, FunctionErrors::CANNOT_ERROR);
	EXPECT_EQ(SubtractFunction::GetFunction(LogicalType::BIGNUM).errors, FunctionErrors::CANNOT_ERROR);
	EXPECT_EQ(SubtractFunction::GetFunction(LogicalType::UBIGINT).errors, FunctionErrors::CAN_THROW_RUNTIME_ERROR);
	EXPECT_EQ(SubtractFunction::GetFunction(LogicalType::BIGNUM, LogicalType::BIGNUM).errors,
	          FunctionErrors::CAN_THROW_RUNTIME_ERROR);
	EXPECT_EQ(SubtractFunction::GetFunction(LogicalType::INTEGER).name, "-");
}

TEST(ArithmeticOverloads, UnaryPlusPassesTheArgumentThrough) {
	auto plus = AddFunction::GetFunction(LogicalType::INTEGER);
	auto column = Flat(LogicalType::INTEGER, {Value::INTEGER(4), Value(LogicalType::INTEGER)});
	auto result = RunKernel(plus.function, vector<Vector *>{&column}, 2, LogicalType::INTEGER);
	EXPECT_EQ(FlatVector::GetData<int32_t>(result), FlatVector::GetData<int32_t>(column));
	EXPECT_EQ(RowsText(result, 2), "4, NULL");
}

class ArithmeticRegistration : public ArithmeticBindingFixture {};

TEST_F(ArithmeticRegistration, OperatorsAndAliasesAreCatalogEntries) {
	auto &catalog = Catalog::GetSystemCatalog(context);
	struct Row {
		const char *name;
		const char *alias_of;
		idx_t overloads;
	};
	Row rows[] = {{"+", "+", 43},        {"-", "-", 37},       {"*", "*", 17},   {"/", "/", 3},
	              {"//", "//", 12},      {"%", "%", 13},       {"add", "+", 43}, {"subtract", "-", 37},
	              {"multiply", "*", 17}, {"divide", "//", 12}, {"mod", "%", 13}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.name);
		auto &entry = catalog.GetEntry(context, CatalogType::SCALAR_FUNCTION_ENTRY, "main", row.name)
		                  .Cast<ScalarFunctionCatalogEntry>();
		EXPECT_EQ(entry.alias_of, row.alias_of);
		EXPECT_EQ(entry.functions.Size(), row.overloads);
		EXPECT_EQ(entry.functions.functions[0].name, row.name);
		ASSERT_EQ(entry.descriptions.size(), 1u);
		EXPECT_TRUE(entry.descriptions[0].parameter_names.empty());
	}
	// registering the table again stops at its first row
	auto transaction = CatalogTransaction::GetSystemTransaction(*db);
	EXPECT_EQ(ErrorMessage<CatalogException>([&] { FunctionList::RegisterFunctions(catalog, transaction); }),
	          std::string("Scalar Function with name \"") + FunctionList::GetInternalFunctionList()[0].name +
	              "\" already exists!");
}

TEST_F(ArithmeticRegistration, CallsBindToTheCheapestOverload) {
	struct Case {
		const char *name;
		vector<LogicalType> arguments;
		vector<LogicalType> bound_arguments;
		LogicalType return_type;
	};
	const auto I = LogicalType::INTEGER;
	Case cases[] = {
	    {"+", {I, I}, {I, I}, I},
	    {"add", {I, I}, {I, I}, I},
	    {"+", {I, LogicalType::BIGINT}, {LogicalType::BIGINT, LogicalType::BIGINT}, LogicalType::BIGINT},
	    {"+", {LogicalType::DATE, I}, {LogicalType::DATE, I}, LogicalType::DATE},
	    {"+", {I, LogicalType::DATE}, {I, LogicalType::DATE}, LogicalType::DATE},
	    {"+", {LogicalType::DATE, LogicalType::TIME}, {LogicalType::DATE, LogicalType::TIME}, LogicalType::TIMESTAMP},
	    {"+",
	     {LogicalType::DATE, LogicalType::TIME_TZ},
	     {LogicalType::DATE, LogicalType::TIME_TZ},
	     LogicalType::TIMESTAMP_TZ},
	    {"-", {LogicalType::DATE, LogicalType::DATE}, {LogicalType::DATE, LogicalType::DATE}, LogicalType::BIGINT},
	    {"-",
	     {LogicalType::TIMESTAMP, LogicalType::TIMESTAMP},
	     {LogicalType::TIMESTAMP, LogicalType::TIMESTAMP},
	     LogicalType::INTERVAL},
	    {"-", {LogicalType::INTERVAL}, {LogicalType::INTERVAL}, LogicalType::INTERVAL},
	    {"subtract",
	     {LogicalType::BIGNUM, LogicalType::BIGNUM},
	     {LogicalType::BIGNUM, LogicalType::BIGNUM},
	     LogicalType::BIGNUM},
	    {"*",
	     {LogicalType::INTERVAL, LogicalType::DOUBLE},
	     {LogicalType::INTERVAL, LogicalType::DOUBLE},
	     LogicalType::INTERVAL},
	    {"multiply",
	     {LogicalType::BIGINT, LogicalType::INTERVAL},
	     {LogicalType::BIGINT, LogicalType::INTERVAL},
	     LogicalType::INTERVAL},
	    {"divide", {I, I}, {I, I}, I},
	    {"//",
	     {LogicalType::DOUBLE, LogicalType::DOUBLE},
	     {LogicalType::DOUBLE, LogicalType::DOUBLE},
	     LogicalType::DOUBLE},
	    {"+", {LogicalType::DECIMAL(18, 3)}, {LogicalType::DECIMAL(18, 3)}, LogicalType::DECIMAL(18, 3)},
	    {"-", {LogicalType::DECIMAL(4, 1)}, {LogicalType::DECIMAL(4, 1)}, LogicalType::DECIMAL(4, 1)},
	    {"+",
	     {LogicalType::DECIMAL(5, 2), LogicalType::DECIMAL(7, 3)},
	     {LogicalType::DECIMAL(8, 3), LogicalType::DECIMAL(7, 3)},
	     LogicalType::DECIMAL(8, 3)},
	    {"mod",
	     {LogicalType::DECIMAL(9, 2), LogicalType::DECIMAL(5, 3)},
	     {LogicalType::DECIMAL(10, 3), LogicalType::DECIMAL(10, 3)},
	     LogicalType::DECIMAL(10, 3)},
	};
	for (auto &row : cases) {
		std::string trace = row.name;
		for (auto &type : row.arguments) {
			trace += " " + type.ToString();
		}
		SCOPED_TRACE(trace);
		auto bound = Bind(row.name, row.arguments);
		ASSERT_TRUE(bound);
		EXPECT_EQ(bound->function.name, row.name);
		EXPECT_EQ(bound->function.arguments, row.bound_arguments);
		EXPECT_EQ(bound->return_type, row.return_type);
		EXPECT_TRUE(bound->function.function);
	}
}

//! The call evaluated over constants of its bound argument types.
Value Evaluate(BoundFunctionExpression &bound, const vector<Value> &arguments) {
	vector<Vector> columns;
	vector<Vector *> pointers;
	for (idx_t i = 0; i < arguments.size(); i++) {
		columns.push_back(Constant(arguments[i].DefaultCastAs(bound.function.arguments[i])));
	}
	for (auto &column : columns) {
		pointers.push_back(&column);
	}
	return RunKernel(bound.function.function, pointers, 1, bound.return_type).GetValue(0);
}

TEST_F(ArithmeticRegistration, DivisionOperatorsDifferInTheirIntegerOverloads) {
	const auto I = LogicalType::INTEGER;
	auto integer_division = Bind("divide", {I, I});
	EXPECT_EQ(Evaluate(*integer_division, {Value::INTEGER(7), Value::INTEGER(2)}), Value::INTEGER(3));

	// "/" has no integer overload: the integers are cast to a floating-point type
	auto division = Bind("/", {I, I});
	EXPECT_TRUE(division->return_type == LogicalType::DOUBLE || division->return_type == LogicalType::FLOAT);
	EXPECT_EQ(Evaluate(*division, {Value::INTEGER(7), Value::INTEGER(2)}).GetValue<double>(), 3.5);

	auto floating = Bind("//", {LogicalType::DOUBLE, LogicalType::DOUBLE});
	EXPECT_EQ(Evaluate(*floating, {Value::DOUBLE(7), Value::DOUBLE(2)}), Value::DOUBLE(3.5));

	auto temporal = Bind("+", {LogicalType::DATE, I});
	EXPECT_EQ(Evaluate(*temporal, {Value::DATE(date_t(10)), Value::INTEGER(5)}), Value::DATE(date_t(15)));
}

TEST_F(ArithmeticRegistration, ListsReachOnlyListConcatenation) {
	auto list = LogicalType::LIST(LogicalType::INTEGER);
	auto bound = Bind("+", {list, list});
	ASSERT_TRUE(bound);
	EXPECT_EQ(bound->return_type, list);
	EXPECT_TRUE(bound->bind_data);
}

} // namespace
} // namespace vellum
