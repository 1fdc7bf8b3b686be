#include "vellum/common/exception.hpp"
#include "vellum/function/scalar/string/like_matcher.hpp"
#include "vellum/function/scalar/string/like_operators.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <random>

namespace vellum {
namespace {

bool Like(const std::string &str, const std::string &pattern) {
	return LikeOperatorFunction(str.data(), str.size(), pattern.data(), pattern.size());
}

bool LikeEscape(const std::string &str, const std::string &pattern, char escape) {
	return LikeEscapeOperatorFunction(string_t(str), string_t(pattern), escape);
}

bool AsciiILike(const std::string &str, const std::string &pattern) {
	return ILikeOperatorASCIIFunction(string_t(str), string_t(pattern));
}

bool GlobMatch(const std::string &str, const std::string &pattern) {
	return Glob(str.data(), str.size(), pattern.data(), pattern.size());
}

TEST(LikeMatching, WholeStringAgainstWholePattern) {
	struct Case {
		const char *str;
		const char *pattern;
		bool expected;
	};
	const Case cases[] = {
	    {"", "", true},          {"", "%", true},
	    {"", "%%", true},        {"", "_", false},
	    {"x", "", false},        {"abc", "a%", true},
	    {"abc", "%c", true},     {"abc", "%b%", true},
	    {"abc", "a_c", true},    {"abc", "___", true},
	    {"abc", "%%%", true},    {"abc", "abc%", true},
	    {"abc", "ab", false},    {"abc", "__", false},
	    {"abc", "abcd%", false}, {"a", "a%a", false},
	    {"aa", "a%a", true},     {"abcd", "abc", false},
	    {"aba", "ab%ba", false}, {"abba", "ab%ba", true},
	    {"abc", "b%", false},    {"xxabcxx", "%abc%", true},
	    {"a%c", "a%c", true},    {"ABC", "abc", false},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(std::string(c.str) + " LIKE " + c.pattern);
		EXPECT_EQ(Like(c.str, c.pattern), c.expected);
	}
}

TEST(LikeMatching, UnderscoreTakesAWholeCharacterExceptInTheAsciiReader) {
	const std::string e_acute = "\xC3\xA9";
	EXPECT_TRUE(Like(e_acute, "_"));
	EXPECT_FALSE(Like(e_acute, "__"));
	EXPECT_TRUE(Like("x" + e_acute + "y", "x_y"));
	EXPECT_FALSE(AsciiILike(e_acute, "_"));
	EXPECT_TRUE(AsciiILike(e_acute, "__"));
	// only 'A' to 'Z' fold; other bytes compare as they are
	EXPECT_TRUE(AsciiILike("ABC", "abc"));
	EXPECT_TRUE(AsciiILike("ABC", "a%C"));
	EXPECT_FALSE(AsciiILike("\xC3\x89", "\xC3\xA9"));
	EXPECT_FALSE(AsciiILike("k", "\xE2\x84\xAA"));
}

TEST(LikeMatching, EscapeCharacters) {
	EXPECT_TRUE(LikeEscape("a%c", "a$%c", '$'));
	EXPECT_FALSE(LikeEscape("abc", "a$%c", '$'));
	EXPECT_TRUE(LikeEscape("a_c", "a$_c", '$'));
	EXPECT_FALSE(LikeEscape("abc", "a$_c", '$'));
	EXPECT_EQ(ErrorMessage<SyntaxException>([] { LikeEscape("abc", "ab$", '$'); }),
	          "Like pattern must not end with escape character!");
	// the string runs out before the matcher reaches the escape
	EXPECT_FALSE(LikeEscape("a", "ab$", '$'));
	EXPECT_FALSE(LikeEscape("ab", "ab$", '$'));
	// '%' as escape: inside the loop it escapes, the final skip still passes over it
	EXPECT_TRUE(LikeEscape("%a", "%%a", '%'));
	EXPECT_FALSE(LikeEscape("xa", "%%a", '%'));
	EXPECT_TRUE(LikeEscape("a", "a%%", '%'));
	// the NUL byte of an empty escape string never occurs in a plain pattern
	EXPECT_TRUE(LikeEscape("a%c", "a%c", '\0'));
}

TEST(LikeMatching, ILikeLowersBothSidesByUnicodeRules) {
	EXPECT_TRUE(ILikeOperatorFunction(string_t("\xC3\x84"
	                                           "BC"),
	                                  string_t("\xC3\xA4"
	                                           "b%")));
	EXPECT_TRUE(ILikeOperatorFunction(string_t("ABC"), string_t("a%")));
	EXPECT_FALSE(ILikeOperatorFunction(string_t("ABC"), string_t("b%")));
	// the escape is compared with the lower-cased pattern and is not lowered itself
	EXPECT_TRUE(ILikeOperatorFunction(string_t("A%c"), string_t("a$%C"), '$'));
	EXPECT_FALSE(ILikeOperatorFunction(string_t("A%c"), string_t("aX%C"), 'X'));
	EXPECT_TRUE(ILikeOperatorFunction(string_t("A%c"), string_t("aX%C"), 'x'));
	EXPECT_TRUE(ILikeOperatorFunction(string_t("A%c"), string_t("ax%C"), 'x'));
	// operands longer than the stack buffers
	std::string long_upper(1000, 'A');
	std::string long_pattern = std::string(500, 'a') + "%";
	EXPECT_TRUE(ILikeOperatorFunction(string_t(long_upper), string_t(long_pattern)));
	// a lower-cased pattern that ends with the NUL escape
	EXPECT_EQ(
	    ErrorMessage<SyntaxException>([] { ILikeOperatorFunction(string_t("ab"), string_t(std::string("a\0", 2))); }),
	    "Like pattern must not end with escape character!");
}

TEST(LikeMatching, EscapeStringsAreEmptyOrOneByte) {
	EXPECT_EQ(GetEscapeChar(string_t("")), '\0');
	EXPECT_EQ(GetEscapeChar(string_t("$")), '$');
	const std::string message = "Invalid escape string. Escape string must be empty or one character.";
	EXPECT_EQ(ErrorMessage<SyntaxException>([] { GetEscapeChar(string_t("xy")); }), message);
	EXPECT_EQ(ErrorMessage<SyntaxException>([] { GetEscapeChar(string_t("\xC3\xA9")); }), message);
}

TEST(LikeMatcher, SplitsLiteralAndPercentPatterns) {
	for (auto refused : {"", "%", "%%", "a_b", "_"}) {
		EXPECT_FALSE(LikeMatcher::FromPattern(refused)) << refused;
	}
	EXPECT_FALSE(LikeMatcher::FromPattern(std::string("a\0b", 3)));
	struct Case {
		const char *pattern;
		const char *str;
		bool expected;
	};
	const Case cases[] = {
	    {"ab%ba", "aba", false}, {"ab%ba", "abba", true},   {"%abc%", "xxabcxx", true},
	    {"%abc%", "ab", false},  {"abc", "abc", true},      {"abc", "abcd", false},
	    {"abc", "xabc", false},  {"abc%", "abcd", true},    {"%abc", "xxabc", true},
	    {"%abc", "abcx", false}, {"a%%b%c", "aXbYc", true}, {"a%%b%c", "acb", false},
	    {"a%a", "a", false},     {"a%a", "aa", true},       {"%a%b%", "bab", true},
	    {"%a%b%", "ba", false},  {"a%b", "ab", true},       {"abcdefghij%", "abcdefghijk", true},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(std::string(c.str) + " LIKE " + c.pattern);
		auto matcher = LikeMatcher::FromPattern(c.pattern);
		ASSERT_TRUE(matcher);
		EXPECT_EQ(matcher->Match(string_t(c.str)), c.expected);
	}
}

TEST(LikeMatcher, AgreesWithTheGeneralMatcher) {
	std::mt19937 random(7);
	const char alphabet[] = {'a', 'b', '%'};
	for (idx_t round = 0; round < 20000; round++) {
		std::string pattern;
		auto pattern_size = 1 + random() % 7;
		for (idx_t i = 0; i < pattern_size; i++) {
			pattern += alphabet[random() % 3];
		}
		std::string str;
		auto str_size = random() % 8;
		for (idx_t i = 0; i < str_size; i++) {
			str += alphabet[random() % 2];
		}
		auto matcher = LikeMatcher::FromPattern(pattern);
		if (!matcher) {
			continue;
		}
		ASSERT_EQ(matcher->Match(string_t(str)), Like(str, pattern)) << str << " LIKE " << pattern;
	}
}

TEST(LikeMatcher, CopiesAndComparesByPatternText) {
	auto first = LikeMatcher::FromPattern("a%");
	auto second = LikeMatcher::FromPattern("a%");
	auto other = LikeMatcher::FromPattern("a%%");
	EXPECT_TRUE(first->Equals(*second));
	EXPECT_FALSE(first->Equals(*other));
	auto copy = first->Copy();
	EXPECT_TRUE(copy->Equals(*first));
	EXPECT_TRUE(copy->Cast<LikeMatcher>().Match(string_t("abc")));
}

TEST(GlobMatching, SetsRangesAndEscapes) {
	struct Case {
		const char *str;
		const char *pattern;
		bool expected;
	};
	const Case cases[] = {
	    {"abc", "a*", true},          {"abc", "A*", false},     {"abc", "*c", true},
	    {"abc", "a?c", true},         {"abc", "[a-c]bc", true}, {"abc", "[!x]bc", true},
	    {"abc", "a\\bc", true},       {"abc", "a\\", false},    {"abc", "[abc", false},
	    {"]", "[]]", true},           {"-", "[-a]", true},      {"a", "[a-]", false},
	    {"-", "[a-]", false},         {"", "*", true},          {"", "?", false},
	    {"b", "[a-c]", true},         {"b", "[!a-c]", false},   {"a*", "a\\*", true},
	    {"ab", "a\\*", false},        {"\xC3\xA9", "?", false}, {"\xC3\xA9", "??", true},
	    {"b", "[a-\xC3\xA9]", false}, {"abc", "a**c", true},    {"x", "[!]x]", false},
	};
	for (auto &c : cases) {
		SCOPED_TRACE(std::string(c.str) + " GLOB " + c.pattern);
		EXPECT_EQ(GlobMatch(c.str, c.pattern), c.expected);
	}
	// without the '?' wildcard a '?' opens a set
	EXPECT_TRUE(Glob("b", 1, "?ab]", 4, false));
	EXPECT_FALSE(Glob("c", 1, "?ab]", 4, false));
}

} // namespace
} // namespace vellum
