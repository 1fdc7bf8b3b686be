// CASE and COALESCE over vectors: the fills of nested and string results, branches over
// incoming selections, and the types without a fill.

#include "../helpers/error_capture.hpp"
#include "expression_test_helpers.hpp"
#include "vellum/planner/expression/bound_case_expression.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace expression_test;

namespace {

using CaseFill = ExecutorTest;

//! CASE WHEN column 0 THEN column 1 ELSE column 2 END.
unique_ptr<Expression> ColumnCase(const LogicalType &type) {
	return make_uniq<BoundCaseExpression>(Ref(LogicalType::BOOLEAN, 0), Ref(type, 1), Ref(type, 2));
}

//! A value as text, nested ones included (their casts to VARCHAR are not all there).
std::string Show(const Value &value) {
	if (value.IsNull()) {
		return "NULL";
	}
	auto children = [&](const vector<Value> &values, const char *open, const char *close) {
		std::string result = open;
		for (idx_t i = 0; i < values.size(); i++) {
			result += (i ? ", " : "") + Show(values[i]);
		}
		return result + close;
	};
	switch (value.type().id()) {
	case LogicalTypeId::LIST:
		return children(ListValue::GetChildren(value), "[", "]");
	case LogicalTypeId::ARRAY:
		return children(ArrayValue::GetChildren(value), "[", "]");
	case LogicalTypeId::STRUCT:
		return children(StructValue::GetChildren(value), "{", "}");
	default:
		return value.ToString();
	}
}

std::string Show(Vector &vector, idx_t count) {
	std::string result;
	for (idx_t i = 0; i < count; i++) {
		result += (i ? "," : "") + Show(vector.GetValue(i));
	}
	return result;
}

std::string EvaluateOver(ClientContext &context, const Expression &expr, DataChunk &input,
                         const SelectionVector *sel = nullptr, idx_t count = 0) {
	ExpressionExecutor executor(context, expr);
	Vector result(expr.return_type);
	if (!sel) {
		executor.ExecuteExpression(input, result);
		return Show(result, input.RowCount());
	}
	executor.chunk = &input;
	executor.Execute(expr, executor.GetStates()[0]->root_state.get(), sel, count, result);
	return Show(result, count);
}

vector<Value> Conditions() {
	return {Value::BOOLEAN(true), Value::BOOLEAN(false), Value::BOOLEAN(true)};
}

TEST_F(CaseFill, ListBranchesShareOneChildVector) {
	auto list_type = LogicalType::LIST(LogicalType::INTEGER);
	auto one_two = Value::LIST(LogicalType::INTEGER, {Value::INTEGER(1), Value::INTEGER(2)});
	auto three = Value::LIST(LogicalType::INTEGER, {Value::INTEGER(3)});
	DataChunk input;
	FillChunk(input, {LogicalType::BOOLEAN, list_type, list_type},
	          {Conditions(), {one_two, one_two, one_two}, {three, three, three}}, Shape::FLAT);
	auto expr = ColumnCase(list_type);
	ExpressionExecutor executor(context, *expr);
	Vector result(list_type);
	executor.ExecuteExpression(input, result);
	EXPECT_EQ(Show(result, 3), "[1, 2],[3],[1, 2]");
	// each branch appends its whole child vector (6 elements, then 3); the ELSE's entry moves
	// behind the THEN's elements
	EXPECT_EQ(ListVector::GetListSize(result), 9u);
	result.Flatten(3);
	auto entries = FlatVector::GetData<list_entry_t>(result);
	EXPECT_EQ(entries[1].offset, 7u);
	EXPECT_EQ(entries[1].length, 1u);
}

TEST_F(CaseFill, StructBranchesFillFieldsAndNullsInEveryLayout) {
	auto struct_type = LogicalType::STRUCT({{"x", LogicalType::INTEGER}, {"y", LogicalType::VARCHAR}});
	auto make = [&](int32_t x, const char *y) {
		return Value::STRUCT(struct_type, {Value::INTEGER(x), Value(y)});
	};
	for (auto shape : {Shape::FLAT, Shape::CONSTANT, Shape::DICTIONARY}) {
		SCOPED_TRACE(ShapeName(shape));
		DataChunk input;
		auto null_struct = Value(struct_type);
		vector<Value> then_values = {make(1, "a"), make(2, "b"), make(3, "c")};
		vector<Value> else_values = {null_struct, make(20, "bb"), null_struct};
		if (shape == Shape::CONSTANT) {
			then_values = {make(1, "a"), make(1, "a"), make(1, "a")};
			else_values = {make(20, "bb"), make(20, "bb"), make(20, "bb")};
		}
		FillChunk(input, {LogicalType::BOOLEAN, struct_type, struct_type}, {Conditions(), then_values, else_values},
		          shape);
		// the conditions stay flat, so that the rows split between the branches
		FillVector(input.columns[0], Conditions(), Shape::FLAT);
		auto expected = shape == Shape::CONSTANT ? "{1, a},{20, bb},{1, a}"
		                                         : "{1, a},{20, bb},{3, c}";
		EXPECT_EQ(EvaluateOver(context, *ColumnCase(struct_type), input), expected);
	}
}

TEST_F(CaseFill, StringsOutliveTheBranchVectors) {
	DataChunk input;
	FillChunk(input, {LogicalType::BOOLEAN, LogicalType::VARCHAR, LogicalType::VARCHAR},
	          {Conditions(),
	           {Value("a string longer than twelve bytes"), Value("x"), Value("another long string of the then")},
	           {Value("z"), Value("the else branch keeps a long one"), Value("z")}},
	          Shape::FLAT);
	auto expr = ColumnCase(LogicalType::VARCHAR);
	Vector result(LogicalType::VARCHAR);
	{
		ExpressionExecutor executor(context, *expr);
		executor.ExecuteExpression(input, result);
	}
	// the executor with its intermediate vectors and the input are gone
	input.Destroy();
	EXPECT_EQ(Render(result, 3),
	          "a string longer than twelve bytes,the else branch keeps a long one,another long string of the then");
}

TEST_F(CaseFill, ArrayResultsNeedOneBranchForAllRows) {
	auto array_type = LogicalType::ARRAY(LogicalType::INTEGER, 2);
	auto array = Value::ARRAY(LogicalType::INTEGER, {Value::INTEGER(1), Value::INTEGER(2)});
	DataChunk input;
	FillChunk(input, {LogicalType::BOOLEAN, array_type, array_type},
	          {Conditions(), {array, array, array}, {array, array, array}}, Shape::FLAT);
	auto expr = ColumnCase(array_type);
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&]() { EvaluateOver(context, *expr, input); }),
	          "Unimplemented type for case expression: INTEGER[2]");
	DataChunk all_true;
	FillChunk(all_true, {LogicalType::BOOLEAN, array_type, array_type},
	          {{Value::BOOLEAN(true), Value::BOOLEAN(true)}, {array, array}, {array, array}}, Shape::FLAT);
	EXPECT_EQ(EvaluateOver(context, *expr, all_true), "[1, 2],[1, 2]");
}

TEST_F(CaseFill, BranchesLineUpWithAnIncomingSelection) {
	// rows 4, 0, 2 of the input, in that order
	SelectionVector sel(3);
	sel.SetIndex(0, 4);
	sel.SetIndex(1, 0);
	sel.SetIndex(2, 2);
	for (auto shape : {Shape::FLAT, Shape::DICTIONARY}) {
		SCOPED_TRACE(ShapeName(shape));
		DataChunk input;
		FillChunk(input, {LogicalType::BOOLEAN, LogicalType::INTEGER, LogicalType::INTEGER},
		          {{Value::BOOLEAN(true), Value::BOOLEAN(true), Value(LogicalType::BOOLEAN), Value::BOOLEAN(false),
		            Value::BOOLEAN(false)},
		           {Value::INTEGER(10), Value::INTEGER(11), Value::INTEGER(12), Value::INTEGER(13), NullInt()},
		           {Value::INTEGER(20), Value::INTEGER(21), Value::INTEGER(22), Value::INTEGER(23), Value::INTEGER(24)}},
		          shape);
		EXPECT_EQ(EvaluateOver(context, *ColumnCase(LogicalType::INTEGER), input, &sel, 3), "24,10,22");

		auto coalesce = Operator(ExpressionType::OPERATOR_COALESCE, LogicalType::INTEGER,
		                         List(Ref(LogicalType::INTEGER, 1), Constant(Value::INTEGER(-1))));
		EXPECT_EQ(EvaluateOver(context, *coalesce, input, &sel, 3), "-1,10,12");
	}
}

TEST_F(CaseFill, CoalesceOfOnlyNullsIsNull) {
	DataChunk input;
	FillChunk(input, {LogicalType::INTEGER, LogicalType::INTEGER},
	          {{NullInt(), Value::INTEGER(1), NullInt()}, {NullInt(), Value::INTEGER(2), Value::INTEGER(3)}},
	          Shape::FLAT);
	auto coalesce = Operator(ExpressionType::OPERATOR_COALESCE, LogicalType::INTEGER,
	                         List(Ref(LogicalType::INTEGER, 0), Ref(LogicalType::INTEGER, 1)));
	EXPECT_EQ(EvaluateOver(context, *coalesce, input), "NULL,1,3");
}

} // namespace

} // namespace vellum
