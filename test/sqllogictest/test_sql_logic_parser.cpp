#include "sql_logic_parser.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

std::string ParseFailure(const std::string &text) {
	try {
		SQLLogicParser::Parse(text, "t.test");
	} catch (SQLLogicParseError &ex) {
		return ex.what();
	}
	return "";
}

} // namespace

TEST(SQLLogicParser, ReadsStatementsQueriesAndControlRecords) {
	auto records = SQLLogicParser::Parse("# a comment\n"
	                                     "statement ok\n"
	                                     "CREATE TABLE t(i INTEGER);\n"
	                                     "\n"
	                                     "statement error con2\n"
	                                     "SELECT x\n"
	                                     "FROM t\n"
	                                     "----\n"
	                                     "column \"x\" not found\n"
	                                     "\n"
	                                     "query IT rowsort lbl\n"
	                                     "SELECT 1, 'a'\n"
	                                     "----\n"
	                                     "1\ta\n"
	                                     "\n"
	                                     "hash-threshold 8\n"
	                                     "require json\n"
	                                     "mode skip\n"
	                                     "mode unskip\n"
	                                     "restart\n"
	                                     "halt\n",
	                                     "t.test");
	ASSERT_EQ(records.size(), 9u);
	EXPECT_EQ(records[0].type, SQLLogicRecordType::STATEMENT);
	EXPECT_FALSE(records[0].expect_error);
	EXPECT_EQ(records[0].sql, "CREATE TABLE t(i INTEGER);");
	EXPECT_EQ(records[0].line, 2u);

	EXPECT_TRUE(records[1].expect_error);
	EXPECT_EQ(records[1].connection, "con2");
	EXPECT_EQ(records[1].sql, "SELECT x\nFROM t");
	EXPECT_EQ(records[1].expected_error, "column \"x\" not found");

	EXPECT_EQ(records[2].type, SQLLogicRecordType::QUERY);
	EXPECT_EQ(records[2].column_types, "IT");
	EXPECT_EQ(records[2].sort_mode, SQLLogicSortMode::ROW_SORT);
	EXPECT_EQ(records[2].label, "lbl");
	EXPECT_EQ(records[2].expected_lines, std::vector<std::string>({"1\ta"}));

	EXPECT_EQ(records[3].threshold, 8u);
	EXPECT_EQ(records[4].extension, "json");
	EXPECT_EQ(records[5].type, SQLLogicRecordType::MODE_SKIP);
	EXPECT_EQ(records[6].type, SQLLogicRecordType::MODE_UNSKIP);
	EXPECT_EQ(records[7].type, SQLLogicRecordType::RESTART);
	EXPECT_EQ(records[8].type, SQLLogicRecordType::HALT);
}

TEST(SQLLogicParser, ConditionsApplyToTheNextRecordOnly) {
	auto records = SQLLogicParser::Parse("skipif vellum\n"
	                                     "statement ok\nSELECT 1\n\n"
	                                     "onlyif otherdb\n"
	                                     "statement ok\nSELECT 2\n\n"
	                                     "onlyif vellum\n"
	                                     "skipif otherdb\n"
	                                     "statement ok\nSELECT 3\n\n"
	                                     "statement ok\nSELECT 4\n",
	                                     "t.test");
	ASSERT_EQ(records.size(), 4u);
	EXPECT_FALSE(records[0].applies);
	EXPECT_FALSE(records[1].applies);
	EXPECT_TRUE(records[2].applies);
	EXPECT_TRUE(records[3].applies);
}

TEST(SQLLogicParser, LoopsRepeatTheirBodyWithTheVariableSubstituted) {
	auto records = SQLLogicParser::Parse("loop i 0 2\n"
	                                     "loop j 5 7\n"
	                                     "query I\nSELECT ${i} + ${j}\n----\n${i}${j}\n\n"
	                                     "endloop\n"
	                                     "endloop\n"
	                                     "loop k 3 3\n"
	                                     "statement ok\nSELECT ${k}\n\n"
	                                     "endloop\n"
	                                     "statement ok\nSELECT 'after'\n",
	                                     "t.test");
	ASSERT_EQ(records.size(), 5u);
	EXPECT_EQ(records[0].sql, "SELECT 0 + 5");
	EXPECT_EQ(records[1].expected_lines[0], "06");
	EXPECT_EQ(records[3].sql, "SELECT 1 + 6");
	EXPECT_EQ(records[4].sql, "SELECT 'after'");
}

TEST(SQLLogicParser, MalformedFilesNameTheLine) {
	struct Case {
		const char *text;
		const char *message;
	};
	Case cases[] = {
	    {"statement maybe\nSELECT 1\n", "t.test:1: expected: statement ok|error [connection]"},
	    {"\nquery X\nSELECT 1\n----\n1\n", "t.test:2: column types are letters I (integer), R (real) and T (text)"},
	    {"query I\nSELECT 1\n\n", "t.test:1: query without ---- and expected results"},
	    {"statement ok\nSELECT 1\n----\nboom\n", "t.test:3: only statement error takes an expected text"},
	    {"loop i 0 2\nstatement ok\nSELECT 1\n", "loop without endloop"},
	    {"endloop\n", "t.test:1: endloop without loop"},
	    {"frobnicate\n", "t.test:1: unknown record \"frobnicate\""},
	    {"skipif vellum\n\nstatement ok\nSELECT 1\n", "t.test:2: a skipif/onlyif condition must be followed"},
	    {"hash-threshold many\n", "t.test:1: expected: hash-threshold <count>"},
	};
	for (auto &c : cases) {
		auto message = ParseFailure(c.text);
		EXPECT_NE(message.find(c.message), std::string::npos) << c.text << " gave: " << message;
	}
}

} // namespace vellum
