#include "vellum/common/exception.hpp"
#include "vellum/function/scalar/regexp.hpp"

#include "../helpers/error_capture.hpp"
#include "string_function_fixture.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using namespace string_test;

//! The elements of a VARCHAR[] value as text, NULL elements shown as NULL.
std::string ListText(const Value &value) {
	if (value.IsNull()) {
		return "NULL";
	}
	std::string result = "[";
	auto &children = ListValue::GetChildren(value);
	for (idx_t i = 0; i < children.size(); i++) {
		result += (i > 0 ? ", " : "") + (children[i].IsNull() ? "NULL" : "'" + StringValue::Get(children[i]) + "'");
	}
	return result + "]";
}

class RegexpExtractAll : public StringFunctionFixture {
protected:
	//! The call with a constant pattern (and optionally constant group and options).
	unique_ptr<BoundFunctionExpression> BindConstant(const std::string &pattern, vector<Value> more = {}) {
		vector<unique_ptr<Expression>> arguments;
		arguments.push_back(ColumnOf(LogicalType::VARCHAR));
		arguments.push_back(ConstantOf(Value(pattern)));
		for (auto &value : more) {
			arguments.push_back(ConstantOf(value));
		}
		return Bind("regexp_extract_all", std::move(arguments));
	}

	std::string Extract(const std::string &input, const std::string &pattern, vector<Value> more = {}) {
		auto bound = BindConstant(pattern, more);
		vector<Vector> vectors;
		vectors.reserve(2 + more.size());
		vectors.emplace_back(Value(input));
		vectors.emplace_back(Value(pattern));
		for (auto &value : more) {
			vectors.emplace_back(value.DefaultCastAs(bound->children[vectors.size()]->return_type));
		}
		vector<Vector *> arguments;
		for (auto &vector : vectors) {
			arguments.push_back(&vector);
		}
		auto result = Run(*bound, arguments, 1);
		EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);
		return ListText(result.GetValue(0));
	}
};

TEST(RegexOptions, ApplyLeftToRight) {
	re2::RE2::Options options;
	regexp_util::ParseRegexOptions("i", options);
	EXPECT_FALSE(options.case_sensitive());
	regexp_util::ParseRegexOptions(" i\tc\n", options);
	EXPECT_TRUE(options.case_sensitive());
	regexp_util::ParseRegexOptions("ls", options);
	EXPECT_TRUE(options.literal());
	EXPECT_TRUE(options.dot_nl());
	for (auto newline_sensitive : {"m", "n", "p"}) {
		regexp_util::ParseRegexOptions("s", options);
		regexp_util::ParseRegexOptions(newline_sensitive, options);
		EXPECT_FALSE(options.dot_nl()) << newline_sensitive;
	}
	bool global = false;
	regexp_util::ParseRegexOptions("g", options, &global);
	EXPECT_TRUE(global);
	regexp_util::ParseRegexOptions("", options);
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] { regexp_util::ParseRegexOptions("g", options); }),
	          "Option 'g' (global replace) is only valid for regexp_replace");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] { regexp_util::ParseRegexOptions("i\r", options); }),
	          "Unrecognized Regex option \r");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] { regexp_util::ParseRegexOptions("x", options); }),
	          "Unrecognized Regex option x");
}

TEST_F(RegexpExtractAll, ReturnsEveryMatchOfTheGroup) {
	const std::string text = "Peter: 33, Paul:14";
	const std::string pattern = "(\\w+):\\s*(\\d+)";
	EXPECT_EQ(Extract(text, pattern, {Value::INTEGER(2)}), "['33', '14']");
	EXPECT_EQ(Extract(text, pattern, {Value::INTEGER(0)}), "['Peter: 33', 'Paul:14']");
	EXPECT_EQ(Extract(text, pattern), "['Peter: 33', 'Paul:14']");
	// empty matches step over one code point; one at the end is included
	EXPECT_EQ(Extract("aaa", "a*"), "['aaa', '']");
	EXPECT_EQ(Extract("ab", ""), "['', '', '']");
	EXPECT_EQ(Extract("\xC3\xA9", ""), "['', '']");
	// no match: an empty list, even for a group beyond the pattern's
	EXPECT_EQ(Extract("xyz", "(a)", {Value::INTEGER(5)}), "[]");
	EXPECT_EQ(Extract("abc", "(b)", {Value::INTEGER(-1)}), "[]");
	// a group that took no part is NULL; one that matched nothing is empty
	EXPECT_EQ(Extract("ab", "(x)?(b)", {Value::INTEGER(1)}), "[NULL]");
	EXPECT_EQ(Extract("ab", "b(x*)", {Value::INTEGER(1)}), "['']");
	// options
	EXPECT_EQ(Extract("aAa", "a", {Value::INTEGER(0), Value("i")}), "['a', 'A', 'a']");
	EXPECT_EQ(Extract("aAa", "a", {Value::INTEGER(0), Value("ic")}), "['a', 'a']");
	EXPECT_EQ(Extract("a.b", ".", {Value::INTEGER(0), Value("l")}), "['.']");
	// long matches refer to the input's bytes
	EXPECT_EQ(Extract("xx a rather long word here xx", "a rather long word"), "['a rather long word']");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] { Extract("ab", "(a)", {Value::INTEGER(2)}); }),
	          "Pattern has 1 groups. Cannot access group 2");
}

TEST_F(RegexpExtractAll, BindRejectsBadOptions) {
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] {
		          BindConstant("a", {Value::INTEGER(0), Value("g")});
	          }),
	          "Option 'g' (global replace) is only valid for regexp_replace");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] {
		          BindConstant("a", {Value::INTEGER(0), Value(LogicalType::VARCHAR)});
	          }),
	          "Regex options field must not be NULL");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] {
		          vector<unique_ptr<Expression>> arguments;
		          arguments.push_back(ColumnOf(LogicalType::VARCHAR));
		          arguments.push_back(ConstantOf(Value("a")));
		          arguments.push_back(ConstantOf(Value::INTEGER(0)));
		          arguments.push_back(ColumnOf(LogicalType::VARCHAR));
		          Bind("regexp_extract_all", std::move(arguments));
	          }),
	          "Regex options field must be a constant");
	// the overloads take VARCHAR options; the expression form checks the value's type itself
	re2::RE2::Options options;
	BoundConstantExpression integer_options(Value::INTEGER(1));
	EXPECT_EQ(
	    ErrorMessage<InvalidInputException>([&] { regexp_util::ParseRegexOptions(context, integer_options, options); }),
	    "Regex options field must be a string");
}

TEST_F(RegexpExtractAll, ConstantPatternsCompileOncePerThread) {
	auto bound = BindConstant("(\\d)");
	auto &info = bound->bind_data->Cast<RegexpBaseBindData>();
	EXPECT_TRUE(info.constant_pattern);
	EXPECT_EQ(info.constant_string, "(\\d)");
	ExpressionExecutor executor(context);
	ExpressionExecutorState root;
	root.executor = &executor;
	ExecuteFunctionState state(*bound, root);
	auto local = bound->function.init_local_state(state, *bound, bound->bind_data.get());
	ASSERT_TRUE(local);
	auto &regex_state = local->Cast<RegexLocalState>();
	EXPECT_EQ(regex_state.group_buffer.size, 1u);
	EXPECT_EQ(regex_state.group_buffer.capacity, 2u);
	// a column pattern has no local state
	auto per_row = BindColumns("regexp_extract_all", {LogicalType::VARCHAR, LogicalType::VARCHAR});
	EXPECT_FALSE(per_row->bind_data->Cast<RegexpBaseBindData>().constant_pattern);
	EXPECT_FALSE(per_row->function.init_local_state(state, *per_row, per_row->bind_data.get()));
	// equal calls compare equal
	EXPECT_TRUE(bound->Equals(*BindConstant("(\\d)")));
	EXPECT_FALSE(bound->Equals(*BindConstant("(\\d)", {Value::INTEGER(0), Value("i")})));
}

TEST_F(RegexpExtractAll, PatternErrorsPassOnTheLibraryText) {
	auto bound = BindConstant("(");
	ExpressionExecutor executor(context);
	ExpressionExecutorState root;
	root.executor = &executor;
	ExecuteFunctionState state(*bound, root);
	auto constant_error = ErrorMessage<InvalidInputException>(
	    [&] { bound->function.init_local_state(state, *bound, bound->bind_data.get()); });
	re2::RE2 reference("(", re2::RE2::Quiet);
	EXPECT_EQ(constant_error, reference.error());
	auto per_row = BindColumns("regexp_extract_all", {LogicalType::VARCHAR, LogicalType::VARCHAR});
	auto strings = MakeVector(LogicalType::VARCHAR, {Value(LogicalType::VARCHAR)}, Layout::FLAT);
	auto patterns = MakeVector(LogicalType::VARCHAR, {Value("(")}, Layout::FLAT);
	// checked before the row's string, even a NULL one
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&] {
		          Run(*per_row, {&strings, &patterns}, 1);
	          }),
	          "Pattern failed to parse, error: '" + reference.error() + "'");
}

TEST_F(RegexpExtractAll, RowsOverEveryLayoutWithNulls) {
	auto per_row =
	    BindColumns("regexp_extract_all", {LogicalType::VARCHAR, LogicalType::VARCHAR, LogicalType::INTEGER});
	auto constant = BindConstant("([a-z])([0-9])", {});
	const vector<Value> strings = {Value("a1 b2 c3"), Value(LogicalType::VARCHAR), Value("no digits here"),
	                               Value("x9 a long enough text for the heap y8")};
	const vector<Value> patterns = {Value("([a-z])([0-9])"), Value("([a-z])([0-9])"), Value(LogicalType::VARCHAR)};
	const vector<Value> groups = {Value::INTEGER(1), Value::INTEGER(2), Value(LogicalType::INTEGER)};
	for (idx_t count : {idx_t(5), idx_t(2049)}) {
		vector<Value> string_rows, pattern_rows, group_rows;
		for (idx_t i = 0; i < count; i++) {
			string_rows.push_back(strings[i % strings.size()]);
			pattern_rows.push_back(patterns[(i / 2) % patterns.size()]);
			group_rows.push_back(groups[(i / 3) % groups.size()]);
		}
		for (auto layout : ALL_LAYOUTS) {
			SCOPED_TRACE(std::string(LayoutName(layout)) + " " + std::to_string(count));
			auto string_vector = MakeVector(LogicalType::VARCHAR, string_rows, layout);
			auto pattern_vector = MakeVector(LogicalType::VARCHAR, pattern_rows, Layout::FLAT);
			auto group_vector = MakeVector(LogicalType::INTEGER, group_rows, Layout::DICTIONARY);
			auto result = Run(*per_row, {&string_vector, &pattern_vector, &group_vector}, count);
			Vector constant_pattern{Value("([a-z])([0-9])")};
			auto constant_result = Run(*constant, {&string_vector, &constant_pattern}, count);
			for (idx_t i = 0; i < count; i++) {
				auto str = RowUnder(string_rows, layout, i);
				auto value = result.GetValue(i);
				auto constant_value = constant_result.GetValue(i);
				if (str.IsNull()) {
					ASSERT_TRUE(constant_value.IsNull()) << "row " << i;
				} else {
					auto text = StringValue::Get(str);
					std::string expected = text == "a1 b2 c3"         ? "['a1', 'b2', 'c3']"
					                       : text == "no digits here" ? "[]"
					                                                  : "['x9', 'y8']";
					ASSERT_EQ(ListText(constant_value), expected) << "row " << i;
				}
				if (str.IsNull() || pattern_rows[i].IsNull() || group_rows[i].IsNull()) {
					ASSERT_TRUE(value.IsNull()) << "row " << i;
					continue;
				}
				auto text = StringValue::Get(str);
				auto group = group_rows[i].GetValue<int32_t>();
				std::string expected = text == "a1 b2 c3"         ? (group == 1 ? "['a', 'b', 'c']" : "['1', '2', '3']")
				                       : text == "no digits here" ? "[]"
				                       : group == 1               ? "['x', 'y']"
				                                                  : "['9', '8']";
				ASSERT_EQ(ListText(value), expected) << "row " << i;
			}
		}
	}
}

} // namespace
} // namespace vellum
