#include "../helpers/error_capture.hpp"
#include "expression_test_helpers.hpp"
#include "vellum/execution/adaptive_filter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace vellum {

using namespace expression_test;

namespace {

using ExpressionSelection = ExecutorTest;

const Shape SELECTION_SHAPES[] = {Shape::FLAT, Shape::CONSTANT, Shape::DICTIONARY};

//! Selection of a condition over a chunk: the true and the false rows, rendered.
struct SelectionResult {
	idx_t true_count;
	std::string true_rows;
	std::string false_rows;
};

SelectionResult SelectRows(ExpressionExecutor &executor, DataChunk &input, const SelectionVector *sel = nullptr,
                           idx_t count = DConstants::INVALID_INDEX) {
	if (count == DConstants::INVALID_INDEX) {
		count = input.RowCount();
	}
	SelectionVector true_sel(DEFAULT_VECTOR_CAPACITY);
	SelectionVector false_sel(DEFAULT_VECTOR_CAPACITY);
	executor.chunk = &input;
	auto true_count = executor.Select(*executor.expressions[0], executor.GetStates()[0]->root_state.get(), sel, count,
	                                  &true_sel, &false_sel);
	return {true_count, Render(true_sel, true_count), Render(false_sel, count - true_count)};
}

TEST_F(ExpressionSelection, NullsGoToTheFalseSide) {
	DataChunk input;
	FillChunk(input, {LogicalType::INTEGER, LogicalType::BOOLEAN},
	          {{Value::INTEGER(1), NullInt(), Value::INTEGER(3)},
	           {Value::BOOLEAN(true), Value(LogicalType::BOOLEAN), Value::BOOLEAN(false)}},
	          Shape::FLAT);
	struct SelectCase {
		const char *name;
		unique_ptr<Expression> expr;
		const char *true_rows;
		const char *false_rows;
	};
	SelectCase cases[] = {
	    {"x = NULL", Compare(ExpressionType::COMPARE_EQUAL, Ref(LogicalType::INTEGER, 0), Constant(NullInt())), "",
	     "0,1,2"},
	    {"x < NULL", Compare(ExpressionType::COMPARE_LESSTHAN, Ref(LogicalType::INTEGER, 0), Constant(NullInt())), "",
	     "0,1,2"},
	    {"x IS DISTINCT FROM NULL",
	     Compare(ExpressionType::COMPARE_DISTINCT_FROM, Ref(LogicalType::INTEGER, 0), Constant(NullInt())), "0,2", "1"},
	    {"x IS NOT DISTINCT FROM NULL",
	     Compare(ExpressionType::COMPARE_NOT_DISTINCT_FROM, Ref(LogicalType::INTEGER, 0), Constant(NullInt())), "1",
	     "0,2"},
	    {"c", Ref(LogicalType::BOOLEAN, 1), "0", "1,2"},
	    {"NOT c", Operator(ExpressionType::OPERATOR_NOT, LogicalType::BOOLEAN, List(Ref(LogicalType::BOOLEAN, 1))), "2",
	     "0,1"},
	    {"x BETWEEN 1 AND 2",
	     Between(Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(1)), Constant(Value::INTEGER(2)), true, true),
	     "0", "1,2"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.name);
		ExpressionExecutor executor(context, *entry.expr);
		auto result = SelectRows(executor, input);
		EXPECT_EQ(result.true_rows, entry.true_rows);
		EXPECT_EQ(result.false_rows, entry.false_rows);
	}
	// NULL IS NOT DISTINCT FROM NULL holds
	auto nulls = Compare(ExpressionType::COMPARE_NOT_DISTINCT_FROM, Constant(NullInt()), Constant(NullInt()));
	ExpressionExecutor executor(context, *nulls);
	EXPECT_EQ(SelectRows(executor, input).true_rows, "0,1,2");
}

TEST_F(ExpressionSelection, EmptyInputSelectsNothingAndEvaluatesNothing) {
	auto log = std::make_shared<CallLog>();
	auto expr =
	    Compare(ExpressionType::COMPARE_EQUAL, PlusOne(log, Ref(LogicalType::INTEGER, 0)), Constant(Value::INTEGER(1)));
	ExpressionExecutor executor(context, *expr);
	DataChunk input;
	FillChunk(input, {LogicalType::INTEGER}, {{}}, Shape::FLAT);
	input.SetRowCount(0);
	SelectionVector sel(1);
	EXPECT_EQ(executor.SelectExpression(input, sel), 0u);
	EXPECT_EQ(log->calls, 0u);
}

TEST_F(ExpressionSelection, AndStopsWhenNoRowIsLeftAndGroupsItsFalseRows) {
	DataChunk input;
	vector<Value> a_values;
	vector<Value> b_values;
	for (int32_t i = 0; i < 10; i++) {
		// a rejects rows 4 and 7, b rejects row 1
		a_values.push_back(Value::INTEGER(i == 4 || i == 7 ? 0 : 1));
		b_values.push_back(Value::INTEGER(i == 1 ? 0 : 1));
	}
	FillChunk(input, {LogicalType::INTEGER, LogicalType::INTEGER}, {a_values, b_values}, Shape::FLAT);
	auto log = std::make_shared<CallLog>();
	auto expr = Conjunction(
	    ExpressionType::CONJUNCTION_AND,
	    List(Compare(ExpressionType::COMPARE_EQUAL, Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(1))),
	         Compare(ExpressionType::COMPARE_EQUAL, PlusOne(log, Ref(LogicalType::INTEGER, 1)),
	                 Constant(Value::INTEGER(2)))));
	ExpressionExecutor executor(context, *expr);
	SelectionVector incoming(4);
	incoming.SetIndex(0, 1);
	incoming.SetIndex(1, 4);
	incoming.SetIndex(2, 7);
	incoming.SetIndex(3, 9);
	auto result = SelectRows(executor, input, &incoming, 4);
	EXPECT_EQ(result.true_rows, "9");
	EXPECT_EQ(result.false_rows, "4,7,1");
	// b saw only the two rows that a let through
	EXPECT_EQ(log->rows, 2u);

	// a rejects everything: b, which can raise an error, is never evaluated
	auto failing_log = std::make_shared<CallLog>();
	ScalarFunction fails("fails", {LogicalType::INTEGER}, LogicalType::BOOLEAN,
	                     [](DataChunk &, ExpressionState &, Vector &) -> void {
		                     throw InvalidInputException("evaluated although no row was left");
	                     });
	fails.errors = FunctionErrors::CAN_THROW_RUNTIME_ERROR;
	auto guarded = Conjunction(
	    ExpressionType::CONJUNCTION_AND,
	    List(Compare(ExpressionType::COMPARE_EQUAL, Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(5))),
	         make_uniq<BoundFunctionExpression>(LogicalType::BOOLEAN, fails, List(Ref(LogicalType::INTEGER, 1)),
	                                            nullptr)));
	ExpressionExecutor guarded_executor(context, *guarded);
	EXPECT_TRUE(
	    guarded_executor.GetStates()[0]->root_state->Cast<ConjunctionState>().adaptive_filter->PermutationsDisabled());
	EXPECT_EQ(SelectRows(guarded_executor, input).true_count, 0u);
}

TEST_F(ExpressionSelection, OrSortsItsTrueRowsAndSkipsAcceptedRows) {
	DataChunk input;
	vector<Value> values;
	for (int32_t i = 0; i < 10; i++) {
		values.push_back(Value::INTEGER(i));
	}
	FillChunk(input, {LogicalType::INTEGER}, {values}, Shape::FLAT);
	auto log = std::make_shared<CallLog>();
	// rows 5 and 9 accepted by the first child, row 2 by the second
	auto expr = Conjunction(
	    ExpressionType::CONJUNCTION_OR,
	    List(Operator(ExpressionType::COMPARE_IN, LogicalType::BOOLEAN,
	                  List(Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(5)), Constant(Value::INTEGER(9)))),
	         Compare(ExpressionType::COMPARE_EQUAL, PlusOne(log, Ref(LogicalType::INTEGER, 0)),
	                 Constant(Value::INTEGER(3)))));
	ExpressionExecutor executor(context, *expr);
	auto result = SelectRows(executor, input);
	EXPECT_EQ(result.true_rows, "2,5,9");
	EXPECT_EQ(result.false_rows, "0,1,3,4,6,7,8");
	EXPECT_EQ(log->rows, 8u);

	// a first child that accepts every row leaves nothing for the second
	auto all = Conjunction(ExpressionType::CONJUNCTION_OR,
	                       List(Constant(Value::BOOLEAN(true)),
	                            Compare(ExpressionType::COMPARE_EQUAL, PlusOne(log, Ref(LogicalType::INTEGER, 0)),
	                                    Constant(Value::INTEGER(3)))));
	log->rows = 0;
	log->calls = 0;
	ExpressionExecutor all_executor(context, *all);
	EXPECT_EQ(SelectRows(all_executor, input).true_count, 10u);
	EXPECT_EQ(log->calls, 0u);
}

TEST_F(ExpressionSelection, OutputsMayBeOmittedOrBeTheIncomingSelection) {
	DataChunk input;
	FillChunk(input, {LogicalType::INTEGER}, {{Value::INTEGER(1), Value::INTEGER(2), Value::INTEGER(3), NullInt()}},
	          Shape::FLAT);
	unique_ptr<Expression> conditions[] = {
	    Compare(ExpressionType::COMPARE_GREATERTHAN, Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(1))),
	    Operator(ExpressionType::OPERATOR_IS_NOT_NULL, LogicalType::BOOLEAN,
	             List(Cast(context, Ref(LogicalType::INTEGER, 0), LogicalType::VARCHAR))),
	    Between(Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(2)), Constant(Value::INTEGER(9)), true, true),
	    Conjunction(
	        ExpressionType::CONJUNCTION_AND,
	        List(
	            Compare(ExpressionType::COMPARE_GREATERTHAN, Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(1))),
	            Compare(ExpressionType::COMPARE_LESSTHAN, Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(9))))),
	    Conjunction(
	        ExpressionType::CONJUNCTION_OR,
	        List(Compare(ExpressionType::COMPARE_EQUAL, Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(2))),
	             Compare(ExpressionType::COMPARE_EQUAL, Ref(LogicalType::INTEGER, 0), Constant(Value::INTEGER(3))))),
	};
	const char *expected_true[] = {"1,2", "0,1,2", "1,2", "1,2", "1,2"};
	for (idx_t c = 0; c < 5; c++) {
		SCOPED_TRACE(conditions[c]->ToString());
		ExpressionExecutor executor(context, *conditions[c]);
		auto state = executor.GetStates()[0]->root_state.get();
		executor.chunk = &input;
		SelectionVector false_only(4);
		auto true_count = executor.Select(*conditions[c], state, nullptr, 4, nullptr, &false_only);
		EXPECT_EQ(Render(false_only, 4 - true_count), c == 1 ? "3" : "0,3");
		// the true rows written over the incoming selection itself
		SelectionVector in_place(4);
		for (idx_t i = 0; i < 4; i++) {
			in_place.SetIndex(i, i);
		}
		true_count = executor.Select(*conditions[c], state, &in_place, 4, &in_place, nullptr);
		EXPECT_EQ(Render(in_place, true_count), expected_true[c]);
	}
}

TEST_F(ExpressionSelection, BetweenSelectsByPhysicalType) {
	DataChunk input;
	FillChunk(input, {LogicalType::BOOLEAN}, {{Value::BOOLEAN(false), Value::BOOLEAN(true)}}, Shape::FLAT);
	auto above_false = Between(Ref(LogicalType::BOOLEAN, 0), Constant(Value::BOOLEAN(false)),
	                           Constant(Value::BOOLEAN(true)), false, true);
	ExpressionExecutor executor(context, *above_false);
	EXPECT_EQ(SelectRows(executor, input).true_rows, "1");

	auto list_type = LogicalType::LIST(LogicalType::INTEGER);
	auto list_value = Value::LIST(LogicalType::INTEGER, {Value::INTEGER(1)});
	DataChunk lists;
	FillChunk(lists, {list_type}, {{list_value}}, Shape::FLAT);
	auto list_between = Between(Ref(list_type, 0), Constant(list_value), Constant(list_value), true, true);
	ExpressionExecutor list_executor(context, *list_between);
	EXPECT_EQ(ErrorMessage<InvalidTypeException>([&]() { SelectRows(list_executor, lists); }),
	          "Invalid Type [INTEGER[]]: Invalid type for BETWEEN");
	// while two lists compare through the nested kernels
	auto list_equal = Compare(ExpressionType::COMPARE_EQUAL, Ref(list_type, 0), Constant(list_value));
	ExpressionExecutor equal_executor(context, *list_equal);
	EXPECT_EQ(SelectRows(equal_executor, lists).true_rows, "0");
}

//! Builds a random condition tree over two INTEGER columns.
unique_ptr<Expression> RandomCondition(std::mt19937 &random, idx_t depth) {
	auto column = [&]() { return Ref(LogicalType::INTEGER, random() % 2); };
	auto constant = [&]() {
		return random() % 8 == 0 ? Constant(NullInt()) : Constant(Value::INTEGER(int32_t(random() % 10)));
	};
	auto kind = depth == 0 ? random() % 4 : random() % 7;
	switch (kind) {
	case 0: {
		ExpressionType types[] = {ExpressionType::COMPARE_EQUAL,         ExpressionType::COMPARE_NOTEQUAL,
		                          ExpressionType::COMPARE_LESSTHAN,      ExpressionType::COMPARE_GREATERTHAN,
		                          ExpressionType::COMPARE_DISTINCT_FROM, ExpressionType::COMPARE_NOT_DISTINCT_FROM};
		return Compare(types[random() % 6], column(), random() % 2 ? column() : constant());
	}
	case 1:
		return Between(column(), constant(), constant(), random() % 2, random() % 2);
	case 2:
		return Operator(ExpressionType::COMPARE_IN, LogicalType::BOOLEAN, List(column(), constant(), constant()));
	case 3:
		return Operator(ExpressionType::OPERATOR_IS_NULL, LogicalType::BOOLEAN, List(column()));
	case 4:
		return Operator(ExpressionType::OPERATOR_NOT, LogicalType::BOOLEAN, List(RandomCondition(random, depth - 1)));
	default: {
		auto type = kind == 5 ? ExpressionType::CONJUNCTION_AND : ExpressionType::CONJUNCTION_OR;
		auto children = List(RandomCondition(random, depth - 1), RandomCondition(random, depth - 1));
		if (random() % 2) {
			children.push_back(RandomCondition(random, depth - 1));
		}
		return Conjunction(type, std::move(children));
	}
	}
}

TEST_F(ExpressionSelection, SelectionAgreesWithEvaluation) {
	// random conditions over random data in every layout: the true rows of a selection are
	// exactly the rows whose value is TRUE, under any incoming selection
	std::mt19937 random(20240611);
	const idx_t rows = DEFAULT_VECTOR_CAPACITY;
	for (idx_t round = 0; round < 60; round++) {
		auto shape = SELECTION_SHAPES[round % 3];
		vector<vector<Value>> columns(2);
		for (auto &column : columns) {
			auto constant_value = Value::INTEGER(int32_t(random() % 10));
			for (idx_t i = 0; i < rows; i++) {
				if (shape == Shape::CONSTANT) {
					column.push_back(constant_value);
				} else {
					column.push_back(random() % 6 == 0 ? NullInt() : Value::INTEGER(int32_t(random() % 10)));
				}
			}
		}
		DataChunk input;
		FillChunk(input, {LogicalType::INTEGER, LogicalType::INTEGER}, columns, shape);
		auto condition = RandomCondition(random, 3);
		SCOPED_TRACE(std::string(ShapeName(shape)) + " " + condition->ToString());

		ExpressionExecutor evaluator(context, *condition);
		Vector values(LogicalType::BOOLEAN);
		evaluator.ExecuteExpression(input, values);

		SelectionVector incoming(rows);
		idx_t incoming_count = 0;
		for (idx_t i = 0; i < rows; i++) {
			if (round % 2 == 0 || random() % 3 != 0) {
				incoming.SetIndex(incoming_count++, i);
			}
		}
		ExpressionExecutor selector(context, *condition);
		for (idx_t repeat = 0; repeat < 3; repeat++) {
			auto result = SelectRows(selector, input, &incoming, incoming_count);
			std::string expected_true;
			std::string expected_false;
			idx_t expected_count = 0;
			for (idx_t i = 0; i < incoming_count; i++) {
				auto row = incoming.GetIndex(i);
				auto value = values.GetValue(row);
				auto &target = !value.IsNull() && value.GetValue<bool>() ? expected_true : expected_false;
				if (&target == &expected_true) {
					expected_count++;
				}
				target += (target.empty() ? "" : ",") + std::to_string(row);
			}
			ASSERT_EQ(result.true_count, expected_count);
			// an AND groups its false rows by the child that rejected them, an OR sorts its
			// true rows: compare the sets
			auto sorted = [](const std::string &text) {
				vector<idx_t> numbers;
				std::stringstream stream(text);
				std::string item;
				while (std::getline(stream, item, ',')) {
					numbers.push_back(std::stoull(item));
				}
				std::sort(numbers.begin(), numbers.end());
				return numbers;
			};
			ASSERT_EQ(sorted(result.true_rows), sorted(expected_true));
			ASSERT_EQ(sorted(result.false_rows), sorted(expected_false));
		}
	}
}

} // namespace

} // namespace vellum
