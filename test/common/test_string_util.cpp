#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/string_util.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace vellum {

TEST(StringUtilCase, OnlyAsciiLettersHaveACase) {
	EXPECT_EQ(StringUtil::Lower("HeLLo_1 ÉÀ"), "hello_1 ÉÀ");
	EXPECT_EQ(StringUtil::Upper("hello_1 éà"), "HELLO_1 éà");
	EXPECT_TRUE(StringUtil::IsLower(""));
	EXPECT_TRUE(StringUtil::IsLower("123"));
	EXPECT_TRUE(StringUtil::IsLower("abc_1"));
	EXPECT_FALSE(StringUtil::IsLower("aBc"));
	EXPECT_TRUE(StringUtil::IsUpper("ABC_1"));
	EXPECT_EQ(StringUtil::Title("hello world"), "Hello World");
	EXPECT_EQ(StringUtil::Title("HELLO_WORLD"), "Hello_World");
	EXPECT_EQ(StringUtil::Title("x1y"), "X1Y");
}

TEST(StringUtilCase, CaseInsensitiveEqualityAndHash) {
	EXPECT_TRUE(StringUtil::CIEquals("Name", "nAME"));
	EXPECT_EQ(StringUtil::CIHash("Name"), StringUtil::CIHash("nAME"));
	EXPECT_FALSE(StringUtil::CIEquals("ß", "SS"));
	EXPECT_FALSE(StringUtil::CIEquals("É", "é"));
	EXPECT_FALSE(StringUtil::CIEquals("abc", "abcd"));
	EXPECT_TRUE(StringUtil::CIEquals("ab\0c", 4, "AB\0C", 4));
	EXPECT_EQ(StringUtil::CIHash(""), 0u);
	// Jenkins' one-at-a-time of "a": the reference value of that hash
	EXPECT_EQ(StringUtil::CIHash("a"), 0xca2e9442u);
	EXPECT_EQ(StringUtil::CIHash("A"), 0xca2e9442u);
	EXPECT_LE(StringUtil::CIHash("a much longer identifier than the others"), 0xFFFFFFFFu);

	case_insensitive_map_t<int> map;
	map["café"] = 1;
	map["CAFé"] = 2;
	map["CAFÉ"] = 3;
	EXPECT_EQ(map.size(), 2u);
	EXPECT_EQ(map["Café"], 2);
	case_insensitive_set_t set{"Main", "MAIN", "main"};
	EXPECT_EQ(set.size(), 1u);
}

TEST(StringUtilCase, HashSignExtendsHighBytes) {
	// one byte 0xE9 enters as 0xFFFFFFE9
	uint32_t h = 0xFFFFFFE9u;
	h += h << 10;
	h ^= h >> 6;
	h += h << 3;
	h ^= h >> 11;
	h += h << 15;
	EXPECT_EQ(StringUtil::CIHash("\xe9"), h);
}

TEST(StringUtilCase, OrderingComparesUpperCase) {
	EXPECT_TRUE(StringUtil::CILessThan("ab", "a_b"));
	EXPECT_FALSE(StringUtil::CILessThan("a_b", "ab"));
	EXPECT_FALSE(StringUtil::CILessThan("abc", "ABC"));
	EXPECT_FALSE(StringUtil::CILessThan("ABC", "abc"));
	EXPECT_TRUE(StringUtil::CILessThan("ab", "abc"));
	// A name that continues with a NUL byte is another name, so it must not sort as equal.
	EXPECT_TRUE(StringUtil::CILessThan("ab", std::string("ab\0", 3)));
	EXPECT_FALSE(StringUtil::CILessThan(std::string("ab\0", 3), "ab"));
	EXPECT_FALSE(StringUtil::CILessThan("abc", "ab"));
	EXPECT_TRUE(StringUtil::CILessThan("", "a"));
	EXPECT_FALSE(StringUtil::CILessThan("", ""));
	case_insensitive_tree_t<int> tree{{"b", 1}, {"A", 2}, {"a_b", 3}, {"AB", 4}};
	std::string order;
	for (auto &entry : tree) {
		order += entry.first + " ";
	}
	EXPECT_EQ(order, "A AB a_b b ");
	vector<std::string> names{"x", "Main", "y"};
	EXPECT_EQ(StringUtil::CIFind(names, "MAIN"), 1u);
	EXPECT_EQ(StringUtil::CIFind(names, "z"), DConstants::INVALID_INDEX);
}

TEST(StringUtilTrim, TrimsAsciiWhitespaceOnly) {
	struct Row {
		std::string input;
		std::string left;
		std::string right;
		std::string both;
	};
	const Row rows[] = {
	    {"abc \t\n", "abc \t\n", "abc", "abc"},
	    {"abc é", "abc é", "abc é", "abc é"},
	    {"é abc", "é abc", "é abc", "é abc"},
	    {" \v\f\r ", "", "", ""},
	    {std::string("a\0", 2), std::string("a\0", 2), std::string("a\0", 2), std::string("a\0", 2)},
	    {"  x  ", "x  ", "  x", "x"},
	};
	for (auto &row : rows) {
		SCOPED_TRACE(row.input);
		auto left = row.input;
		StringUtil::LTrim(left);
		EXPECT_EQ(left, row.left);
		auto right = row.input;
		StringUtil::RTrim(right);
		EXPECT_EQ(right, row.right);
		auto both = row.input;
		StringUtil::Trim(both);
		EXPECT_EQ(both, row.both);
	}
	std::string path = "data/日本/";
	StringUtil::RTrim(path, "/");
	EXPECT_EQ(path, "data/日本");
	std::string separators = "dir\\//";
	StringUtil::RTrim(separators, "/\\");
	EXPECT_EQ(separators, "dir");
}

TEST(StringUtilSearch, PrefixSuffixAndFind) {
	EXPECT_TRUE(StringUtil::StartsWith("abc", ""));
	EXPECT_TRUE(StringUtil::EndsWith("abc", ""));
	EXPECT_FALSE(StringUtil::StartsWith("", "a"));
	EXPECT_FALSE(StringUtil::EndsWith("c", "bc"));
	EXPECT_TRUE(StringUtil::StartsWith("abc", "ab"));
	EXPECT_TRUE(StringUtil::EndsWith("abc", "bc"));
	EXPECT_TRUE(StringUtil::Contains("abc", 'b'));
	EXPECT_FALSE(StringUtil::Contains("abc", 'd'));
	EXPECT_TRUE(StringUtil::Contains("abc", ""));
	EXPECT_TRUE(StringUtil::Contains("abc", "bc"));
	EXPECT_EQ(StringUtil::Find("abcbc", "bc"), 1u);
	EXPECT_EQ(StringUtil::Find("abc", "x"), DConstants::INVALID_INDEX);
}

TEST(StringUtilSplit, OnACharacterLikeLines) {
	struct Row {
		std::string input;
		std::vector<std::string> pieces;
	};
	const Row rows[] = {{"", {}},          {"a,b", {"a", "b"}},  {"a,,b", {"a", "", "b"}},
	                    {",a", {"", "a"}}, {"a,b,", {"a", "b"}}, {",", {""}},
	                    {"abc", {"abc"}}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.input);
		auto pieces = StringUtil::Split(row.input, ',');
		EXPECT_EQ(std::vector<std::string>(pieces.begin(), pieces.end()), row.pieces);
	}
}

TEST(StringUtilSplit, OnAStringDropsEmptyPieces) {
	struct Row {
		std::string input;
		std::vector<std::string> pieces;
	};
	const Row rows[] = {{"", {""}},         {"a, , b", {"a", "b"}}, {"a, b", {"a", "b"}},
	                    {", , ", {", , "}}, {"a", {"a"}},           {", a, ", {"a"}}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.input);
		auto pieces = StringUtil::Split(row.input, ", ");
		EXPECT_EQ(std::vector<std::string>(pieces.begin(), pieces.end()), row.pieces);
	}
	auto empty_delimiter = StringUtil::Split("abc", std::string());
	EXPECT_EQ(empty_delimiter.size(), 1u);
}

TEST(StringUtilSplit, WithQuotes) {
	struct Row {
		std::string input;
		std::vector<std::string> entries;
	};
	const Row rows[] = {{"a, |b c| ,d", {"a", "b c", "d"}}, {"||", {""}}, {"a,", {"a", ""}},
	                    {"a,,b", {"a", "", "b"}},           {"   ", {}},  {"|a,b|", {"a,b"}}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.input);
		auto entries = StringUtil::SplitWithQuote(row.input, ',', '|');
		EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.end()), row.entries);
	}
	for (std::string bad : {"a b", "ab|cd|", "a,|b", "|"}) {
		SCOPED_TRACE(bad);
		EXPECT_EQ(ErrorTextOf([&]() { StringUtil::SplitWithQuote(bad, ',', '|'); }),
		          "{\"exception_type\":\"Parser\",\"exception_message\":\"Invalid quoted list: " + bad + "\"}");
	}
	auto default_quote = StringUtil::SplitWithQuote("\"x, y\", z");
	EXPECT_EQ(std::vector<std::string>(default_quote.begin(), default_quote.end()),
	          (std::vector<std::string>{"x, y", "z"}));
}

TEST(StringUtilSplit, WithParentheses) {
	struct Row {
		std::string input;
		std::vector<std::string> pieces;
	};
	const Row rows[] = {{"a,b(c,d),e", {"a", "b(c,d)", "e"}},
	                    {"a,,b", {"a", "", "b"}},
	                    {"a,", {"a"}},
	                    {"f(a,b)", {"f(a,b)"}},
	                    {"", {}}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.input);
		auto pieces = StringUtil::SplitWithParentheses(row.input);
		EXPECT_EQ(std::vector<std::string>(pieces.begin(), pieces.end()), row.pieces);
	}
	for (std::string bad : {"(a", "a)", "f(a))"}) {
		SCOPED_TRACE(bad);
		EXPECT_EQ(ErrorTextOf([&]() { StringUtil::SplitWithParentheses(bad); }),
		          "{\"exception_type\":\"Invalid Input\",\"exception_message\":\"Incongruent parentheses in string: '" +
		              bad + "'\"}");
	}
}

TEST(StringUtilBuild, JoinReplaceRepeat) {
	EXPECT_EQ(StringUtil::Join(vector<std::string>(), ", "), "");
	EXPECT_EQ(StringUtil::Join(vector<std::string>{"a"}, ", "), "a");
	EXPECT_EQ(StringUtil::Join(vector<std::string>{"a", "b", "c"}, ", "), "a, b, c");
	EXPECT_EQ(StringUtil::Join(std::set<std::string>{"b", "a"}, "|"), "a|b");
	EXPECT_EQ(StringUtil::Replace("aa", "a", "aa"), "aaaa");
	EXPECT_EQ(StringUtil::Replace("a.b.c", ".", ""), "abc");
	EXPECT_EQ(StringUtil::Replace("xyz", "q", "r"), "xyz");
	EXPECT_NE(ErrorTextOf([]() {
		          StringUtil::Replace("abc", "", "x");
	          }).find("Invalid argument to StringUtil::Replace - empty FROM"),
	          std::string::npos);
	EXPECT_EQ(StringUtil::Repeat("ab", 3), "ababab");
	EXPECT_EQ(StringUtil::Repeat("ab", 0), "");
}

TEST(StringUtilNumbers, ToUnsignedIsTheStandardConversion) {
	EXPECT_EQ(StringUtil::ToUnsigned("  42abc"), 42u);
	EXPECT_EQ(StringUtil::ToUnsigned("+7"), 7u);
	EXPECT_EQ(StringUtil::ToUnsigned("-1"), UINT64_MAX);
	EXPECT_EQ(StringUtil::ToUnsigned("18446744073709551615"), UINT64_MAX);
	EXPECT_THROW(StringUtil::ToUnsigned("abc"), std::invalid_argument);
	EXPECT_THROW(StringUtil::ToUnsigned(""), std::invalid_argument);
	EXPECT_THROW(StringUtil::ToUnsigned("18446744073709551616"), std::out_of_range);
}

TEST(StringUtilNumbers, HumanReadableByteSizes) {
	const idx_t kib = 1024;
	struct Row {
		idx_t bytes;
		idx_t multiplier;
		std::string text;
	};
	const Row rows[] = {{0, 1024, "0 bytes"},
	                    {1, 1024, "1 byte"},
	                    {1023, 1024, "1023 bytes"},
	                    {1024, 1024, "1.0 KiB"},
	                    {1536, 1024, "1.5 KiB"},
	                    {2047, 1024, "1.9 KiB"},
	                    {kib * kib * kib + 5, 1024, "1.0 GiB"},
	                    {kib * kib * kib * kib * kib, 1024, "1.0 PiB"},
	                    {kib * kib * kib * kib * kib * 2048, 1024, "2048.0 PiB"},
	                    {1000, 1000, "1.0 kB"},
	                    {2500000, 1000, "2.5 MB"},
	                    {999, 1000, "999 bytes"},
	                    {3 * 1000ULL * 1000 * 1000 * 1000, 1000, "3.0 TB"}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.text);
		EXPECT_EQ(StringUtil::BytesToHumanReadableString(row.bytes, row.multiplier), row.text);
	}
}

TEST(StringUtilPaths, NameExtensionStemAndDirectory) {
	struct Row {
		std::string path;
		std::string name;
		std::string directory;
	};
	const Row rows[] = {{"dir/file.csv", "file.csv", "dir"},
	                    {"dir/sub/", "sub", "dir"},
	                    {"dir/sub/.", "sub", "dir/sub"},
	                    {"C:\\data\\x.csv", "x.csv", "C:\\data"},
	                    {"file", "file", ""},
	                    {"/", "", "/"},
	                    {"a/..", "a", "a"},
	                    {"dir/sub/file", "file", "dir/sub"},
	                    {"dir//file", "file", "dir"},
	                    {"/file", "file", "/"},
	                    {"", "", ""}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.path);
		EXPECT_EQ(StringUtil::GetFileName(row.path), row.name);
		EXPECT_EQ(StringUtil::GetFilePath(row.path), row.directory);
	}
	EXPECT_EQ(StringUtil::GetFileExtension("a.tar.gz"), "gz");
	EXPECT_EQ(StringUtil::GetFileExtension(".bashrc"), "");
	EXPECT_EQ(StringUtil::GetFileExtension("noext"), "");
	EXPECT_EQ(StringUtil::GetFileExtension("dir.d/noext"), "");
	EXPECT_EQ(StringUtil::GetFileStem("a.tar.gz"), "a.tar");
	EXPECT_EQ(StringUtil::GetFileStem(".bashrc"), ".bashrc");
	EXPECT_EQ(StringUtil::GetFileStem("."), "");
	EXPECT_EQ(StringUtil::GetFileStem("dir/data.csv"), "data");
}

TEST(StringUtilMisc, ByteOrderMarkAndRandomNames) {
	const char with_bom[] = "\xEF\xBB\xBFid";
	idx_t size = 5;
	idx_t position = 0;
	StringUtil::SkipBOM(with_bom, size, position);
	EXPECT_EQ(position, 3u);
	position = 1;
	StringUtil::SkipBOM(with_bom, size, position);
	EXPECT_EQ(position, 1u);
	position = 0;
	idx_t short_size = 2;
	StringUtil::SkipBOM(with_bom, short_size, position);
	EXPECT_EQ(position, 0u);
	position = 0;
	StringUtil::SkipBOM("abc", size, position);
	EXPECT_EQ(position, 0u);

	EXPECT_EQ(StringUtil::GenerateRandomName(0), "");
	auto name = StringUtil::GenerateRandomName(16);
	EXPECT_EQ(name.size(), 16u);
	EXPECT_TRUE(std::all_of(name.begin(), name.end(),
	                        [](char c) { return std::string("0123456789abcdef").find(c) != std::string::npos; }));
}

} // namespace vellum
