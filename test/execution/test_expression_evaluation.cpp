#include "../helpers/error_capture.hpp"
#include "expression_test_helpers.hpp"
#include "vellum/planner/expression/bound_case_expression.hpp"
#include "vellum/planner/expression/bound_parameter_expression.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace expression_test;

namespace {

using ExpressionEvaluation = ExecutorTest;

const Shape ALL_SHAPES[] = {Shape::FLAT, Shape::CONSTANT, Shape::DICTIONARY};

//! Evaluates the expression over the chunk, optionally under a selection, and renders the
//! result.
std::string Evaluate(ClientContext &context, const Expression &expr, DataChunk &input,
                     const SelectionVector *sel = nullptr, idx_t count = 0) {
	ExpressionExecutor executor(context, expr);
	Vector result(expr.return_type);
	if (!sel) {
		executor.ExecuteExpression(input, result);
		return Render(result, input.RowCount());
	}
	executor.chunk = &input;
	executor.Execute(expr, executor.GetStates()[0]->root_state.get(), sel, count, result);
	return Render(result, count);
}

TEST_F(ExpressionEvaluation, ColumnReferencesReferOrSliceWithoutCopying) {
	DataChunk input;
	FillChunk(input, {LogicalType::INTEGER, LogicalType::VARCHAR},
	          {{Value::INTEGER(10), NullInt(), Value::INTEGER(30)}, {Value("a"), Value("b"), Value()}}, Shape::FLAT);
	auto second = Ref(LogicalType::VARCHAR, 1);
	ExpressionExecutor executor(context, *second);
	Vector result(LogicalType::VARCHAR);
	executor.ExecuteExpression(input, result);
	EXPECT_EQ(result.GetData(), input.columns[1].GetData());
	EXPECT_EQ(Render(result, 3), "a,b,NULL");

	auto first = Ref(LogicalType::INTEGER, 0);
	SelectionVector sel(2);
	sel.SetIndex(0, 2);
	sel.SetIndex(1, 1);
	ExpressionExecutor sliced(context, *first);
	Vector sliced_result(LogicalType::INTEGER);
	sliced.chunk = &input;
	sliced.Execute(*first, sliced.GetStates()[0]->root_state.get(), &sel, 2, sliced_result);
	EXPECT_EQ(sliced_result.GetVectorType(), VectorType::DICTIONARY_VECTOR);
	EXPECT_EQ(Render(sliced_result, 2), "30,NULL");

	auto beyond = Ref(LogicalType::INTEGER, 2);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { Evaluate(context, *beyond, input); }),
	          "Attempted to access index 2 within vector of size 2");
}

TEST_F(ExpressionEvaluation, ConstantsAndParametersBecomeConstantVectors) {
	DataChunk input;
	FillChunk(input, {LogicalType::INTEGER}, {{Value::INTEGER(1), Value::INTEGER(2)}}, Shape::FLAT);
	auto constant = Constant(Value::INTEGER(5));
	ExpressionExecutor executor(context, *constant);
	Vector result(LogicalType::INTEGER);
	executor.ExecuteExpression(input, result);
	EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(Render(result, 2), "5,5");

	auto data = make_shared_ptr<BoundParameterData>(Value::INTEGER(1));
	auto parameter = make_uniq<BoundParameterExpression>("p");
	parameter->return_type = LogicalType::INTEGER;
	parameter->parameter_data = data;
	ExpressionExecutor parameter_executor(context, *parameter);
	// the value bound after the state was built is the one used
	data->value = Value::INTEGER(42);
	parameter_executor.ExecuteExpression(input, result);
	EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(Render(result, 2), "42,42");
}

TEST_F(ExpressionEvaluation, CastsConvertEveryLayout) {
	for (auto shape : ALL_SHAPES) {
		SCOPED_TRACE(ShapeName(shape));
		DataChunk input;
		vector<Value> values{Value("12"), Value("12"), Value("12")};
		if (shape != Shape::CONSTANT) {
			values = {Value("1"), Value(), Value("-3")};
		}
		FillChunk(input, {LogicalType::VARCHAR}, {values}, shape);
		auto cast = Cast(context, Ref(LogicalType::VARCHAR, 0), LogicalType::INTEGER);
		EXPECT_EQ(Evaluate(context, *cast, input), shape == Shape::CONSTANT ? "12,12,12" : "1,NULL,-3");
	}
}

TEST_F(ExpressionEvaluation, FailingCastsRaiseUnlessTried) {
	DataChunk input;
	FillChunk(input, {LogicalType::VARCHAR}, {{Value("1"), Value("x"), Value("3")}}, Shape::FLAT);
	auto try_cast = Cast(context, Ref(LogicalType::VARCHAR, 0), LogicalType::INTEGER, true);
	EXPECT_EQ(Evaluate(context, *try_cast, input), "1,NULL,3");

	auto cast = Cast(context, Ref(LogicalType::VARCHAR, 0), LogicalType::INTEGER);
	auto error = CaptureExpectedError([&]() { Evaluate(context, *cast, input); });
	EXPECT_EQ(error.Type(), ExceptionType::CONVERSION);
	EXPECT_EQ(error.RawMessage(), "Could not convert string 'x' to INT32");

	// TRY over the plain cast: one attempt over all rows, then one per row
	auto try_operator = Operator(ExpressionType::OPERATOR_TRY, LogicalType::INTEGER, List(cast->Copy()));
	EXPECT_EQ(Evaluate(context, *try_operator, input), "1,NULL,3");
	SelectionVector sel(2);
	sel.SetIndex(0, 2);
	sel.SetIndex(1, 1);
	EXPECT_EQ(Evaluate(context, *try_operator, input, &sel, 2), "3,NULL");
	// a single row ends as a constant
	DataChunk single;
	FillChunk(single, {LogicalType::VARCHAR}, {{Value("x")}}, Shape::FLAT);
	ExpressionExecutor executor(context, *try_operator);
	Vector result(LogicalType::INTEGER);
	executor.ExecuteExpression(single, result);
	EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_TRUE(ConstantVector::IsNull(result));
}

TEST_F(ExpressionEvaluation, TryPassesErrorsThatAreNotExecutionErrors) {
	DataChunk input;
	FillChunk(input, {LogicalType::INTEGER}, {{Value::INTEGER(1)}}, Shape::FLAT);
	// a reference beyond the input is a broken invariant, not a bad value
	auto try_operator =
	    Operator(ExpressionType::OPERATOR_TRY, LogicalType::INTEGER, List(Ref(LogicalType::INTEGER, 4)));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { Evaluate(context, *try_operator, input); }),
	          "Attempted to access index 4 within vector of size 1");
}

struct ComparisonCase {
	ExpressionType type;
	const char *expected;
};

TEST_F(ExpressionEvaluation, ComparisonsOverEveryLayout) {
	// left 1, 2, NULL, 4 against right 2, 2, 2, NULL
	const ComparisonCase cases[] = {
	    {ExpressionType::COMPARE_EQUAL, "false,true,NULL,NULL"},
	    {ExpressionType::COMPARE_NOTEQUAL, "true,false,NULL,NULL"},
	    {ExpressionType::COMPARE_LESSTHAN, "true,false,NULL,NULL"},
	    {ExpressionType::COMPARE_GREATERTHAN, "false,false,NULL,NULL"},
	    {ExpressionType::COMPARE_LESSTHANOREQUALTO, "true,true,NULL,NULL"},
	    {ExpressionType::COMPARE_GREATERTHANOREQUALTO, "false,true,NULL,NULL"},
	    {ExpressionType::COMPARE_DISTINCT_FROM, "true,false,true,true"},
	    {ExpressionType::COMPARE_NOT_DISTINCT_FROM, "false,true,false,false"},
	};
	for (auto shape : {Shape::FLAT, Shape::DICTIONARY}) {
		DataChunk input;
		FillChunk(input, {LogicalType::INTEGER, LogicalType::INTEGER},
		          {{Value::INTEGER(1), Value::INTEGER(2), NullInt(), Value::INTEGER(4)},
		           {Value::INTEGER(2), Value::INTEGER(2), Value::INTEGER(2), NullInt()}},
		          shape);
		for (auto &entry : cases) {
			SCOPED_TRACE(std::string(ShapeName(shape)) + " " + ExpressionTypeToString(entry.type));
			auto compare = Compare(entry.type, Ref(LogicalType::INTEGER, 0), Ref(LogicalType::INTEGER, 1));
			EXPECT_EQ(Evaluate(context, *compare, input), entry.expected);
		}
	}
	// two constants give a constant
	DataChunk input;
	FillChunk(input, {LogicalType::INTEGER}, {{Value::INTEGER(1), Value::INTEGER(1)}}, Shape::CONSTANT);
	auto compare = Compare(ExpressionType::COMPARE_EQUAL, Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(1)));
	ExpressionExecutor executor(context, *compare);
	Vector result(LogicalType::BOOLEAN);
	executor.ExecuteExpression(input, result);
	EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(Render(result, 2), "true,true");

	auto unknown = Compare(ExpressionType::COMPARE_IN, Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(1)));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { Evaluate(context, *unknown, input); }),
	          "Unknown comparison type!");
}

TEST_F(ExpressionEvaluation, ConjunctionsFollowThreeValuedLogicAndEvaluateEveryChild) {
	// a: T T T F F F N N N; b: T F N repeated
	vector<Value> a_values;
	vector<Value> b_values;
	Value truths[] = {Value::BOOLEAN(true), Value::BOOLEAN(false), Value(LogicalType::BOOLEAN)};
	for (auto &a : truths) {
		for (auto &b : truths) {
			a_values.push_back(a);
			b_values.push_back(b);
		}
	}
	for (auto shape : {Shape::FLAT, Shape::DICTIONARY}) {
		SCOPED_TRACE(ShapeName(shape));
		DataChunk input;
		FillChunk(input, {LogicalType::BOOLEAN, LogicalType::BOOLEAN}, {a_values, b_values}, shape);
		auto conjunction_and = Conjunction(ExpressionType::CONJUNCTION_AND,
		                                   List(Ref(LogicalType::BOOLEAN, 0), Ref(LogicalType::BOOLEAN, 1)));
		EXPECT_EQ(Evaluate(context, *conjunction_and, input), "true,false,NULL,false,false,false,NULL,false,NULL");
		auto conjunction_or = Conjunction(ExpressionType::CONJUNCTION_OR,
		                                  List(Ref(LogicalType::BOOLEAN, 0), Ref(LogicalType::BOOLEAN, 1)));
		EXPECT_EQ(Evaluate(context, *conjunction_or, input), "true,true,true,true,false,NULL,true,NULL,NULL");
	}

	// the first child decides every row, yet the second is evaluated
	auto log = std::make_shared<CallLog>();
	DataChunk input;
	FillChunk(input, {LogicalType::INTEGER}, {{Value::INTEGER(1), Value::INTEGER(2)}}, Shape::FLAT);
	auto decided = Conjunction(ExpressionType::CONJUNCTION_AND,
	                           List(Constant(Value::BOOLEAN(false)),
	                                Compare(ExpressionType::COMPARE_EQUAL, PlusOne(log, Ref(LogicalType::INTEGER, 0)),
	                                        Constant(Value::INTEGER(2)))));
	EXPECT_EQ(Evaluate(context, *decided, input), "false,false");
	EXPECT_EQ(log->calls, 1u);
}

TEST_F(ExpressionEvaluation, BetweenHonoursBothInclusivities) {
	struct BetweenCase {
		bool lower_inclusive;
		bool upper_inclusive;
		const char *expected;
	};
	// input 1..5 and NULL between 2 and 4
	const BetweenCase cases[] = {{true, true, "false,true,true,true,false,NULL"},
	                             {false, true, "false,false,true,true,false,NULL"},
	                             {true, false, "false,true,true,false,false,NULL"},
	                             {false, false, "false,false,true,false,false,NULL"}};
	for (auto shape : {Shape::FLAT, Shape::DICTIONARY}) {
		DataChunk input;
		FillChunk(input, {LogicalType::INTEGER},
		          {{Value::INTEGER(1), Value::INTEGER(2), Value::INTEGER(3), Value::INTEGER(4), Value::INTEGER(5),
		            NullInt()}},
		          shape);
		for (auto &entry : cases) {
			SCOPED_TRACE(std::string(ShapeName(shape)) + (entry.lower_inclusive ? " [" : " (") +
			             (entry.upper_inclusive ? "]" : ")"));
			auto between = Between(Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(2)),
			                       Constant(Value::INTEGER(4)), entry.lower_inclusive, entry.upper_inclusive);
			EXPECT_EQ(Evaluate(context, *between, input), entry.expected);
		}
	}
}

TEST_F(ExpressionEvaluation, InListsFollowTheNullRules) {
	DataChunk input;
	FillChunk(input, {LogicalType::INTEGER}, {{Value::INTEGER(1), Value::INTEGER(3), NullInt()}}, Shape::FLAT);
	auto in_list = Operator(ExpressionType::COMPARE_IN, LogicalType::BOOLEAN,
	                        List(Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(1)), Constant(Value::INTEGER(2)),
	                             Constant(NullInt())));
	EXPECT_EQ(Evaluate(context, *in_list, input), "true,NULL,NULL");
	auto not_in =
	    Operator(ExpressionType::COMPARE_NOT_IN, LogicalType::BOOLEAN,
	             List(Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(1)), Constant(Value::INTEGER(2))));
	EXPECT_EQ(Evaluate(context, *not_in, input), "false,true,NULL");
	auto lonely = Operator(ExpressionType::COMPARE_IN, LogicalType::BOOLEAN, List(Ref(LogicalType::INTEGER, 0)));
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { Evaluate(context, *lonely, input); }),
	          "IN needs at least two children");
}

TEST_F(ExpressionEvaluation, NullTestsAndNot) {
	for (auto shape : ALL_SHAPES) {
		SCOPED_TRACE(ShapeName(shape));
		DataChunk input;
		vector<Value> values{Value::BOOLEAN(true), Value(LogicalType::BOOLEAN), Value::BOOLEAN(false)};
		if (shape == Shape::CONSTANT) {
			values = {Value(LogicalType::BOOLEAN), Value(LogicalType::BOOLEAN)};
		}
		FillChunk(input, {LogicalType::BOOLEAN}, {values}, shape);
		auto is_null =
		    Operator(ExpressionType::OPERATOR_IS_NULL, LogicalType::BOOLEAN, List(Ref(LogicalType::BOOLEAN, 0)));
		auto is_not_null =
		    Operator(ExpressionType::OPERATOR_IS_NOT_NULL, LogicalType::BOOLEAN, List(Ref(LogicalType::BOOLEAN, 0)));
		auto negation =
		    Operator(ExpressionType::OPERATOR_NOT, LogicalType::BOOLEAN, List(Ref(LogicalType::BOOLEAN, 0)));
		if (shape == Shape::CONSTANT) {
			EXPECT_EQ(Evaluate(context, *is_null, input), "true,true");
			EXPECT_EQ(Evaluate(context, *is_not_null, input), "false,false");
			EXPECT_EQ(Evaluate(context, *negation, input), "NULL,NULL");
		} else {
			EXPECT_EQ(Evaluate(context, *is_null, input), "false,true,false");
			EXPECT_EQ(Evaluate(context, *is_not_null, input), "true,false,true");
			EXPECT_EQ(Evaluate(context, *negation, input), "false,NULL,true");
		}
	}
	DataChunk input;
	FillChunk(input, {LogicalType::BOOLEAN}, {{Value::BOOLEAN(true)}}, Shape::FLAT);
	auto unsupported =
	    Operator(ExpressionType::OPERATOR_UNPACK, LogicalType::BOOLEAN, List(Ref(LogicalType::BOOLEAN, 0)));
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { Evaluate(context, *unsupported, input); }),
	          "Unsupported operator type with 1 child!");
	auto two_children = Operator(ExpressionType::OPERATOR_UNPACK, LogicalType::BOOLEAN,
	                             List(Ref(LogicalType::BOOLEAN, 0), Ref(LogicalType::BOOLEAN, 0)));
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { Evaluate(context, *two_children, input); }), "operator");
}

TEST_F(ExpressionEvaluation, FullVectorsAcrossValidityWords) {
	// 2048 rows with NULLs at word boundaries, through a function and a comparison
	vector<Value> values;
	for (idx_t i = 0; i < DEFAULT_VECTOR_CAPACITY; i++) {
		values.push_back(i % 64 == 63 || i == 64 ? NullInt() : Value::INTEGER(int32_t(i)));
	}
	auto log = std::make_shared<CallLog>();
	for (auto shape : {Shape::FLAT, Shape::DICTIONARY}) {
		SCOPED_TRACE(ShapeName(shape));
		DataChunk input;
		FillChunk(input, {LogicalType::INTEGER}, {values}, shape);
		auto expr = Compare(ExpressionType::COMPARE_GREATERTHAN, PlusOne(log, Ref(LogicalType::INTEGER, 0)),
		                    Constant(Value::INTEGER(1000)));
		ExpressionExecutor executor(context, *expr);
		Vector result(LogicalType::BOOLEAN);
		executor.ExecuteExpression(input, result);
		for (idx_t i = 0; i < DEFAULT_VECTOR_CAPACITY; i++) {
			auto value = result.GetValue(i);
			if (values[i].IsNull()) {
				ASSERT_TRUE(value.IsNull()) << i;
			} else {
				ASSERT_EQ(value, Value::BOOLEAN(int32_t(i) + 1 > 1000)) << i;
			}
		}
	}
}

} // namespace

} // namespace vellum
