#include "parse_node_printer.hpp"
#include "vellum/parser/grammar/node_makers.hpp"
#include "vellum/parser/grammar/node_tag.hpp"
#include "vellum/parser/grammar/parser_arena.hpp"
#include "vellum/parser/grammar/raw_parser.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace vellum {

using namespace vellum_grammar; // NOLINT: the raw parser's pieces are under test

namespace {

//! Runs the body with the thread's arena started, as a parse does.
class ArenaTest : public ::testing::Test {
protected:
	void SetUp() override { parser_arena_init(); }
	void TearDown() override { parser_arena_cleanup(); }
};

PNList *Names(std::initializer_list<const char *> names) {
	PNList *result = nullptr;
	for (auto name : names) {
		result = lappend(result, makeString(pstrdup(name)));
	}
	return result;
}

} // namespace

using ParseArena = ArenaTest;

TEST_F(ParseArena, BlocksAreZeroedAndLargeOnesGetAChunkOfTheirOwn) {
	auto &state = current_parser_state();
	auto block = static_cast<unsigned char *>(palloc(100));
	for (int i = 0; i < 100; i++) {
		ASSERT_EQ(block[i], 0);
	}
	// header plus payload, rounded to 8 bytes
	EXPECT_EQ(state.chunk_used, 8u + 104u);
	EXPECT_EQ(state.chunk_count, 1u);

	palloc(20000);
	EXPECT_EQ(state.chunk_count, 2u);
	EXPECT_EQ(state.chunk_used, 20008u);
	palloc(16);
	EXPECT_EQ(state.chunk_count, 3u);
	EXPECT_EQ(state.chunk_used, 24u);

	// the chunk array doubles when full
	for (int i = 0; i < 5; i++) {
		palloc(PARSER_CHUNK_SIZE);
	}
	EXPECT_EQ(state.chunk_count, 8u);
	EXPECT_GE(state.chunk_capacity, 8u);
}

TEST_F(ParseArena, CopiesAndFormatting) {
	auto grown = static_cast<char *>(repalloc(pstrdup("abc"), 64));
	EXPECT_STREQ(grown, "abc");
	EXPECT_EQ(grown[10], '\0');

	std::string long_text(9000, 'x');
	EXPECT_EQ(std::string(psprintf("%s!", long_text.c_str())), long_text + "!");
	EXPECT_STREQ(psprintf("%d-%s", 42, "a"), "42-a");

	errmsg("%s", long_text.c_str());
	EXPECT_EQ(strlen(current_parser_state().error_message), 8191u);
	try {
		elog(PN_ERROR, "anything");
		FAIL() << "elog must throw";
	} catch (std::runtime_error &ex) {
		EXPECT_STREQ(ex.what(), "elog NOT IMPLEMENTED");
	}
}

TEST_F(ParseArena, Lists) {
	auto a = makeString(pstrdup("a"));
	auto b = makeString(pstrdup("b"));
	auto appended = lappend(nullptr, a);
	EXPECT_EQ(appended->length, 1);
	EXPECT_EQ(appended->head, appended->tail);
	auto prepended = lcons(b, nullptr);
	EXPECT_EQ(prepended->head, prepended->tail);

	auto list = Names({"a", "b", "c", "d"});
	EXPECT_EQ(PrintParseNode(lcons(b, list_copy(list))), "[b, a, b, c, d]");
	EXPECT_EQ(list_concat(nullptr, list), list);
	EXPECT_EQ(list_concat(list, nullptr), list);
	EXPECT_THROW(list_concat(list, list), std::runtime_error);
	EXPECT_EQ(PrintParseNode(list_nth(list, 3)), "d");
	EXPECT_EQ(list_copy_tail(list, 4), nullptr);
	EXPECT_EQ(PrintParseNode(list_copy_tail(list, -3)), "[a, b, c, d]");
	EXPECT_EQ(PrintParseNode(list_copy_tail(list, 2)), "[c, d]");
	EXPECT_EQ(list_truncate(list_copy(list), 0), nullptr);
	EXPECT_EQ(list_truncate(list, 4), list);
	EXPECT_EQ(PrintParseNode(list_truncate(list_copy(list), 2)), "[a, b]");

	auto joined = list_concat(Names({"x"}), Names({"y", "z"}));
	EXPECT_EQ(joined->length, 3);
	EXPECT_EQ(PrintParseNode(joined), "[x, y, z]");
	auto second = joined->head->next;
	joined = list_delete_cell(joined, second->next, second);
	EXPECT_EQ(PrintParseNode(joined), "[x, y]");
	EXPECT_EQ(PrintParseNode(llast(joined)), "y");
	EXPECT_EQ(list_delete_cell(Names({"x"}), nullptr, nullptr), nullptr);
}

TEST_F(ParseArena, NodeMakers) {
	EXPECT_EQ(PrintParseNode(SystemFuncName("row")), "[main, row]");
	auto boolean = reinterpret_cast<PNTypeCast *>(makeBoolAConst(true, 7));
	EXPECT_EQ(boolean->location, -1);
	EXPECT_EQ(reinterpret_cast<PNAConst *>(boolean->arg)->location, 7);
	EXPECT_EQ(PrintParseNode(boolean), "CAST('t' AS bool)");

	struct NegateCase {
		PNNode *node;
		std::string result;
	};
	NegateCase negations[] = {
	    {makeIntConst(5, 0), "-5"},
	    {makeFloatConst(pstrdup("1.5"), 0), "-1.5"},
	    {makeFloatConst(pstrdup("-1.5"), 0), "1.5"},
	    {makeFloatConst(pstrdup("+2.0"), 0), "-2.0"},
	    {makeColumnRefNode(Names({"x"}), 0), "(- x)"},
	};
	for (auto &negation : negations) {
		EXPECT_EQ(PrintParseNode(doNegate(negation.node, 3)), negation.result);
	}

	auto indices = makeNode<PNAIndices>(TAIndices);
	indices->upper = makeIntConst(1, -1);
	auto with_indices = lappend(Names({"b"}), indices);
	EXPECT_EQ(PrintParseNode(makeColumnRef(pstrdup("a"), with_indices, 0, nullptr)), "INDIRECTION(a.b, [[1]])");
	auto with_star = lappend(Names({"b"}), makeStar(-1));
	EXPECT_EQ(PrintParseNode(makeColumnRef(pstrdup("a"), with_star, 0, nullptr)), "a.b.*");

	auto view = makeRecursiveViewSelect(pstrdup("v"), nullptr, makeIntConst(1, -1));
	EXPECT_EQ(view->target_list, nullptr);
	EXPECT_TRUE(view->with->recursive);
	EXPECT_EQ(PrintParseNode(makeRecursiveViewSelect(pstrdup("v"), Names({"a", "b"}), makeIntConst(1, -1))),
	          "{WITH RECURSIVE v[a, b] AS 1 SELECT a, b FROM v}");
}

TEST(RawParser, NodeTagNames) {
	EXPECT_STREQ(NodeTagName(T_SelectStmt), "T_SelectStmt");
	EXPECT_STREQ(NodeTagName(TAExpr), "TAExpr");
	EXPECT_STREQ(NodeTagName(148), "(UNKNOWN)");
	EXPECT_STREQ(NodeTagName(T_PNPivotCommand), "(UNKNOWN)");
	EXPECT_STREQ(NodeTagName(430), "(UNKNOWN)");
	EXPECT_STREQ(NodeTagName(-1), "(UNKNOWN)");
	EXPECT_STREQ(NodeTagName(352), "T_PNAttachStmt");
}

TEST(RawParser, CharacterCountOfByteOffsets) {
	EXPECT_EQ(utf8_strlen_with_len("abc", 3), 3);
	EXPECT_EQ(utf8_strlen_with_len("\xC3\xA9x", 3), 2);
	EXPECT_EQ(utf8_strlen_with_len("\xE2\x82\xAC\xF0\x9F\x98\x80", 7), 2);
	EXPECT_EQ(utf8_strlen_with_len("ab\0cd", 5), 2);
}

TEST(RawParser, ErrorWithoutPositionDoesNotKeepAnEarlierOne) {
	{
		RawParser parser;
		parser.Parse("SELECT 1 SELECT");
		EXPECT_EQ(parser.error_location, 10);
	}
	RawParser parser;
	parser.Parse("SELECT E'\\u0041'");
	ASSERT_FALSE(parser.success);
	EXPECT_EQ(parser.error_message, "unicode_to_utf8 NOT IMPLEMENTED");
	EXPECT_EQ(parser.error_location, 0);
}

TEST(RawParser, EmptyTextHasNoStatements) {
	RawParser parser;
	parser.Parse("  -- nothing");
	EXPECT_TRUE(parser.success);
	EXPECT_EQ(parser.parse_tree, nullptr);
}

TEST(RawParser, TokenizeClassifiesTokens) {
	auto tokens = RawParser::Tokenize("SELECT a::int, 'x', 1.5 <= $1 FROM t -- c");
	std::string result;
	for (auto &token : tokens) {
		result += std::to_string(token.type) + "@" + std::to_string(token.start) + " ";
	}
	// keyword, identifier, "::" as keyword, keyword int, operators, string, number, "<=", parameter
	EXPECT_EQ(result, "4@0 0@7 4@8 4@10 3@13 2@15 3@18 1@20 3@24 3@27 4@30 0@35 ");

	// NOT before a predicate keyword stays a keyword of its own
	EXPECT_EQ(RawParser::Tokenize("a NOT IN b").size(), 4u);
	// an unterminated literal ends the list without an error
	auto partial = RawParser::Tokenize("SELECT a, 'unterminated");
	EXPECT_EQ(partial.size(), 3u);
}

TEST(RawParser, KeywordTable) {
	auto keywords = RawParser::KeywordList();
	ASSERT_EQ(keywords.size(), 489u);
	int counts[4] = {0, 0, 0, 0};
	for (size_t i = 0; i < keywords.size(); i++) {
		counts[keywords[i].category]++;
		if (i > 0) {
			EXPECT_LT(keywords[i - 1].text, keywords[i].text);
		}
	}
	EXPECT_EQ(counts[PN_KEYWORD_UNRESERVED], 330);
	EXPECT_EQ(counts[PN_KEYWORD_COL_NAME], 49);
	EXPECT_EQ(counts[PN_KEYWORD_TYPE_FUNC], 35);
	EXPECT_EQ(counts[PN_KEYWORD_RESERVED], 75);
	EXPECT_EQ(keywords.front().text, "abort");
	EXPECT_EQ(keywords.back().text, "zone");
	EXPECT_EQ(RawParser::IsKeyword("CHARACTERISTICS"), PN_KEYWORD_UNRESERVED);
	EXPECT_EQ(RawParser::IsKeyword(std::string("select\0x", 8)), PN_KEYWORD_NONE);
}

} // namespace vellum
