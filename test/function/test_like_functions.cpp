#include "vellum/common/exception.hpp"
#include "vellum/function/scalar/string/like_matcher.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

#include "../helpers/error_capture.hpp"
#include "string_function_fixture.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using namespace string_test;

class LikeFunctions : public StringFunctionFixture {
protected:
	//! The call with a column string and a constant pattern (prepared where the pattern allows).
	unique_ptr<BoundFunctionExpression> BindConstantPattern(const std::string &name, const std::string &pattern) {
		vector<unique_ptr<Expression>> arguments;
		arguments.push_back(ColumnOf(LogicalType::VARCHAR));
		arguments.push_back(ConstantOf(Value(pattern)));
		return Bind(name, std::move(arguments));
	}

	Value Call(const std::string &name, const vector<Value> &values) { return Evaluate(name, values); }
};

TEST_F(LikeFunctions, ConstantPatternsOfTextAndPercentArePrepared) {
	struct Case {
		const char *pattern;
		bool prepared;
	};
	const Case cases[] = {{"a%", true},   {"%abc%", true}, {"a%b%c", true}, {"abc", true},
	                      {"a_c", false}, {"%", false},    {"", false},     {"%%", false}};
	for (auto &c : cases) {
		SCOPED_TRACE(c.pattern);
		auto like = BindConstantPattern("~~", c.pattern);
		ASSERT_TRUE(like);
		EXPECT_EQ(bool(like->bind_data), c.prepared);
		auto not_like = BindConstantPattern("!~~", c.pattern);
		EXPECT_EQ(bool(not_like->bind_data), c.prepared);
	}
	// a column pattern has no matcher
	auto per_row = BindColumns("~~", {LogicalType::VARCHAR, LogicalType::VARCHAR});
	EXPECT_FALSE(per_row->bind_data);
	// neither has collated text
	vector<unique_ptr<Expression>> collated;
	collated.push_back(ColumnOf(LogicalType::VARCHAR_COLLATION("nocase")));
	collated.push_back(ConstantOf(Value("a%")));
	EXPECT_FALSE(Bind("~~", std::move(collated))->bind_data);
}

TEST_F(LikeFunctions, PreparedAndPerRowPathsAgreeOnEveryLayout) {
	const vector<std::string> patterns = {"a%", "b%", "%c", "%b%", "abc", "a%a", "ab%ba", "%\xC3\xA9%", "a_c", "%"};
	const vector<Value> strings = {Value("abc"), Value("abcd"), Value("aa"),         Value(LogicalType::VARCHAR),
	                               Value(""),    Value("abba"), Value("x\xC3\xA9y"), Value("a")};
	for (idx_t count : {idx_t(8), idx_t(2049)}) {
		vector<Value> rows;
		for (idx_t i = 0; i < count; i++) {
			rows.push_back(strings[i % strings.size()]);
		}
		for (auto &pattern : patterns) {
			for (auto name : {"~~", "!~~"}) {
				auto prepared = BindConstantPattern(name, pattern);
				auto per_row = BindColumns(name, {LogicalType::VARCHAR, LogicalType::VARCHAR});
				for (auto layout : ALL_LAYOUTS) {
					SCOPED_TRACE(std::string(name) + " '" + pattern + "' " + LayoutName(layout) + " " +
					             std::to_string(count));
					auto input = MakeVector(LogicalType::VARCHAR, rows, layout);
					Vector pattern_vector{Value(pattern)};
					auto prepared_result = Run(*prepared, {&input, &pattern_vector}, count);
					auto per_row_result = Run(*per_row, {&input, &pattern_vector}, count);
					EXPECT_EQ(prepared_result.GetVectorType(),
					          layout == Layout::CONSTANT ? VectorType::CONSTANT_VECTOR : VectorType::FLAT_VECTOR);
					ASSERT_EQ(RowsText(prepared_result, count), RowsText(per_row_result, count));
					for (idx_t i = 0; i < count; i++) {
						auto row = RowUnder(rows, layout, i);
						ASSERT_EQ(per_row_result.GetValue(i).IsNull(), row.IsNull()) << "row " << i;
					}
				}
			}
		}
	}
}

TEST_F(LikeFunctions, OperatorsFollowTheirPatternRules) {
	struct Case {
		const char *function;
		vector<Value> arguments;
		Value expected;
	};
	const Case cases[] = {
	    {"~~", {Value("abc"), Value("a%")}, Value::BOOLEAN(true)},
	    {"~~", {Value("abcd"), Value("abc")}, Value::BOOLEAN(false)},
	    {"~~", {Value("\xC3\xA9"), Value("_")}, Value::BOOLEAN(true)},
	    {"!~~", {Value("abc"), Value("a%")}, Value::BOOLEAN(false)},
	    {"~~*", {Value("ABC"), Value("a%")}, Value::BOOLEAN(true)},
	    {"~~*",
	     {Value("\xC3\x84"
	            "BC"),
	      Value("\xC3\xA4"
	            "b%")},
	     Value::BOOLEAN(true)},
	    {"!~~*", {Value("ABC"), Value("a%")}, Value::BOOLEAN(false)},
	    {"~~~", {Value("abc"), Value("a*")}, Value::BOOLEAN(true)},
	    {"~~~", {Value("abc"), Value("A*")}, Value::BOOLEAN(false)},
	    {"~~~", {Value("\xC3\xA9"), Value("?")}, Value::BOOLEAN(false)},
	    {"like_escape", {Value("a%c"), Value("a$%c"), Value("$")}, Value::BOOLEAN(true)},
	    {"like_escape", {Value("abc"), Value("a$%c"), Value("$")}, Value::BOOLEAN(false)},
	    {"like_escape", {Value("a%c"), Value("a%c"), Value("")}, Value::BOOLEAN(true)},
	    {"like_escape", {Value("ab"), Value("ab$"), Value("$")}, Value::BOOLEAN(false)},
	    {"not_like_escape", {Value("a%c"), Value("a$%c"), Value("$")}, Value::BOOLEAN(false)},
	    {"ilike_escape", {Value("A%c"), Value("a$%C"), Value("$")}, Value::BOOLEAN(true)},
	    {"not_ilike_escape", {Value("A%c"), Value("a$%C"), Value("$")}, Value::BOOLEAN(false)},
	    {"like_escape", {Value(LogicalType::VARCHAR), Value("a"), Value("$$")}, Value(LogicalType::BOOLEAN)},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(std::string(c.function) + " " + c.arguments[0].ToString() + " " + c.arguments[1].ToString());
		EXPECT_EQ(Call(c.function, c.arguments).ToString(), c.expected.ToString());
	}
}

TEST_F(LikeFunctions, EscapeErrorsNameTheProblem) {
	EXPECT_EQ(ErrorMessage<SyntaxException>([&] {
		          Call("like_escape", {Value("a"), Value("a"), Value("$$")});
	          }),
	          "Invalid escape string. Escape string must be empty or one character.");
	EXPECT_EQ(ErrorMessage<SyntaxException>([&] {
		          Call("ilike_escape", {Value("abc"), Value("a%"), Value("\xC3\xA9")});
	          }),
	          "Invalid escape string. Escape string must be empty or one character.");
	EXPECT_EQ(ErrorMessage<SyntaxException>([&] {
		          Call("like_escape", {Value("abc"), Value("ab$"), Value("$")});
	          }),
	          "Like pattern must not end with escape character!");
}

TEST_F(LikeFunctions, EscapeFormsPropagateNullsPerRow) {
	auto bound = BindColumns("like_escape", {LogicalType::VARCHAR, LogicalType::VARCHAR, LogicalType::VARCHAR});
	ASSERT_TRUE(bound);
	// a NULL row never has its escape string checked
	auto strings =
	    MakeVector(LogicalType::VARCHAR, {Value("a%c"), Value(LogicalType::VARCHAR), Value("abc")}, Layout::FLAT);
	auto patterns = MakeVector(LogicalType::VARCHAR, {Value("a$%c"), Value("a"), Value("a%")}, Layout::DICTIONARY);
	auto escapes =
	    MakeVector(LogicalType::VARCHAR, {Value("$"), Value("$$"), Value(LogicalType::VARCHAR)}, Layout::SLICED);
	auto result = Run(*bound, {&strings, &patterns, &escapes}, 3);
	EXPECT_EQ(RowsText(result, 3), "true, NULL, NULL");
	Vector constant_string{Value("a%c")};
	Vector constant_pattern{Value("a$%c")};
	Vector constant_escape{Value("$")};
	auto constant = Run(*bound, {&constant_string, &constant_pattern, &constant_escape}, 3);
	EXPECT_EQ(constant.GetVectorType(), VectorType::CONSTANT_VECTOR);
	EXPECT_EQ(constant.GetValue(0), Value::BOOLEAN(true));
}

TEST_F(LikeFunctions, IlikeSwitchesToTheByteKernelOnAsciiStatistics) {
	for (auto name : {"~~*", "!~~*"}) {
		SCOPED_TRACE(name);
		auto bound = BindColumns(name, {LogicalType::VARCHAR, LogicalType::VARCHAR});
		auto strings = MakeVector(LogicalType::VARCHAR, {Value("ABC"), Value("\xC3\x89T\xC3\x89")}, Layout::FLAT);
		auto patterns = MakeVector(LogicalType::VARCHAR, {Value("a%"), Value("\xC3\xA9t%")}, Layout::FLAT);
		// statistics that allow non-ASCII text keep the Unicode kernel
		vector<BaseStatistics> unknown;
		unknown.push_back(StringStats::CreateUnknown(LogicalType::VARCHAR));
		unknown.push_back(StringStats::CreateUnknown(LogicalType::VARCHAR));
		PropagateStatistics(*bound, unknown);
		auto unicode = Run(*bound, {&strings, &patterns}, 2);
		// ASCII-only strings: the byte-table kernel, which compares other bytes as they are
		vector<BaseStatistics> ascii;
		ascii.push_back(StringStats::CreateEmpty(LogicalType::VARCHAR));
		StringStats::Update(ascii[0], "ABC");
		ascii.push_back(StringStats::CreateUnknown(LogicalType::VARCHAR));
		PropagateStatistics(*bound, ascii);
		auto bytes = Run(*bound, {&strings, &patterns}, 2);
		const bool negated = std::string(name) == "!~~*";
		EXPECT_EQ(unicode.GetValue(0), Value::BOOLEAN(!negated));
		EXPECT_EQ(bytes.GetValue(0), Value::BOOLEAN(!negated));
		EXPECT_EQ(unicode.GetValue(1), Value::BOOLEAN(!negated));
		EXPECT_EQ(bytes.GetValue(1), Value::BOOLEAN(negated));
	}
}

TEST_F(LikeFunctions, RecordsPushCombinableCollations) {
	for (auto name : {"~~", "!~~", "~~*", "!~~*", "~~~"}) {
		auto bound = BindColumns(name, {LogicalType::VARCHAR, LogicalType::VARCHAR});
		ASSERT_TRUE(bound) << name;
		EXPECT_EQ(bound->function.collation_handling, FunctionCollationHandling::PUSH_COMBINABLE_COLLATIONS);
		EXPECT_EQ(bound->return_type, LogicalType::BOOLEAN);
	}
	for (auto name : {"like_escape", "not_like_escape", "ilike_escape", "not_ilike_escape"}) {
		auto bound = BindColumns(name, {LogicalType::VARCHAR, LogicalType::VARCHAR, LogicalType::VARCHAR});
		ASSERT_TRUE(bound) << name;
		EXPECT_EQ(bound->function.collation_handling, FunctionCollationHandling::PUSH_COMBINABLE_COLLATIONS);
	}
	// two different collations cannot be combined
	ErrorData error;
	FunctionBinder binder(context);
	EXPECT_EQ(ErrorMessage<BinderException>([&] {
		          vector<unique_ptr<Expression>> arguments;
		          arguments.push_back(ColumnOf(LogicalType::VARCHAR_COLLATION("nocase")));
		          arguments.push_back(ColumnOf(LogicalType::VARCHAR_COLLATION("noaccent")));
		          binder.BindScalarFunction("main", "~~*", std::move(arguments), error, false);
	          }),
	          "Cannot combine types with different collation!");
}

TEST_F(LikeFunctions, MatchersTravelWithTheirExpression) {
	auto bound = BindConstantPattern("~~", "ab%");
	ASSERT_TRUE(bound->bind_data);
	auto copy = bound->Copy();
	EXPECT_TRUE(copy->Equals(*bound));
	auto other = BindConstantPattern("~~", "ab%%");
	EXPECT_FALSE(other->Equals(*bound));
}

} // namespace
} // namespace vellum
