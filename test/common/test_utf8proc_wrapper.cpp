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

TEST(Utf8ProcAnalyze, ClassifiesAndLocatesTheFirstFault) {
	struct Case {
		std::string text;
		UnicodeKind kind;
		UnicodeInvalidReason reason;
		idx_t position;
	};
	const auto MISMATCH = UnicodeInvalidReason::BYTE_SEQUENCE_MISMATCH;
	const auto CODE_POINT = UnicodeInvalidReason::INVALID_CODE_POINT;
	const Case cases[] = {
	    {"", UnicodeKind::ASCII, MISMATCH, 0},
	    {std::string("a\0b", 3), UnicodeKind::ASCII, MISMATCH, 0},
	    {"caf\xC3\xA9 \xF0\x9F\x98\x80", UnicodeKind::MULTIBYTE, MISMATCH, 0},
	    // a lone continuation byte, a missing continuation byte, a cut-off sequence
	    {"ab\x80", UnicodeKind::INVALID, MISMATCH, 2},
	    {"a\xC3\x28", UnicodeKind::INVALID, MISMATCH, 1},
	    {"ok\xE2\x82", UnicodeKind::INVALID, MISMATCH, 2},
	    // an overlong form, a surrogate, a value above U+10FFFF
	    {"\xC0\x80", UnicodeKind::INVALID, CODE_POINT, 0},
	    {"x\xED\xA0\x80", UnicodeKind::INVALID, CODE_POINT, 1},
	    {"\xC3\xA9\xF4\x90\x80\x80", UnicodeKind::INVALID, CODE_POINT, 2},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		auto reason = MISMATCH;
		idx_t position = 0;
		EXPECT_EQ(Utf8Proc::Analyze(test_case.text.data(), test_case.text.size(), &reason, &position), test_case.kind);
		EXPECT_EQ(reason, test_case.reason);
		EXPECT_EQ(position, test_case.position);
		EXPECT_EQ(Utf8Proc::IsValid(test_case.text.data(), test_case.text.size()),
		          test_case.kind != UnicodeKind::INVALID);
	}
}

TEST(Utf8Proc, CodePointsConvertBothWays) {
	char buffer[4];
	int length = 0;
	EXPECT_TRUE(Utf8Proc::CodepointToUtf8(0x20AC, length, buffer));
	EXPECT_EQ(length, 3);
	EXPECT_EQ(std::string(buffer, 3), "\xE2\x82\xAC");
	EXPECT_TRUE(Utf8Proc::CodepointToUtf8(0x1F986, length, buffer));
	EXPECT_EQ(std::string(buffer, 4), "\xF0\x9F\xA6\x86");
	EXPECT_FALSE(Utf8Proc::CodepointToUtf8(0xD800, length, buffer));
	EXPECT_EQ(length, -1);
	EXPECT_EQ(Utf8Proc::CodepointLength(0x7F), 1);
	EXPECT_EQ(Utf8Proc::CodepointLength(0x7FF), 2);
	EXPECT_EQ(Utf8Proc::CodepointLength(0xFFFF), 3);
	EXPECT_EQ(Utf8Proc::CodepointLength(0x10FFFF), 4);
	EXPECT_EQ(Utf8Proc::CodepointLength(0x110000), -1);
	EXPECT_EQ(Utf8Proc::CodepointLength(0xDFFF), -1);
	// simple case mappings: one code point each
	EXPECT_EQ(Utf8Proc::CodepointToLower(0xC9), 0xE9);
	EXPECT_EQ(Utf8Proc::CodepointToUpper(0xDF), 0x1E9E);
	EXPECT_EQ(Utf8Proc::CodepointToLower(0x212A), 'k');
	EXPECT_EQ(Utf8Proc::CodepointToUpper(0x131), 'I');
	EXPECT_EQ(Utf8Proc::CodepointToUpper(0x110000), 0x110000);
}

TEST(Utf8Proc, GraphemeClustersGroupMarksAndJoiners) {
	struct Case {
		std::string text;
		idx_t clusters;
	};
	const Case cases[] = {
	    {"", 0},
	    {"abc", 3},
	    {"e\xCC\x81", 1},
	    {"\r\n", 1},
	    // a flag of two regional indicators
	    {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", 1},
	    // a face-palm with a skin tone, a joiner and a sign
	    {"\xF0\x9F\xA4\xA6\xF0\x9F\x8F\xBC\xE2\x80\x8D\xE2\x99\x82\xEF\xB8\x8Fx", 2},
	};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.text);
		EXPECT_EQ(Utf8Proc::GraphemeCount(test_case.text.data(), test_case.text.size()), test_case.clusters);
		idx_t covered = 0;
		idx_t count = 0;
		for (auto cluster : Utf8Proc::GraphemeClusters(test_case.text.data(), test_case.text.size())) {
			EXPECT_EQ(cluster.start, covered);
			EXPECT_GT(cluster.end, cluster.start);
			covered = cluster.end;
			count++;
		}
		EXPECT_EQ(covered, test_case.text.size());
		EXPECT_EQ(count, test_case.clusters);
	}
	GraphemeIterator::GraphemeClusterIterator finished(nullptr, 0);
	EXPECT_THROW(*finished, std::runtime_error);
	EXPECT_THROW(finished.Next(), std::runtime_error);
}

} // namespace vellum
