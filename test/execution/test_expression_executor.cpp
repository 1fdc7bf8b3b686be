#include "../helpers/enum_type_builder.hpp"
#include "../helpers/error_capture.hpp"
#include "expression_test_helpers.hpp"
#include "vellum/common/allocator.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_parameter_expression.hpp"
#include "vellum/storage/statistics/base_statistics.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace expression_test;

namespace {

using ExpressionExecutorTest = ExecutorTest;

TEST_F(ExpressionExecutorTest, ExecuteWithoutInputEvaluatesOneRow) {
	auto expressions = List(Constant(Value::INTEGER(7)), Constant(Value("text")));
	ExpressionExecutor executor(context, expressions);
	DataChunk result;
	result.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::VARCHAR});
	executor.Execute(nullptr, result);
	EXPECT_EQ(result.RowCount(), 1u);
	EXPECT_EQ(result.GetValue(0, 0), Value::INTEGER(7));
	EXPECT_EQ(result.GetValue(1, 0), Value("text"));

	// a result with fewer columns than expressions is a broken invariant of the caller
	DataChunk narrow;
	narrow.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { executor.Execute(nullptr, narrow); }),
	          "Attempted to access index 1 within vector of size 1");
}

TEST_F(ExpressionExecutorTest, ResultTypeIsCheckedByIdOnlyAndNotForEmptyInput) {
	auto decimal = Constant(Value::DECIMAL(int64_t(12345), 18, 3));
	ExpressionExecutor executor(context, *decimal);
	Vector narrower(LogicalType::DECIMAL(10, 2));
	executor.Execute(*decimal, executor.GetStates()[0]->root_state.get(), nullptr, 1, narrower);

	auto text = Constant(Value("x"));
	ExpressionExecutor text_executor(context, *text);
	Vector integer(LogicalType::INTEGER);
	auto state = text_executor.GetStates()[0]->root_state.get();
	// an empty selection returns before the type test
	text_executor.Execute(*text, state, nullptr, 0, integer);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { text_executor.Execute(*text, state, nullptr, 1, integer); }),
	          "ExpressionExecutor::Execute called with a result vector of type INTEGER that does not match "
	          "expression type VARCHAR");
}

TEST_F(ExpressionExecutorTest, ExecutorWithoutContextUsesTheDefaultAllocator) {
	auto log = std::make_shared<CallLog>();
	ScalarFunction needs_client("needs_client", {}, LogicalType::INTEGER,
	                            [](DataChunk &args, ExpressionState &state, Vector &result) { state.GetContext(); });
	auto call = make_uniq<BoundFunctionExpression>(LogicalType::INTEGER, needs_client, vector<unique_ptr<Expression>>(),
	                                               nullptr);
	vector<unique_ptr<Expression>> expressions;
	expressions.push_back(std::move(call));
	ExpressionExecutor executor(expressions);
	EXPECT_FALSE(executor.HasContext());
	EXPECT_EQ(&executor.GetAllocator(), &Allocator::DefaultAllocator());
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { executor.GetContext(); }),
	          "Calling ExpressionExecutor::GetContext on an expression executor without a context");
	Vector result(LogicalType::INTEGER);
	EXPECT_EQ(ErrorMessage<BinderException>([&]() { executor.ExecuteExpression(result); }),
	          "Cannot use needs_client in this context");

	ExpressionExecutor with_context(context, expressions);
	EXPECT_EQ(&with_context.GetContext(), &context);
}

TEST_F(ExpressionExecutorTest, StateTreesMirrorTheExpressions) {
	// (x + 1) > 5: a comparison node over a function node over a column and a constant
	auto log = std::make_shared<CallLog>();
	auto expr = Compare(ExpressionType::COMPARE_GREATERTHAN, PlusOne(log, Ref(LogicalType::INTEGER, 0)),
	                    Constant(Value::INTEGER(5)));
	ExpressionExecutor executor(context, *expr);
	auto &root = *executor.GetStates()[0]->root_state;
	ASSERT_EQ(root.child_states.size(), 2u);
	EXPECT_EQ(root.types, (vector<LogicalType>{LogicalType::INTEGER, LogicalType::INTEGER}));
	// the function's result needs a buffer, the constant only refers to its value
	EXPECT_EQ(root.initialize, (vector<bool>{true, false}));
	auto &function_state = *root.child_states[0];
	EXPECT_NE(dynamic_cast<ExecuteFunctionState *>(&function_state), nullptr);
	EXPECT_EQ(function_state.initialize, (vector<bool>{false}));
	EXPECT_EQ(&function_state.root, executor.GetStates()[0].get());
	EXPECT_EQ(executor.GetStates()[0]->executor.get(), &executor);

	executor.ClearExpressions();
	EXPECT_TRUE(executor.expressions.empty());
	EXPECT_TRUE(executor.GetStates().empty());
	EXPECT_TRUE(executor.HasContext());
}

TEST_F(ExpressionExecutorTest, UnknownAndMissingExpressionsAreInternalErrors) {
	auto column = make_uniq<BoundColumnRefExpression>(LogicalType::INTEGER, ColumnBinding(0, 0));
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { ExpressionExecutor executor(context, *column); }),
	          "Attempting to initialize state of expression of unknown type!");
	vector<unique_ptr<Expression>> with_null;
	with_null.push_back(nullptr);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { ExpressionExecutor executor(context, with_null); }),
	          "Attempted to dereference unique_ptr that is NULL!");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { ExpressionExecutor executor(context, nullptr); }),
	          "Attempted to dereference unique_ptr that is NULL!");

	auto one = Constant(Value::INTEGER(1));
	ExpressionExecutor executor(context, *one);
	Vector result(LogicalType::INTEGER);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { executor.ExecuteExpression(3, result); }),
	          "Attempted to access index 3 within vector of size 1");

	ExpressionExecutorState empty;
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { empty.Verify(); }),
	          "Attempted to dereference unique_ptr that is NULL!");
}

TEST_F(ExpressionExecutorTest, EvaluateScalarFoldsConstantsCastsAndParameters) {
	auto sum = Cast(context, Constant(Value("41")), LogicalType::INTEGER);
	EXPECT_EQ(ExpressionExecutor::EvaluateScalar(context, *sum), Value::INTEGER(41));

	auto parameter = make_uniq<BoundParameterExpression>("1");
	parameter->return_type = LogicalType::INTEGER;
	parameter->parameter_data = make_shared_ptr<BoundParameterData>(Value::INTEGER(3));
	EXPECT_EQ(ExpressionExecutor::EvaluateScalar(context, *parameter, true), Value::INTEGER(3));

	Value untouched = Value::INTEGER(99);
	auto failing = Cast(context, Constant(Value("not a number")), LogicalType::INTEGER);
	EXPECT_FALSE(ExpressionExecutor::TryEvaluateScalar(context, *failing, untouched));
	EXPECT_EQ(untouched, Value::INTEGER(99));
	// an internal error is a bug and is not swallowed
	auto reference = Ref(LogicalType::INTEGER, 0);
	EXPECT_EQ(ErrorMessage<InternalException>(
	              [&]() { ExpressionExecutor::TryEvaluateScalar(context, *reference, untouched); }),
	          "Attempted to access index 0 within vector of size 0");
}

TEST_F(ExpressionExecutorTest, DictionaryVerificationModeTurnsResultsIntoDictionaries) {
	context.config.set_variables["debug_verify_vector"] = Value("dictionary_expression");
	auto log = std::make_shared<CallLog>();
	auto expr = PlusOne(log, Ref(LogicalType::INTEGER, 0));
	ExpressionExecutor executor(context, *expr);
	EXPECT_EQ(executor.GetDebugVectorVerification(), DebugVectorVerification::DICTIONARY_EXPRESSION);
	DataChunk input;
	FillChunk(input, {LogicalType::INTEGER}, {{Value::INTEGER(1), NullInt(), Value::INTEGER(3)}}, Shape::FLAT);
	Vector result(LogicalType::INTEGER);
	executor.ExecuteExpression(input, result);
	EXPECT_EQ(result.GetVectorType(), VectorType::DICTIONARY_VECTOR);
	EXPECT_EQ(DictionaryVector::DictionarySize(result).GetIndex(), 6u);
	EXPECT_EQ(DictionaryVector::DictionaryId(result).size(), 36u);
	EXPECT_EQ(Render(result, 3), "2,NULL,4");

	context.config.set_variables["debug_verify_vector"] = Value("no_such_mode");
	EXPECT_THROW(ExpressionExecutor bad(context), NotImplementedException);
}

TEST_F(ExpressionExecutorTest, VariantVerificationModeRoundTripsOnlyTypesThatSurviveIt) {
	// (the round trip of other types needs the casts to and from VARIANT)
	context.config.set_variables["debug_verify_vector"] = Value("VARIANT_VECTOR");
	// an ENUM, also inside a LIST, keeps the vector it refers to
	for (auto &type : {EnumOf({"a", "b"}), LogicalType::LIST(EnumOf({"a", "b"}))}) {
		SCOPED_TRACE(type.ToString());
		DataChunk enum_input;
		enum_input.Initialize(Allocator::DefaultAllocator(), {type});
		enum_input.SetRowCount(1);
		FlatVector::SetNull(enum_input.columns[0], 0, true);
		auto enum_ref = Ref(type, 0);
		ExpressionExecutor enum_executor(context, *enum_ref);
		Vector enum_result(type);
		enum_executor.ExecuteExpression(enum_input, enum_result);
		EXPECT_EQ(enum_result.GetData(), enum_input.columns[0].GetData());
	}
}

TEST_F(ExpressionExecutorTest, VerificationStatisticsAreChecked) {
	auto expr = Ref(LogicalType::INTEGER, 0);
	auto stats = NumericStats::CreateEmpty(LogicalType::INTEGER);
	stats.SetHasNoNull();
	NumericStats::SetMin(stats, Value::INTEGER(0));
	NumericStats::SetMax(stats, Value::INTEGER(10));
	expr->verification_stats = stats.ToUnique();
	ExpressionExecutor executor(context, *expr);
	DataChunk input;
	Vector result(LogicalType::INTEGER);
	FillChunk(input, {LogicalType::INTEGER}, {{Value::INTEGER(0), Value::INTEGER(10)}}, Shape::FLAT);
	executor.ExecuteExpression(input, result);

	FillChunk(input, {LogicalType::INTEGER}, {{Value::INTEGER(11)}}, Shape::FLAT);
	EXPECT_TRUE(
	    StringUtil::StartsWith(ErrorMessage<InternalException>([&]() { executor.ExecuteExpression(input, result); }),
	                           "Statistics mismatch: value is bigger than max."));
	FillChunk(input, {LogicalType::INTEGER}, {{NullInt()}}, Shape::FLAT);
	EXPECT_TRUE(StringUtil::StartsWith(
	    ErrorMessage<InternalException>([&]() { executor.ExecuteExpression(input, result); }),
	    "Statistics mismatch: vector labeled as not having NULL values, but vector contains null values"));
}

} // namespace

} // namespace vellum

namespace vellum {

using namespace expression_test;

namespace {

TEST_F(ExecutorTest, FunctionsAndCastsReportWhetherTheyCanThrowOrVary) {
	auto log = std::make_shared<CallLog>();
	EXPECT_FALSE(PlusOne(log, Ref(LogicalType::INTEGER, 0))->CanThrow());
	EXPECT_TRUE(PlusOne(log, Ref(LogicalType::INTEGER, 0), FunctionStability::CONSISTENT,
	                    FunctionErrors::CAN_THROW_RUNTIME_ERROR)
	                ->CanThrow());
	EXPECT_TRUE(PlusOne(log, Ref(LogicalType::INTEGER, 0))->IsConsistent());
	EXPECT_FALSE(PlusOne(log, Ref(LogicalType::INTEGER, 0), FunctionStability::VOLATILE)->IsConsistent());
	// a cast into a narrower type may fail, into a wider one only when its child can
	EXPECT_TRUE(Cast(context, Ref(LogicalType::BIGINT, 0), LogicalType::INTEGER)->CanThrow());
	EXPECT_FALSE(Cast(context, Ref(LogicalType::INTEGER, 0), LogicalType::BIGINT)->CanThrow());
	EXPECT_TRUE(Cast(context, Ref(LogicalType::VARCHAR, 0), LogicalType::INTEGER)->CanThrow());
	EXPECT_TRUE(Cast(context,
	                 PlusOne(log, Ref(LogicalType::INTEGER, 0), FunctionStability::CONSISTENT,
	                         FunctionErrors::CAN_THROW_RUNTIME_ERROR),
	                 LogicalType::BIGINT)
	                ->CanThrow());
}

} // namespace

} // namespace vellum
