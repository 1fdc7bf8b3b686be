#include "vellum/parser/query_error_context.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

TEST(QueryErrorContext, LocationOutsideTheQueryKeepsTheMessage) {
	EXPECT_EQ(QueryErrorContext::Format("SELECT 1", "M", optional_idx()), "M");
	EXPECT_EQ(QueryErrorContext::Format("SELECT 1", "M", optional_idx(8)), "M");
	EXPECT_EQ(QueryErrorContext::Format("", "M", optional_idx(0)), "M");
}

TEST(QueryErrorContext, MarksTheErrorOnItsLine) {
	struct Row {
		std::string query;
		idx_t location;
		bool indicator;
		std::string expected;
	};
	const Row rows[] = {
	    {"SELECT 1", 0, true, "M\n\nLINE 1: SELECT 1\n        ^"},
	    {"SELECT 1\nFROMM t", 9, true, "M\n\nLINE 2: FROMM t\n        ^"},
	    {"SELECT 1\r\nFROMM t", 10, true, "M\n\nLINE 2: FROMM t\n        ^"},
	    {"SELECT 1\rFROMM t", 9, true, "M\n\nLINE 2: FROMM t\n        ^"},
	    {"a\n\nb", 2, true, "M\n\nLINE 2: \n        ^"},
	    {"SELECT x FROM t", 7, false, "M\n\nSELECT x FROM t\n       ^"},
	    // wide characters take two columns
	    {"SELECT '日本' + x", 16, true, "M\n\nLINE 1: SELECT '日本' + x\n" + std::string(22, ' ') + "^"},
	    // a combining mark joins its base character: one column for both
	    {"SELECT 'e\xCC\x81' + x", 15, true, "M\n\nLINE 1: SELECT 'e\xCC\x81' + x\n" + std::string(21, ' ') + "^"},
	    // a tab has no width in a valid line
	    {"\tSELECT y", 8, true, "M\n\nLINE 1: \tSELECT y\n               ^"},
	    // an invalid line counts one column per byte, tabs included
	    {"\t\xff SELECT z", 10, true, "M\n\nLINE 1: \t\xff SELECT z\n                  ^"},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.query);
		EXPECT_EQ(QueryErrorContext::Format(row.query, "M", optional_idx(row.location), row.indicator), row.expected);
	}
}

TEST(QueryErrorContext, CutsLongLinesAtWordBoundaries) {
	std::string words;
	for (int i = 0; i < 40; i++) {
		words += "word" + std::to_string(i % 10) + " ";
	}
	// 240 characters; the error in the middle
	idx_t location = 120;
	auto result = QueryErrorContext::Format(words, "M", optional_idx(location));
	auto line_start = result.find("LINE 1: ");
	ASSERT_NE(line_start, std::string::npos);
	auto excerpt_line = result.substr(line_start, result.find('\n', line_start) - line_start);
	auto caret_line = result.substr(result.rfind('\n') + 1);
	EXPECT_EQ(excerpt_line.substr(8, 3), "...");
	EXPECT_EQ(excerpt_line.substr(excerpt_line.size() - 3), "...");
	// the caret stands under the error character
	auto caret_column = caret_line.size() - 1;
	auto excerpt_text = excerpt_line.substr(11, excerpt_line.size() - 14);
	auto excerpt_offset = words.find(excerpt_text);
	ASSERT_NE(excerpt_offset, std::string::npos);
	EXPECT_EQ(excerpt_offset + (caret_column - 11), location);
	// cuts fall on a boundary: the excerpt starts at a blank
	EXPECT_EQ(words[excerpt_offset], ' ');

	auto near_start = QueryErrorContext::Format(words, "M", optional_idx(3));
	EXPECT_EQ(near_start.find("LINE 1: ..."), std::string::npos);
	auto near_end = QueryErrorContext::Format(words, "M", optional_idx(words.size() - 2));
	EXPECT_NE(near_end.find("LINE 1: ..."), std::string::npos);
	// the line's end is kept: no right marker
	auto near_end_line = near_end.substr(0, near_end.rfind('\n'));
	EXPECT_EQ(near_end_line.substr(near_end_line.size() - 6), "word9 ");
}

} // namespace vellum
