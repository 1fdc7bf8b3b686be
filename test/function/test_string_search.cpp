#include "vellum/common/exception.hpp"
#include "vellum/common/random_engine.hpp"
#include "vellum/function/scalar/string/string_search.hpp"

#include "../helpers/error_capture.hpp"
#include "string_function_fixture.hpp"

#include <gtest/gtest.h>

#include <random>

namespace vellum {
namespace {

using namespace string_test;

idx_t Find(const std::string &haystack, const std::string &needle) {
	return FindStrInStr(string_t(haystack), string_t(needle));
}

TEST(FindStrInStr, FindsTheFirstOccurrence) {
	struct Case {
		const char *haystack;
		const char *needle;
		idx_t expected;
	};
	const idx_t NONE = DConstants::INVALID_INDEX;
	const Case cases[] = {
	    {"hello world", "o w", 4},
	    {"aaab", "ab", 2},
	    {"abc", "", 0},
	    {"", "", 0},
	    {"", "a", NONE},
	    {"abc", "abcd", NONE},
	    {"abc", "c", 2},
	    {"xxxxxxxxabcdefghi", "abcdefghi", 8},
	    {"abcdefgh", "abcdefghi", NONE},
	    {"abababababx", "ababx", 6},
	    {"aaaaaaaaaaaaaaaaaaab", "aaaaaaaaab", 10},
	    {"zzzz12345678", "12345678", 4},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(std::string(c.haystack) + " / " + c.needle);
		EXPECT_EQ(Find(c.haystack, c.needle), c.expected);
	}
	// a NUL byte is an ordinary byte
	std::string with_nul("ab\0cd", 5);
	EXPECT_EQ(Find(with_nul, std::string("\0c", 2)), 2u);
}

TEST(FindStrInStr, AgreesWithAPlainSearchOnEveryNeedleLength) {
	std::mt19937 random(42);
	std::uniform_int_distribution<int> letter(0, 2);
	for (idx_t round = 0; round < 3000; round++) {
		std::string haystack;
		auto haystack_size = random() % 40;
		for (idx_t i = 0; i < haystack_size; i++) {
			haystack += static_cast<char>('a' + letter(random));
		}
		std::string needle;
		auto needle_size = 1 + random() % 12;
		for (idx_t i = 0; i < needle_size; i++) {
			needle += static_cast<char>('a' + letter(random));
		}
		auto expected = haystack.find(needle);
		auto found = FindStrInStr(reinterpret_cast<const unsigned char *>(haystack.data()), haystack.size(),
		                          reinterpret_cast<const unsigned char *>(needle.data()), needle.size());
		ASSERT_EQ(found, expected == std::string::npos ? DConstants::INVALID_INDEX : idx_t(expected))
		    << haystack << " / " << needle;
	}
}

TEST(PrefixSuffixContains, DecideOnBytes) {
	struct Case {
		const char *str;
		const char *search;
		bool prefix;
		bool suffix;
		bool contains;
	};
	const Case cases[] = {
	    {"abc", "", true, true, true},
	    {"", "", true, true, true},
	    {"ab", "abc", false, false, false},
	    {"abcdef", "abcd", true, false, true},
	    {"abcdefgh", "abcdx", false, false, false},
	    {"abcdefghijklmnop", "abcdefghijklmno", true, false, true},
	    {"abcdefghijklmnop", "abcdefghijklmnX", false, false, false},
	    {"Abc", "a", false, false, false},
	    {"abc", "bc", false, true, true},
	    {"bc", "abc", false, false, false},
	    {"abc", "b", false, false, true},
	    {"aab", "ab", false, true, true},
	    {"\xC3\xA9", "e", false, false, false},
	    {"x\xC3\xA9y", "\xC3\xA9", false, false, true},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(std::string(c.str) + " / " + c.search);
		string_t str(c.str);
		string_t search(c.search);
		EXPECT_EQ(PrefixFunction(str, search), c.prefix);
		EXPECT_EQ((SuffixOperator::Operation<string_t, string_t, bool>(str, search)), c.suffix);
		EXPECT_EQ((ContainsOperator::Operation<string_t, string_t, bool>(str, search)), c.contains);
	}
}

class PrefixSuffixContainsFunctions : public StringFunctionFixture {};

TEST_F(PrefixSuffixContainsFunctions, RunOverEveryLayoutWithNulls) {
	const vector<Value> strings = {Value("abcdefghijklmnop"), Value("abc"), Value(LogicalType::VARCHAR), Value(""),
	                               Value("xyzabc")};
	const vector<Value> searches = {Value("abc"), Value(LogicalType::VARCHAR), Value("abc"), Value(""), Value("abc")};
	struct Function {
		const char *name;
		bool (*expected)(const std::string &, const std::string &);
	};
	const Function functions[] = {
	    {"prefix", [](const std::string &s, const std::string &p) { return s.rfind(p, 0) == 0; }},
	    {"suffix",
	     [](const std::string &s, const std::string &p) {
		     return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
	     }},
	    {"ends_with",
	     [](const std::string &s, const std::string &p) {
		     return s.size() >= p.size() && s.compare(s.size() - p.size(), p.size(), p) == 0;
	     }},
	    {"contains", [](const std::string &s, const std::string &p) { return s.find(p) != std::string::npos; }},
	};
	for (idx_t count : {idx_t(5), idx_t(2049)}) {
		vector<Value> left_rows;
		vector<Value> right_rows;
		for (idx_t i = 0; i < count; i++) {
			left_rows.push_back(strings[i % strings.size()]);
			right_rows.push_back(searches[(i / 3) % searches.size()]);
		}
		for (auto &function : functions) {
			auto bound = BindColumns(function.name, {LogicalType::VARCHAR, LogicalType::VARCHAR});
			ASSERT_TRUE(bound);
			EXPECT_EQ(bound->return_type, LogicalType::BOOLEAN);
			for (auto left_layout : ALL_LAYOUTS) {
				for (auto right_layout : ALL_LAYOUTS) {
					SCOPED_TRACE(std::string(function.name) + " " + LayoutName(left_layout) + "/" +
					             LayoutName(right_layout) + " " + std::to_string(count));
					auto left = MakeVector(LogicalType::VARCHAR, left_rows, left_layout);
					auto right = MakeVector(LogicalType::VARCHAR, right_rows, right_layout);
					auto result = Run(*bound, {&left, &right}, count);
					const bool both_constant = left_layout == Layout::CONSTANT && right_layout == Layout::CONSTANT;
					EXPECT_EQ(result.GetVectorType(),
					          both_constant ? VectorType::CONSTANT_VECTOR : VectorType::FLAT_VECTOR);
					for (idx_t i = 0; i < count; i++) {
						auto l = RowUnder(left_rows, left_layout, i);
						auto r = RowUnder(right_rows, right_layout, i);
						auto value = result.GetValue(i);
						if (l.IsNull() || r.IsNull()) {
							ASSERT_TRUE(value.IsNull()) << "row " << i;
						} else {
							ASSERT_EQ(value,
							          Value::BOOLEAN(function.expected(StringValue::Get(l), StringValue::Get(r))))
							    << "row " << i;
						}
					}
				}
			}
		}
	}
}

TEST_F(PrefixSuffixContainsFunctions, RecordsCarryTheirCollationHandling) {
	auto prefix = BindColumns("prefix", {LogicalType::VARCHAR, LogicalType::VARCHAR});
	auto suffix = BindColumns("ends_with", {LogicalType::VARCHAR, LogicalType::VARCHAR});
	auto contains = BindColumns("contains", {LogicalType::VARCHAR, LogicalType::VARCHAR});
	EXPECT_EQ(prefix->function.collation_handling, FunctionCollationHandling::PROPAGATE_COLLATIONS);
	EXPECT_EQ(suffix->function.name, "ends_with");
	EXPECT_EQ(contains->function.collation_handling, FunctionCollationHandling::PUSH_COMBINABLE_COLLATIONS);
	// a NULL argument folds the call
	ErrorData error;
	FunctionBinder binder(context);
	vector<unique_ptr<Expression>> arguments;
	arguments.push_back(ColumnOf(LogicalType::VARCHAR));
	arguments.push_back(ConstantOf(Value(LogicalType::VARCHAR)));
	auto folded = binder.BindScalarFunction("main", "prefix", std::move(arguments), error, false);
	ASSERT_TRUE(folded);
	EXPECT_EQ(folded->expression_class, ExpressionClass::BOUND_CONSTANT);
}

TEST_F(PrefixSuffixContainsFunctions, NestedContainsIsNotImplementedYet) {
	ErrorData error;
	FunctionBinder binder(context);
	EXPECT_EQ(ErrorMessage<NotImplementedException>([&] {
		          vector<unique_ptr<Expression>> arguments;
		          arguments.push_back(ColumnOf(LogicalType::LIST(LogicalType::INTEGER)));
		          arguments.push_back(ColumnOf(LogicalType::INTEGER));
		          binder.BindScalarFunction("main", "contains", std::move(arguments), error, false);
	          }),
	          "contains on lists is not implemented yet");
}

} // namespace
} // namespace vellum
