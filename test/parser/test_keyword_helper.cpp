#include "vellum/parser/keyword_helper.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vellum {

TEST(KeywordHelper, CategoriesIgnoreAsciiCase) {
	struct Row {
		std::string word;
		KeywordCategory category;
	};
	const Row rows[] = {{"select", KeywordCategory::KEYWORD_RESERVED},
	                    {"SELECT", KeywordCategory::KEYWORD_RESERVED},
	                    {"Select", KeywordCategory::KEYWORD_RESERVED},
	                    {"selects", KeywordCategory::KEYWORD_NONE},
	                    {std::string(1000, 'a'), KeywordCategory::KEYWORD_NONE},
	                    {"abort", KeywordCategory::KEYWORD_UNRESERVED},
	                    {"zone", KeywordCategory::KEYWORD_UNRESERVED},
	                    {"between", KeywordCategory::KEYWORD_COL_NAME},
	                    {"join", KeywordCategory::KEYWORD_TYPE_FUNC},
	                    {"from", KeywordCategory::KEYWORD_RESERVED},
	                    {"my_table", KeywordCategory::KEYWORD_NONE},
	                    {"", KeywordCategory::KEYWORD_NONE},
	                    {std::string("from\0", 5), KeywordCategory::KEYWORD_NONE}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.word);
		EXPECT_EQ(KeywordHelper::KeywordCategoryType(row.word), row.category);
		EXPECT_EQ(KeywordHelper::IsKeyword(row.word), row.category != KeywordCategory::KEYWORD_NONE);
	}
}

TEST(KeywordHelper, RequiresQuotes) {
	struct Row {
		std::string text;
		bool allow_caps;
		bool quoted;
	};
	const Row rows[] = {{"my_col", true, false}, {"_x1", true, false},  {"1a", true, true},     {"my col", true, true},
	                    {"a-b", true, true},     {"é", true, true},     {"MyCol", true, false}, {"MyCol", false, true},
	                    {"from", true, true},    {"group", true, true}, {"name", true, true},   {"abort", true, true},
	                    {"", true, false}};
	for (auto &row : rows) {
		SCOPED_TRACE(row.text);
		EXPECT_EQ(KeywordHelper::RequiresQuotes(row.text, row.allow_caps), row.quoted);
	}
}

TEST(KeywordHelper, Quoting) {
	EXPECT_EQ(KeywordHelper::WriteQuoted("it's", '\''), "'it''s'");
	EXPECT_EQ(KeywordHelper::WriteQuoted("''", '\''), "''''''");
	EXPECT_EQ(KeywordHelper::WriteOptionallyQuoted("a\"b", '"', true), "\"a\"\"b\"");
	EXPECT_EQ(KeywordHelper::WriteOptionallyQuoted("plain", '"', true), "plain");
	EXPECT_EQ(KeywordHelper::WriteOptionallyQuoted("Plain", '"', false), "\"Plain\"");
	EXPECT_EQ(KeywordHelper::EscapeQuotes("a\"b\"", '"'), "a\"\"b\"\"");
}

} // namespace vellum
