#include "vellum/common/exception.hpp"
#include "vellum/function/scalar/string/concat.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"

#include "../helpers/error_capture.hpp"
#include "string_function_fixture.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using namespace string_test;

class Concatenation : public StringFunctionFixture {
protected:
	std::string BindError(const std::string &name, const vector<LogicalType> &types) {
		return ErrorMessage<BinderException>([&] {
			ErrorData error;
			FunctionBinder binder(context);
			vector<unique_ptr<Expression>> arguments;
			for (auto &type : types) {
				arguments.push_back(ColumnOf(type));
			}
			binder.BindScalarFunction("main", name, std::move(arguments), error, false);
		});
	}
};

//! The text of a value, lists included (their cast to text is not available everywhere).
std::string Text(const Value &value) {
	if (value.IsNull()) {
		return "NULL";
	}
	if (value.type().id() != LogicalTypeId::LIST) {
		return value.ToString();
	}
	std::string result = "[";
	auto &children = ListValue::GetChildren(value);
	for (idx_t i = 0; i < children.size(); i++) {
		result += (i > 0 ? ", " : "") + Text(children[i]);
	}
	return result + "]";
}

Value IntList(vector<int32_t> values) {
	vector<Value> children;
	for (auto value : values) {
		children.push_back(Value::INTEGER(value));
	}
	return Value::LIST(LogicalType::INTEGER, children);
}

TEST_F(Concatenation, BindsTheResultType) {
	struct Case {
		const char *function;
		vector<LogicalType> types;
		LogicalType expected;
	};
	auto int_list = LogicalType::LIST(LogicalType::INTEGER);
	const Case cases[] = {
	    {"concat", {LogicalType::VARCHAR, LogicalType::VARCHAR}, LogicalType::VARCHAR},
	    {"concat", {LogicalType::BLOB, LogicalType::BLOB}, LogicalType::VARCHAR},
	    {"concat", {LogicalType::INTEGER, LogicalType::DOUBLE}, LogicalType::VARCHAR},
	    {"||", {LogicalType::BLOB, LogicalType::BLOB}, LogicalType::BLOB},
	    {"||", {LogicalType::BLOB, LogicalType::VARCHAR}, LogicalType::VARCHAR},
	    {"||", {int_list, int_list}, int_list},
	    {"concat", {int_list, LogicalType::SQLNULL, int_list}, int_list},
	    {"list_concat", {int_list, LogicalType::LIST(LogicalType::BIGINT)}, LogicalType::LIST(LogicalType::BIGINT)},
	    {"list_cat", {LogicalType::ARRAY(LogicalType::INTEGER, 2), int_list}, int_list},
	    {"concat_ws", {LogicalType::VARCHAR, LogicalType::INTEGER, LogicalType::VARCHAR}, LogicalType::VARCHAR},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.function);
		auto bound = BindColumns(c.function, c.types);
		ASSERT_TRUE(bound);
		EXPECT_EQ(bound->return_type, c.expected);
		for (auto &child : bound->children) {
			// every argument is cast to what the bind settled
			if (std::string(c.function) != "concat_ws") {
				EXPECT_EQ(child->return_type, c.expected);
			} else {
				EXPECT_EQ(child->return_type, LogicalType::VARCHAR);
			}
		}
	}
	EXPECT_EQ(BindError("concat", {int_list, LogicalType::VARCHAR}),
	          "Cannot concatenate types INTEGER[] and VARCHAR - an explicit cast is required");
	EXPECT_EQ(BindError("list_concat", {int_list, LogicalType::LIST(LogicalType::INTERVAL)}),
	          "Cannot concatenate lists of types INTEGER[] and INTERVAL[] - an explicit cast is required");
	EXPECT_EQ(ErrorMessage<ParameterNotResolvedException>([&] { BindColumns("concat", {LogicalType::UNKNOWN}); }),
	          "Parameter types could not be resolved");
	EXPECT_EQ(BindError("list_concat", {}), "list_concat requires at least one argument");
}

TEST_F(Concatenation, NullRulesOfEachFunction) {
	struct Case {
		const char *function;
		vector<Value> arguments;
		std::string expected;
	};
	const Case cases[] = {
	    {"||", {Value("ab"), Value("cd")}, "abcd"},
	    {"concat", {Value("ab"), Value(LogicalType::VARCHAR), Value("cd")}, "abcd"},
	    {"concat", {Value(LogicalType::VARCHAR)}, ""},
	    {"concat", {Value::INTEGER(1), Value::DOUBLE(2.5)}, "12.5"},
	    {"concat_ws", {Value(", "), Value("a"), Value(LogicalType::VARCHAR), Value("b")}, "a, b"},
	    {"concat_ws", {Value(", "), Value(LogicalType::VARCHAR), Value(LogicalType::VARCHAR)}, ""},
	    {"concat_ws", {Value(LogicalType::VARCHAR), Value("a")}, "NULL"},
	    {"concat_ws", {Value("-"), Value::INTEGER(1), Value("x")}, "1-x"},
	    {"concat",
	     {IntList({1, 2, 3}), Value(LogicalType::LIST(LogicalType::INTEGER)), IntList({4, 5, 6})},
	     "[1, 2, 3, 4, 5, 6]"},
	    {"list_concat", {Value(LogicalType::LIST(LogicalType::INTEGER))}, "[]"},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(c.function);
		auto value = Evaluate(c.function, c.arguments);
		EXPECT_EQ(Text(value), c.expected);
	}
}

TEST_F(Concatenation, BlobsStayBytesOnlyInTheOperator) {
	auto blob = Value::BLOB(reinterpret_cast<const_data_ptr_t>("\xAA"), 1);
	auto other = Value::BLOB(reinterpret_cast<const_data_ptr_t>("\xBB"), 1);
	auto joined = Evaluate("||", {blob, other});
	EXPECT_EQ(joined.type(), LogicalType::BLOB);
	EXPECT_EQ(StringValue::Get(joined), "\xAA\xBB");
	auto text = Evaluate("concat", {blob, other});
	EXPECT_EQ(text.type(), LogicalType::VARCHAR);
	EXPECT_EQ(StringValue::Get(text), "\\xAA\\xBB");
}

TEST_F(Concatenation, StringsOverEveryLayout) {
	auto op = BindColumns("||", {LogicalType::VARCHAR, LogicalType::VARCHAR});
	auto plain = BindColumns("concat", {LogicalType::VARCHAR, LogicalType::VARCHAR, LogicalType::VARCHAR});
	auto separated = BindColumns("concat_ws", {LogicalType::VARCHAR, LogicalType::VARCHAR, LogicalType::VARCHAR});
	const vector<Value> left_values = {Value("abcdefg"), Value(LogicalType::VARCHAR), Value(""), Value("abcdefghijkl")};
	const vector<Value> right_values = {Value("hijklmn"), Value("x"), Value(LogicalType::VARCHAR), Value("")};
	const vector<Value> separators = {Value(", "), Value(LogicalType::VARCHAR), Value("")};
	for (idx_t count : {idx_t(5), idx_t(2049)}) {
		vector<Value> left_rows, right_rows, separator_rows;
		for (idx_t i = 0; i < count; i++) {
			left_rows.push_back(left_values[i % left_values.size()]);
			right_rows.push_back(right_values[(i / 2) % right_values.size()]);
			separator_rows.push_back(separators[i % separators.size()]);
		}
		for (auto left_layout : ALL_LAYOUTS) {
			for (auto right_layout : ALL_LAYOUTS) {
				SCOPED_TRACE(std::string(LayoutName(left_layout)) + "/" + LayoutName(right_layout) + " " +
				             std::to_string(count));
				auto left = MakeVector(LogicalType::VARCHAR, left_rows, left_layout);
				auto right = MakeVector(LogicalType::VARCHAR, right_rows, right_layout);
				auto separator = MakeVector(LogicalType::VARCHAR, separator_rows, right_layout);
				auto op_result = Run(*op, {&left, &right}, count);
				auto plain_result = Run(*plain, {&left, &right, &left}, count);
				auto separated_result = Run(*separated, {&separator, &left, &right}, count);
				const bool all_constant = left_layout == Layout::CONSTANT && right_layout == Layout::CONSTANT;
				EXPECT_EQ(plain_result.GetVectorType(),
				          all_constant ? VectorType::CONSTANT_VECTOR : VectorType::FLAT_VECTOR);
				EXPECT_EQ(separated_result.GetVectorType(),
				          all_constant ? VectorType::CONSTANT_VECTOR : VectorType::FLAT_VECTOR);
				for (idx_t i = 0; i < count; i++) {
					auto l = RowUnder(left_rows, left_layout, i);
					auto r = RowUnder(right_rows, right_layout, i);
					auto s = RowUnder(separator_rows, right_layout, i);
					auto text = [](const Value &value) { return value.IsNull() ? "" : StringValue::Get(value); };
					auto op_value = op_result.GetValue(i);
					if (l.IsNull() || r.IsNull()) {
						ASSERT_TRUE(op_value.IsNull()) << "row " << i;
					} else {
						ASSERT_EQ(op_value, Value(text(l) + text(r))) << "row " << i;
					}
					ASSERT_EQ(plain_result.GetValue(i), Value(text(l) + text(r) + text(l))) << "row " << i;
					auto separated_value = separated_result.GetValue(i);
					if (s.IsNull()) {
						ASSERT_TRUE(separated_value.IsNull()) << "row " << i;
						continue;
					}
					std::string expected;
					if (!l.IsNull()) {
						expected = text(l);
					}
					if (!r.IsNull()) {
						expected += (l.IsNull() ? "" : text(s)) + text(r);
					}
					ASSERT_EQ(separated_value, Value(expected)) << "row " << i;
				}
			}
		}
	}
}

TEST_F(Concatenation, JoinedStringsAreCanonical) {
	auto op = BindColumns("||", {LogicalType::VARCHAR, LogicalType::VARCHAR});
	auto twelve = MakeVector(LogicalType::VARCHAR, {Value("abcdefghijkl"), Value("abcdefg")}, Layout::FLAT);
	auto tail = MakeVector(LogicalType::VARCHAR, {Value(""), Value("hijklmn")}, Layout::FLAT);
	auto result = Run(*op, {&twelve, &tail}, 2);
	auto data = FlatVector::GetData<string_t>(result);
	EXPECT_TRUE(data[0].IsInlined());
	EXPECT_TRUE(data[0] == string_t("abcdefghijkl"));
	EXPECT_FALSE(data[1].IsInlined());
	EXPECT_EQ(std::string(data[1].GetPrefix(), 4), "abcd");
	EXPECT_TRUE(data[1] == string_t("abcdefghijklmn"));
}

TEST_F(Concatenation, ListsJoinRowByRow) {
	auto int_list = LogicalType::LIST(LogicalType::INTEGER);
	auto op = BindColumns("||", {int_list, int_list});
	auto plain = BindColumns("list_concat", {int_list, int_list, int_list});
	const vector<Value> first = {IntList({1, 2}), Value(int_list), IntList({}), IntList({7})};
	const vector<Value> second = {IntList({3}), IntList({4, 5}), Value(int_list)};
	for (idx_t count : {idx_t(6), idx_t(2049)}) {
		vector<Value> first_rows, second_rows;
		for (idx_t i = 0; i < count; i++) {
			first_rows.push_back(first[i % first.size()]);
			second_rows.push_back(second[i % second.size()]);
		}
		for (auto layout : ALL_LAYOUTS) {
			SCOPED_TRACE(std::string(LayoutName(layout)) + " " + std::to_string(count));
			auto left = MakeVector(int_list, first_rows, layout);
			auto right = MakeVector(int_list, second_rows, Layout::DICTIONARY);
			auto op_result = Run(*op, {&left, &right}, count);
			auto plain_result = Run(*plain, {&left, &right, &left}, count);
			for (idx_t i = 0; i < count; i++) {
				auto l = RowUnder(first_rows, layout, i);
				auto r = second_rows[i];
				auto children = [](const Value &value) {
					return value.IsNull() ? vector<Value>() : ListValue::GetChildren(value);
				};
				vector<Value> joined = children(l);
				for (auto &child : children(r)) {
					joined.push_back(child);
				}
				auto op_value = op_result.GetValue(i);
				if (l.IsNull() || r.IsNull()) {
					ASSERT_TRUE(op_value.IsNull()) << "row " << i;
				} else {
					ASSERT_EQ(Text(op_value), Text(Value::LIST(LogicalType::INTEGER, joined))) << "row " << i;
				}
				for (auto &child : children(l)) {
					joined.push_back(child);
				}
				ASSERT_EQ(Text(plain_result.GetValue(i)), Text(Value::LIST(LogicalType::INTEGER, joined)))
				    << "row " << i;
			}
		}
	}
}

TEST_F(Concatenation, ListStatisticsCoverEveryArgument) {
	auto int_list = LogicalType::LIST(LogicalType::INTEGER);
	auto bound = BindColumns("list_concat", {int_list, int_list, int_list});
	vector<BaseStatistics> child_stats;
	for (idx_t i = 0; i < 3; i++) {
		child_stats.push_back(BaseStatistics::CreateEmpty(int_list));
	}
	child_stats[2].SetHasNull();
	FunctionStatisticsInput input(*bound, bound->bind_data.get(), child_stats, nullptr);
	auto result = bound->function.statistics(context, input);
	ASSERT_TRUE(result);
	EXPECT_TRUE(result->CanHaveNull());
	EXPECT_TRUE(result->CanHaveNoNull());
}

TEST_F(Concatenation, BindDataComparesBothFields) {
	ConcatFunctionData op(LogicalType::VARCHAR, true);
	ConcatFunctionData plain(LogicalType::VARCHAR, false);
	EXPECT_FALSE(op.Equals(plain));
	EXPECT_TRUE(op.Copy()->Equals(op));
	EXPECT_FALSE(plain.Equals(ConcatFunctionData(LogicalType::BLOB, false)));
}

} // namespace
} // namespace vellum
