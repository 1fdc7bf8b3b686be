#include "vellum/common/utf8proc_wrapper.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

TEST(Utf8ProcRenderWidth, WidthsOfWholeTexts) {
	struct Case {
		std::string text;
		idx_t width;
	};
	const Case cases[] = {
	    {"", 0},
	    {"hello", 5},
	    {"é", 1},
	    // e followed by a combining acute accent: one column.
	    {"e\xcc\x81", 1},
	    {"日本語", 6},
	    {"🦆", 2},
	    {"a日b", 4},
	    {"…", 1},
	    {"·", 1},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		EXPECT_EQ(Utf8Proc::RenderWidth(test_case.text), test_case.width);
	}
}

TEST(Utf8ProcRenderWidth, WidthOfOneCodePoint) {
	std::string text = "a日\xcc\x81";
	EXPECT_EQ(Utf8Proc::RenderWidth(text.c_str(), text.size(), 0), 1u);
	EXPECT_EQ(Utf8Proc::RenderWidth(text.c_str(), text.size(), 1), 2u);
	EXPECT_EQ(Utf8Proc::RenderWidth(text.c_str(), text.size(), 4), 0u);
}

TEST(Utf8ProcRenderWidth, StrayBytesCountOneColumnEach) {
	// Never loops or reads past the end on bytes that do not decode.
	std::string text = "a\xff\xe6\x97";
	EXPECT_EQ(Utf8Proc::RenderWidth(text), 4u);
	EXPECT_EQ(Utf8Proc::RenderWidth(text.c_str(), text.size(), 2), 1u);
}

TEST(Utf8ProcGraphemes, NextClusterKeepsCombiningMarksAndEmojiSequencesTogether) {
	struct Case {
		std::string text;
		idx_t position;
		idx_t next;
	};
	const Case cases[] = {
	    {"abc", 0, 1},
	    {"abc", 2, 3},
	    {"e\xcc\x81x", 0, 3},
	    {"日本", 0, 3},
	    // Woman, zero-width joiner, laptop: one cluster of eleven bytes.
	    {"\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb!", 0, 11},
	    {"abc", 3, 3},
	    {"\xff"
	     "a",
	     0, 1},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		EXPECT_EQ(Utf8Proc::NextGraphemeCluster(test_case.text.c_str(), test_case.text.size(), test_case.position),
		          test_case.next);
	}
}

TEST(Utf8ProcCodepoints, DecodesEachSequenceLength) {
	struct Case {
		std::string text;
		int32_t codepoint;
		int length;
	};
	const Case cases[] = {
	    {"A", 0x41, 1},
	    {"é", 0xE9, 2},
	    {"日", 0x65E5, 3},
	    {"🦆", 0x1F986, 4},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		int length = -1;
		EXPECT_EQ(Utf8Proc::UTF8ToCodepoint(test_case.text.c_str(), length), test_case.codepoint);
		EXPECT_EQ(length, test_case.length);
	}
	int length = 99;
	EXPECT_EQ(Utf8Proc::UTF8ToCodepoint("\xed\xa0\x80", length), -1);
	EXPECT_EQ(Utf8Proc::UTF8ToCodepoint("\x80", length), -1);
	EXPECT_EQ(length, 99);
}

} // namespace vellum
