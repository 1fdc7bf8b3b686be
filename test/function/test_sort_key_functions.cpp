#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/function/scalar/generic_functions.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"

#include "../helpers/error_capture.hpp"
#include "arithmetic_binding_fixture.hpp"
#include "sort_key_test_helpers.hpp"

#include <gtest/gtest.h>

#include <functional>

// create_sort_key and decode_sort_key bound and run through the function framework, as the
// sort engine and SQL reach them.

namespace vellum {
namespace {

using namespace sort_key_test;
using function_test::ColumnExpression;

unique_ptr<Expression> Column(const LogicalType &type) {
	return make_uniq<ColumnExpression>(type);
}

unique_ptr<Expression> Constant(const Value &value) {
	return make_uniq<BoundConstantExpression>(value);
}

class SortKeyFunctions : public arithmetic_test::ArithmeticBindingFixture {
protected:
	//! create_sort_key bound by name, as SQL and the sort engine reach it.
	unique_ptr<BoundFunctionExpression> BindCreate(vector<unique_ptr<Expression>> arguments) {
		ErrorData error;
		FunctionBinder binder(context);
		auto bound = binder.BindScalarFunction("main", "create_sort_key", std::move(arguments), error);
		EXPECT_FALSE(error.HasError()) << error.RawMessage();
		EXPECT_EQ(bound->expression_class, ExpressionClass::BOUND_FUNCTION);
		return unique_ptr_cast<BoundFunctionExpression, Expression>(std::move(bound));
	}

	//! decode_sort_key from its record, as the sort engine binds it.
	unique_ptr<BoundFunctionExpression> BindDecode(vector<unique_ptr<Expression>> arguments) {
		FunctionBinder binder(context);
		auto bound = binder.BindScalarFunction(DecodeSortKeyFun::GetFunction(), std::move(arguments));
		return unique_ptr_cast<BoundFunctionExpression, Expression>(std::move(bound));
	}

	//! Runs the bound call over the argument vectors (referenced) for count rows.
	static Vector Run(BoundFunctionExpression &call, vector<Vector *> arguments, idx_t count) {
		DataChunk chunk;
		for (auto argument : arguments) {
			chunk.columns.emplace_back(*argument);
		}
		chunk.SetCapacity(count > DEFAULT_VECTOR_CAPACITY ? count : DEFAULT_VECTOR_CAPACITY);
		chunk.SetRowCount(count);
		ExpressionExecutorState root;
		ExpressionState state(call, root);
		Vector result(call.return_type, chunk.GetCapacity());
		call.function.function(chunk, state, result);
		return result;
	}
};

TEST_F(SortKeyFunctions, KeysAreBigintWhenTheyFitInEightBytes) {
	struct Case {
		vector<LogicalType> key_types;
		LogicalTypeId expected;
	};
	const Case cases[] = {
	    {{LogicalType::INTEGER}, LogicalTypeId::BIGINT},
	    {{LogicalType::INTEGER, LogicalType::SMALLINT}, LogicalTypeId::BIGINT},
	    {{LogicalType::BOOLEAN, LogicalType::BOOLEAN, LogicalType::BOOLEAN, LogicalType::BOOLEAN},
	     LogicalTypeId::BIGINT},
	    {{LogicalType::DATE}, LogicalTypeId::BIGINT},
	    {{LogicalType::BIGINT}, LogicalTypeId::BLOB},
	    {{LogicalType::INTEGER, LogicalType::INTEGER}, LogicalTypeId::BLOB},
	    {{LogicalType::BOOLEAN, LogicalType::BOOLEAN, LogicalType::BOOLEAN, LogicalType::BOOLEAN, LogicalType::BOOLEAN},
	     LogicalTypeId::BLOB},
	    {{LogicalType::VARCHAR}, LogicalTypeId::BLOB},
	    {{LogicalType::LIST(LogicalType::TINYINT)}, LogicalTypeId::BLOB},
	    {{LogicalType::STRUCT({{"a", LogicalType::TINYINT}})}, LogicalTypeId::BLOB},
	};
	for (auto &entry : cases) {
		vector<unique_ptr<Expression>> arguments;
		for (auto &type : entry.key_types) {
			arguments.push_back(Column(type));
			arguments.push_back(Constant(Text("asc nulls last")));
		}
		auto call = BindCreate(std::move(arguments));
		EXPECT_EQ(call->return_type.id(), entry.expected) << call->ToString();
	}
}

TEST_F(SortKeyFunctions, CreateSortKeyEncodesEveryLayout) {
	vector<Value> numbers{Value::INTEGER(3), Value(LogicalType::INTEGER), Value::INTEGER(-3)};
	vector<Value> texts{Text("x"), Text("y"), Value(LogicalType::VARCHAR)};
	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(Column(LogicalType::INTEGER));
	arguments.push_back(Constant(Text("DESC NULLS FIRST")));
	arguments.push_back(Column(LogicalType::VARCHAR));
	arguments.push_back(Constant(Text("asc_nulls_last")));
	auto call = BindCreate(std::move(arguments));
	ASSERT_EQ(call->return_type, LogicalType::BLOB);
	auto first_specifier = MakeVector(LogicalType::VARCHAR, {Text("DESC NULLS FIRST")}, Layout::CONSTANT);
	auto second_specifier = MakeVector(LogicalType::VARCHAR, {Text("asc_nulls_last")}, Layout::CONSTANT);
	for (auto layout : {Layout::FLAT, Layout::DICTIONARY}) {
		SCOPED_TRACE(LayoutName(layout));
		auto number_column = MakeVector(LogicalType::INTEGER, numbers, layout);
		auto text_column = MakeVector(LogicalType::VARCHAR, texts, Layout::FLAT);
		auto keys = Run(*call, {&number_column, &first_specifier, &text_column, &second_specifier}, 3);
		EXPECT_EQ(keys.GetVectorType(), VectorType::FLAT_VECTOR);
		for (idx_t row = 0; row < 3; row++) {
			EXPECT_EQ(KeyBytes(keys, row),
			          EncodeValue(numbers[row], DESC_NULLS_FIRST) + EncodeValue(texts[row], ASC_NULLS_LAST));
		}
		// NULLS FIRST on the INTEGER: the NULL row leads, then 3 before -3 (descending)
		EXPECT_LT(KeyBytes(keys, 1), KeyBytes(keys, 0));
		EXPECT_LT(KeyBytes(keys, 0), KeyBytes(keys, 2));
	}
	// constant arguments give a constant key
	auto constant_number = MakeVector(LogicalType::INTEGER, {Value::INTEGER(3)}, Layout::CONSTANT);
	auto constant_text = MakeVector(LogicalType::VARCHAR, {Text("x")}, Layout::CONSTANT);
	auto keys = Run(*call, {&constant_number, &first_specifier, &constant_text, &second_specifier}, 100);
	EXPECT_EQ(keys.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(KeyBytes(keys, 0),
	          EncodeValue(Value::INTEGER(3), DESC_NULLS_FIRST) + EncodeValue(Text("x"), ASC_NULLS_LAST));
}

TEST_F(SortKeyFunctions, NullKeysProduceKeys) {
	// the binder must not fold the call: NULL arguments reach the function
	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(Constant(Value(LogicalType::INTEGER)));
	arguments.push_back(Constant(Text("asc nulls first")));
	auto call = BindCreate(std::move(arguments));
	ASSERT_EQ(call->return_type, LogicalType::BIGINT);
	auto null_column = MakeVector(LogicalType::INTEGER, {Value(LogicalType::INTEGER)}, Layout::CONSTANT);
	auto specifier = MakeVector(LogicalType::VARCHAR, {Text("asc nulls first")}, Layout::CONSTANT);
	auto key = Run(*call, {&null_column, &specifier}, 1);
	EXPECT_FALSE(key.GetValue(0).IsNull());
	auto smallest =
	    MakeVector(LogicalType::INTEGER, {Value::INTEGER(std::numeric_limits<int32_t>::min())}, Layout::CONSTANT);
	auto smallest_key = Run(*call, {&smallest, &specifier}, 1);
	EXPECT_LT(KeyBytes(key, 0), KeyBytes(smallest_key, 0));
}

TEST_F(SortKeyFunctions, CreateSortKeyArgumentErrors) {
	struct Case {
		std::string name;
		std::function<vector<unique_ptr<Expression>>()> arguments;
		std::string message;
	};
	auto key = [] { return Column(LogicalType::INTEGER); };
	const Case cases[] = {
	    {"one argument",
	     [&] {
		     vector<unique_ptr<Expression>> result;
		     result.push_back(key());
		     return result;
	     },
	     "Arguments to create_sort_key must be [key1, sort_specifier1, key2, sort_specifier2, ...]"},
	    {"three arguments",
	     [&] {
		     vector<unique_ptr<Expression>> result;
		     result.push_back(key());
		     result.push_back(Constant(Text("asc nulls last")));
		     result.push_back(key());
		     return result;
	     },
	     "Arguments to create_sort_key must be [key1, sort_specifier1, key2, sort_specifier2, ...]"},
	    {"no nulls part",
	     [&] {
		     vector<unique_ptr<Expression>> result;
		     result.push_back(key());
		     result.push_back(Constant(Text("DESC")));
		     return result;
	     },
	     "create_sort_key modifier must end with either NULLS FIRST or NULLS LAST"},
	    {"no direction",
	     [&] {
		     vector<unique_ptr<Expression>> result;
		     result.push_back(key());
		     result.push_back(Constant(Text("up nulls last")));
		     return result;
	     },
	     "create_sort_key modifier must start with either ASC or DESC"},
	    {"NULL specifier",
	     [&] {
		     vector<unique_ptr<Expression>> result;
		     result.push_back(key());
		     result.push_back(Constant(Value(LogicalType::VARCHAR)));
		     return result;
	     },
	     "sort_specifier cannot be NULL"},
	    {"specifier from a column",
	     [&] {
		     vector<unique_ptr<Expression>> result;
		     result.push_back(key());
		     result.push_back(Column(LogicalType::VARCHAR));
		     return result;
	     },
	     "sort_specifier must be a constant value - but got #0"},
	    // a bad specifier is reported before the keys are looked at
	    {"bad specifier after a good one",
	     [&] {
		     vector<unique_ptr<Expression>> result;
		     result.push_back(key());
		     result.push_back(Constant(Text("asc nulls first")));
		     result.push_back(key());
		     result.push_back(Constant(Text("nulls last")));
		     return result;
	     },
	     "create_sort_key modifier must start with either ASC or DESC"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		auto arguments = entry.arguments();
		auto error = CaptureExpectedError([&] {
			FunctionBinder binder(context);
			ErrorData bind_error;
			binder.BindScalarFunction("main", "create_sort_key", std::move(arguments), bind_error);
		});
		EXPECT_EQ(error.Type(), ExceptionType::BINDER);
		EXPECT_EQ(error.RawMessage(), entry.message);
	}
}

TEST_F(SortKeyFunctions, SpecifierTexts) {
	struct Case {
		const char *text;
		OrderModifiers expected;
	};
	const Case accepted[] = {{"ASC NULLS LAST", ASC_NULLS_LAST},
	                         {"desc_nulls_first", DESC_NULLS_FIRST},
	                         {"ascending nulls last", ASC_NULLS_LAST},
	                         {"Desc Nulls Last", DESC_NULLS_LAST}};
	for (auto &entry : accepted) {
		EXPECT_EQ(OrderModifiers::Parse(entry.text), entry.expected) << entry.text;
	}
	for (auto text : {"DESC", "nulls last", ""}) {
		auto error = CaptureExpectedError([&] { OrderModifiers::Parse(text); });
		EXPECT_EQ(error.Type(), ExceptionType::BINDER) << text;
	}
}

TEST_F(SortKeyFunctions, DecodeSortKeyReturnsTheEncodedValues) {
	// (INTEGER DESC NULLS FIRST, VARCHAR ASC NULLS LAST), encoded by create_sort_key
	vector<unique_ptr<Expression>> create_arguments;
	create_arguments.push_back(Column(LogicalType::INTEGER));
	create_arguments.push_back(Constant(Text("desc nulls first")));
	create_arguments.push_back(Column(LogicalType::VARCHAR));
	create_arguments.push_back(Constant(Text("asc nulls last")));
	auto create = BindCreate(std::move(create_arguments));
	vector<Value> numbers{Value::INTEGER(42), Value(LogicalType::INTEGER), Value::INTEGER(-1)};
	vector<Value> texts{Text("a rather long text that is not inlined"), Text(""), Value(LogicalType::VARCHAR)};
	auto number_column = MakeVector(LogicalType::INTEGER, numbers, Layout::DICTIONARY);
	auto text_column = MakeVector(LogicalType::VARCHAR, texts, Layout::FLAT);
	auto desc_first = MakeVector(LogicalType::VARCHAR, {Text("desc nulls first")}, Layout::CONSTANT);
	auto asc_last = MakeVector(LogicalType::VARCHAR, {Text("asc nulls last")}, Layout::CONSTANT);
	auto keys = Run(*create, {&number_column, &desc_first, &text_column, &asc_last}, 3);

	vector<unique_ptr<Expression>> decode_arguments;
	decode_arguments.push_back(Column(LogicalType::BLOB));
	decode_arguments.push_back(Constant(Text("a INTEGER")));
	decode_arguments.push_back(Constant(Text("desc nulls first")));
	decode_arguments.push_back(Column(LogicalType::VARCHAR));
	decode_arguments.push_back(Constant(Text("asc nulls last")));
	// the column text comes in as a plain VARCHAR expression in the sort engine too
	decode_arguments[3] = Constant(Text("b VARCHAR"));
	auto decode = BindDecode(std::move(decode_arguments));
	ASSERT_EQ(decode->return_type, LogicalType::STRUCT({{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}}));
	auto column_a = MakeVector(LogicalType::VARCHAR, {Text("a INTEGER")}, Layout::CONSTANT);
	auto column_b = MakeVector(LogicalType::VARCHAR, {Text("b VARCHAR")}, Layout::CONSTANT);
	auto decoded = Run(*decode, {&keys, &column_a, &desc_first, &column_b, &asc_last}, 3);
	auto &fields = StructVector::GetEntries(decoded);
	for (idx_t row = 0; row < 3; row++) {
		EXPECT_TRUE(Value::NotDistinctFrom(fields[0]->GetValue(row), numbers[row])) << row;
		EXPECT_TRUE(Value::NotDistinctFrom(fields[1]->GetValue(row), texts[row])) << row;
		EXPECT_TRUE(FlatVector::Validity(decoded).RowIsValid(row));
	}
}

TEST_F(SortKeyFunctions, DecodeSortKeyReadsBigintKeys) {
	vector<unique_ptr<Expression>> create_arguments;
	create_arguments.push_back(Column(LogicalType::SMALLINT));
	create_arguments.push_back(Constant(Text("asc nulls last")));
	create_arguments.push_back(Column(LogicalType::BOOLEAN));
	create_arguments.push_back(Constant(Text("desc nulls first")));
	auto create = BindCreate(std::move(create_arguments));
	ASSERT_EQ(create->return_type, LogicalType::BIGINT);
	auto numbers = MakeVector(LogicalType::SMALLINT, {Value::SMALLINT(-9)}, Layout::CONSTANT);
	auto flags = MakeVector(LogicalType::BOOLEAN, {Value(LogicalType::BOOLEAN)}, Layout::CONSTANT);
	auto asc_last = MakeVector(LogicalType::VARCHAR, {Text("asc nulls last")}, Layout::CONSTANT);
	auto desc_first = MakeVector(LogicalType::VARCHAR, {Text("desc nulls first")}, Layout::CONSTANT);
	auto keys = Run(*create, {&numbers, &asc_last, &flags, &desc_first}, 4);
	ASSERT_EQ(keys.GetVectorType(), VectorType::CONSTANT_VECTOR);

	vector<unique_ptr<Expression>> decode_arguments;
	decode_arguments.push_back(Column(LogicalType::BIGINT));
	decode_arguments.push_back(Constant(Text("n SMALLINT")));
	decode_arguments.push_back(Constant(Text("asc nulls last")));
	decode_arguments.push_back(Constant(Text("f BOOLEAN")));
	decode_arguments.push_back(Constant(Text("desc nulls first")));
	auto decode = BindDecode(std::move(decode_arguments));
	auto column_n = MakeVector(LogicalType::VARCHAR, {Text("n SMALLINT")}, Layout::CONSTANT);
	auto column_f = MakeVector(LogicalType::VARCHAR, {Text("f BOOLEAN")}, Layout::CONSTANT);
	auto decoded = Run(*decode, {&keys, &column_n, &asc_last, &column_f, &desc_first}, 4);
	EXPECT_EQ(decoded.GetVectorType(), VectorType::CONSTANT_VECTOR);
	auto &fields = StructVector::GetEntries(decoded);
	EXPECT_EQ(fields[0]->GetValue(3), Value::SMALLINT(-9));
	EXPECT_TRUE(fields[1]->GetValue(3).IsNull());
}

TEST_F(SortKeyFunctions, DecodeSortKeyArgumentErrors) {
	struct Case {
		std::string name;
		LogicalType key_type;
		vector<Value> texts;
		std::string message;
	};
	const Case cases[] = {
	    {"missing specifier",
	     LogicalType::BLOB,
	     {Text("a VARCHAR")},
	     "Arguments to decode_sort_key must be [sort_key, col1, sort_specifier1, col2, sort_specifier2, ...]"},
	    {"two columns in one text",
	     LogicalType::BLOB,
	     {Text("a INTEGER, b INTEGER"), Text("asc nulls last")},
	     "decode_sort_key col must contain exactly one column"},
	    {"BLOB key for a BIGINT layout",
	     LogicalType::BLOB,
	     {Text("a INTEGER"), Text("asc nulls last")},
	     "sort_key has type BLOB but arguments require BIGINT"},
	    {"BIGINT key for a BLOB layout",
	     LogicalType::BIGINT,
	     {Text("a VARCHAR"), Text("asc nulls last")},
	     "sort_key has type BIGINT but arguments require BLOB"},
	    {"key of another type",
	     LogicalType::VARCHAR,
	     {Text("a VARCHAR"), Text("asc nulls last")},
	     "sort_key must be either BIGINT or BLOB, got VARCHAR instead"},
	    {"bad specifier",
	     LogicalType::BLOB,
	     {Text("a VARCHAR"), Text("sideways nulls last")},
	     "create_sort_key modifier must start with either ASC or DESC"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		vector<unique_ptr<Expression>> arguments;
		arguments.push_back(Column(entry.key_type));
		for (auto &text : entry.texts) {
			arguments.push_back(Constant(text));
		}
		auto error = CaptureExpectedError([&] { BindDecode(std::move(arguments)); });
		EXPECT_EQ(error.Type(), ExceptionType::BINDER);
		EXPECT_EQ(error.RawMessage(), entry.message);
	}
	vector<unique_ptr<Expression>> from_column;
	from_column.push_back(Column(LogicalType::BLOB));
	from_column.push_back(Column(LogicalType::VARCHAR));
	from_column.push_back(Constant(Text("asc nulls last")));
	auto error = CaptureExpectedError([&] { BindDecode(std::move(from_column)); });
	EXPECT_EQ(error.RawMessage(), "col must be a constant value - but got #0");
	vector<unique_ptr<Expression>> bad_syntax;
	bad_syntax.push_back(Column(LogicalType::BLOB));
	bad_syntax.push_back(Constant(Text("a INTEGER) x(")));
	bad_syntax.push_back(Constant(Text("asc nulls last")));
	auto syntax_error = CaptureExpectedError([&] { BindDecode(std::move(bad_syntax)); });
	EXPECT_EQ(syntax_error.Type(), ExceptionType::PARSER);
}

} // namespace
} // namespace vellum
