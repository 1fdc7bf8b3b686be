#include "vellum/parser/grammar/keywords.hpp"
#include "vellum/parser/grammar/parser_arena.hpp"
#include "vellum/parser/grammar/scanner.hpp"

#include <gtest/gtest.h>

#include <exception>
#include <string>

namespace vellum {

using namespace vellum_grammar; // NOLINT: the lexer is under test

namespace {

// Token codes of the grammar's terminals, fixed by the dialect.
constexpr int IDENTIFIER = 258;
constexpr int DECIMAL_LITERAL = 259;
constexpr int STRING_LITERAL = 260;
constexpr int BIT_STRING_LITERAL = 261;
constexpr int HEX_STRING_LITERAL = 262;
constexpr int OPERATOR_SYMBOL = 263;
constexpr int INTEGER_LITERAL = 264;
constexpr int PARAMETER_NUMBER = 265;
constexpr int FIRST_KEYWORD = 278;
constexpr int LAST_KEYWORD = 766;

std::string Describe(int token, const core_YYSTYPE &value) {
	const char *fixed[] = {"::", "..", ":=", "=>", "//", "**", "->", "->>", ":", "<=", ">=", "<>"};
	switch (token) {
	case IDENTIFIER:
		return "IDENT(" + std::string(value.str) + ")";
	case DECIMAL_LITERAL:
		return "DEC(" + std::string(value.str) + ")";
	case STRING_LITERAL:
		return "STR(" + std::string(value.str) + ")";
	case BIT_STRING_LITERAL:
		return "BIT(" + std::string(value.str) + ")";
	case HEX_STRING_LITERAL:
		return "HEX(" + std::string(value.str) + ")";
	case OPERATOR_SYMBOL:
		return "OP(" + std::string(value.str) + ")";
	case INTEGER_LITERAL:
		return "INT(" + std::to_string(value.ival) + ")";
	case PARAMETER_NUMBER:
		return "PARAM(" + std::to_string(value.ival) + ")";
	default:
		if (token >= 266 && token <= 277) {
			return fixed[token - 266];
		}
		if (token >= FIRST_KEYWORD && token <= LAST_KEYWORD) {
			return "KW(" + std::string(value.keyword) + ")";
		}
		return std::string(1, static_cast<char>(token));
	}
}

//! The tokens of the text, "@" and the location after each, space-separated;
//! or the error message and position.
std::string Scan(const std::string &text, bool preserve_case = true) {
	set_preserve_identifier_case(preserve_case);
	parser_arena_init();
	std::string result;
	try {
		core_yy_extra_type extra;
		auto scanner = scanner_init(text.c_str(), &extra, ScanKeywords, NumScanKeywords);
		while (true) {
			core_YYSTYPE value;
			int location;
			int token = core_yylex(&value, &location, scanner);
			if (token == 0) {
				break;
			}
			result += (result.empty() ? "" : " ") + Describe(token, value) + "@" + std::to_string(location);
		}
		scanner_finish(scanner);
	} catch (std::exception &ex) {
		result = std::string("ERROR ") + ex.what() + " #" + std::to_string(current_parser_state().error_position);
	}
	parser_arena_cleanup();
	set_preserve_identifier_case(true);
	return result;
}

struct ScanCase {
	std::string text;
	std::string tokens;
};

void CheckScans(const std::vector<ScanCase> &cases) {
	for (auto &row : cases) {
		SCOPED_TRACE(row.text);
		EXPECT_EQ(Scan(row.text), row.tokens);
	}
}

} // namespace

TEST(Lexer, IdentifiersAndKeywords) {
	CheckScans({
	    {"SELECT", "KW(SELECT)@0"},
	    {"Select_1 x$y", "IDENT(Select_1)@0 IDENT(x$y)@9"},
	    {"\xC3\xA9t\xC3\xA9", "IDENT(\xC3\xA9t\xC3\xA9)@0"},
	    {"\"Quoted Name\"", "IDENT(Quoted Name)@0"},
	    {"\"a\"\"b\"", "IDENT(a\"b)@0"},
	    {"\"select\"", "IDENT(select)@0"},
	    {"u&x", "IDENT(u)@0 OP(&)@1 IDENT(x)@2"},
	    {"$abc", "$@0 IDENT(abc)@1"},
	});
	EXPECT_EQ(Scan("Select_1 \"Kept\"", false), "IDENT(select_1)@0 IDENT(Kept)@9");
	// every keyword gets the code of its row
	EXPECT_EQ(Scan("abort zone"), "KW(abort)@0 KW(zone)@6");
	auto abort = ScanKeywordLookup("ABORT", ScanKeywords, NumScanKeywords);
	auto zone = ScanKeywordLookup("zone", ScanKeywords, NumScanKeywords);
	ASSERT_TRUE(abort && zone);
	EXPECT_EQ(abort->token, FIRST_KEYWORD);
	EXPECT_EQ(zone->token, LAST_KEYWORD);
}

TEST(Lexer, Numbers) {
	CheckScans({
	    {"2147483647", "INT(2147483647)@0"},
	    {"2147483648", "DEC(2147483648)@0"},
	    {"1_000", "INT(1000)@0"},
	    {"1_000.5", "DEC(1_000.5)@0"},
	    {"1__0", "INT(1)@0 IDENT(__0)@1"},
	    {"1_", "INT(1)@0 IDENT(_)@1"},
	    {"1..5", "INT(1)@0 ..@1 INT(5)@3"},
	    {".5 1.", "DEC(.5)@0 DEC(1.)@3"},
	    {"1e", "DEC(1)@0 IDENT(e)@1"},
	    {"1e+", "DEC(1)@0 IDENT(e)@1 +@2"},
	    {"1.5e-3 2E10", "DEC(1.5e-3)@0 DEC(2E10)@7"},
	    {"1a 0x1F", "INT(1)@0 IDENT(a)@1 INT(0)@3 IDENT(x1F)@4"},
	    {"99999999999999999999999", "DEC(99999999999999999999999)@0"},
	});
}

TEST(Lexer, OperatorsAndParameters) {
	CheckScans({
	    {"a::int", "IDENT(a)@0 ::@1 KW(int)@3"},
	    {"x[1:2]", "IDENT(x)@0 [@1 INT(1)@2 :@3 INT(2)@4 ]@5"},
	    {":= => // ** -> ->> <= >= <> !=", ":=@0 =>@3 //@6 **@9 ->@12 ->>@15 <=@19 >=@22 <>@25 <>@28"},
	    {"? ?2 $2 $1_0", "?@0 PARAM(2)@2 PARAM(2)@5 PARAM(10)@8"},
	    {"=-", "=@0 -@1"},
	    {"*-5", "*@0 -@1 INT(5)@2"},
	    {"@-", "OP(@-)@0"},
	    {"!", "OP(!)@0"},
	    {"+", "+@0"},
	    {"<=>", "OP(<=>)@0"},
	    {"->-", "OP(->)@0 -@2"},
	    {"+/*x*/", "+@0"},
	    {"<>-1", "<>@0 -@2 INT(1)@3"},
	    {"# { } \\", "#@0 {@2 }@4 \\@6"},
	});
	EXPECT_EQ(Scan(std::string(63, '@')), "OP(" + std::string(63, '@') + ")@0");
	EXPECT_EQ(Scan(std::string(64, '@')),
	          "ERROR operator too long: operators longer than 64 bytes are not supported at or "
	          "near \"" +
	              std::string(64, '@') + "\" #1");
}

TEST(Lexer, StringLiterals) {
	CheckScans({
	    {"'it''s'", "STR(it's)@0"},
	    {"'a'\n'b'", "STR(ab)@0"},
	    {"'a' -- note\n 'b'", "STR(ab)@0"},
	    {"'a' 'b'", "STR(a)@0 STR(b)@4"},
	    {"E'a\\tb'", "STR(a\tb)@0"},
	    {"'a\\tb'", "STR(a\\tb)@0"},
	    {"e'\\'\\\\\\x41\\101\\q'", "STR('\\AAq)@0"},
	    {"$$x$y$$", "STR(x$y)@0"},
	    {"$a$ $b$ $a$", "STR( $b$ )@0"},
	    {"$A$x$a$y$A$", "STR(x$a$y)@0"},
	    {"B'101'", "BIT(b101)@0"},
	    {"X'1F'", "HEX(x1F)@0"},
	    {"B'12'", "BIT(b12)@0"},
	    {"N'x'", "KW(nchar)@0 STR(x)@1"},
	});
}

TEST(Lexer, CommentsAreSkipped) {
	CheckScans({
	    {"a -- comment", "IDENT(a)@0"},
	    {"a /* b */ c", "IDENT(a)@0 IDENT(c)@10"},
	    {"/* /* nested */ still */ x", "IDENT(x)@25"},
	    {"a/**/b", "IDENT(a)@0 IDENT(b)@5"},
	});
}

TEST(Lexer, ErrorsNameTheTextAndCharacterPosition) {
	CheckScans({
	    {"/* /* */", "ERROR unterminated /* comment at or near \"/* /* */\" #1"},
	    {"x 'abc", "ERROR unterminated quoted string at or near \"'abc\" #3"},
	    // positions count characters: the quote is at byte 3 but character 3
	    {"\xC3\xA9 'abc", "ERROR unterminated quoted string at or near \"'abc\" #3"},
	    {"B'101", "ERROR unterminated bit string literal at or near \"B'101\" #1"},
	    {"X'1", "ERROR unterminated hexadecimal string literal at or near \"X'1\" #1"},
	    {"$q$abc", "ERROR unterminated dollar-quoted string at or near \"$q$abc\" #1"},
	    {"\"abc", "ERROR unterminated quoted identifier at or near \"\"abc\" #1"},
	    {"a \"\"", "ERROR zero-length delimited identifier at or near \"\"\"\" #3"},
	    {"E'abc\\", "ERROR unterminated quoted string at or near \"E'abc\\\" #1"},
	    {"E'\\xC3\\xA9'", "ERROR verify_multibyte_string NOT IMPLEMENTED #0"},
	    {"E'\\u0041'", "ERROR unicode_to_utf8 NOT IMPLEMENTED #0"},
	    {"E'\\u12'", "ERROR invalid Unicode escape #1"},
	    {"E'\\uD800x'", "ERROR invalid Unicode surrogate pair at or near \"E'\\uD800x\" #1"},
	    {"E'\\uDC00'", "ERROR invalid Unicode surrogate pair at or near \"E'\\uDC00\" #1"},
	    {"E'\\U00110000'", "ERROR invalid Unicode escape value at or near \"E'\\U00110000\" #1"},
	    {"U&'abc'", "ERROR verify_multibyte_string NOT IMPLEMENTED #0"},
	    {"U&'a\\0041'", "ERROR unicode_to_utf8 NOT IMPLEMENTED #0"},
	    {"U&'a!0041' UESCAPE '!'", "ERROR unicode_to_utf8 NOT IMPLEMENTED #0"},
	    {"U&'a\\zz'", "ERROR invalid Unicode escape value at or near \"\\zz'\" #5"},
	    {"U&'a' UESCAPE '+'", "ERROR invalid Unicode escape character at or near \"+'\" #16"},
	    {"U&\"\"", "ERROR zero-length delimited identifier at or near \"U&\"\"\" #1"},
	});
}

} // namespace vellum
