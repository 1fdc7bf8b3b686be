#include "sql_logic_result.hpp"

#include "vellum/common/types/value.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

SQLLogicRecord Query(const std::string &types, SQLLogicSortMode sort, std::vector<std::string> expected,
                     const std::string &label = "") {
	SQLLogicRecord record;
	record.type = SQLLogicRecordType::QUERY;
	record.column_types = types;
	record.sort_mode = sort;
	record.expected_lines = std::move(expected);
	record.label = label;
	return record;
}

bool Matches(const SQLLogicRecord &record, const SQLLogicRows &rows, std::string &message,
             uint64_t threshold = 0) {
	std::map<std::string, std::string> labels;
	return SQLLogicResult::Compare(record, rows, threshold, labels, message);
}

} // namespace

TEST(SQLLogicResult, FormatsValuesByColumnType) {
	EXPECT_EQ(SQLLogicResult::FormatValue(Value(), 'I'), "NULL");
	EXPECT_EQ(SQLLogicResult::FormatValue(Value(""), 'T'), "(empty)");
	EXPECT_EQ(SQLLogicResult::FormatValue(Value("a b"), 'T'), "a b");
	EXPECT_EQ(SQLLogicResult::FormatValue(Value::INTEGER(-42), 'I'), "-42");
	EXPECT_EQ(SQLLogicResult::FormatValue(Value::DOUBLE(-2.75), 'I'), "-2");
	EXPECT_EQ(SQLLogicResult::FormatValue(Value::BOOLEAN(true), 'I'), "1");
	EXPECT_EQ(SQLLogicResult::FormatValue(Value::INTEGER(3), 'R'), "3.000");
	EXPECT_EQ(SQLLogicResult::FormatValue(Value::DOUBLE(1.0 / 3), 'R'), "0.333");
	EXPECT_EQ(SQLLogicResult::FormatValue(Value::INTEGER(7), 'T'), "7");
	EXPECT_EQ(SQLLogicResult::FormatValue(Value::BOOLEAN(false), 'T'), "false");
}

TEST(SQLLogicResult, HashesValuesEachFollowedByALineEnd) {
	EXPECT_EQ(SQLLogicResult::HashValues({"1", "2"}), "6ddb4095eb719e2a9f0a3f95677d24e0");
	EXPECT_EQ(SQLLogicResult::HashValues({}), "d41d8cd98f00b204e9800998ecf8427e");
	EXPECT_EQ(SQLLogicResult::HashValues({"a"}), "60b725f10c9c85c70d97880dfe8191b3");
}

TEST(SQLLogicResult, ComparesRowsInBothLayoutsAndSortModes) {
	std::string message;
	SQLLogicRows rows = {{"2", "b"}, {"1", "(empty)"}};
	EXPECT_TRUE(Matches(Query("IT", SQLLogicSortMode::NO_SORT, {"2\tb", "1\t(empty)"}), rows, message)) << message;
	EXPECT_TRUE(Matches(Query("IT", SQLLogicSortMode::NO_SORT, {"2", "b", "1", "(empty)"}), rows, message))
	    << message;
	EXPECT_FALSE(Matches(Query("IT", SQLLogicSortMode::NO_SORT, {"1\t(empty)", "2\tb"}), rows, message));
	EXPECT_EQ(message, "row 1, column 1: expected \"1\", got \"2\"");
	EXPECT_TRUE(Matches(Query("IT", SQLLogicSortMode::ROW_SORT, {"1\t(empty)", "2\tb"}), rows, message))
	    << message;
	EXPECT_TRUE(Matches(Query("IT", SQLLogicSortMode::VALUE_SORT, {"b", "2", "(empty)", "1"}), rows, message))
	    << message;
	EXPECT_FALSE(Matches(Query("IT", SQLLogicSortMode::NO_SORT, {"2\tb"}), rows, message));
	EXPECT_EQ(message, "expected 1 rows, got 2");
	EXPECT_FALSE(Matches(Query("I", SQLLogicSortMode::NO_SORT, {"2", "1"}), rows, message));
	EXPECT_EQ(message, "the query returns 2 columns, the header names 1");
	EXPECT_FALSE(Matches(Query("IT", SQLLogicSortMode::NO_SORT, {"2\tb\tx", "1\t(empty)"}), rows, message));
	EXPECT_EQ(message, "expected row 1 has 3 values, the query returns 2 columns");
	EXPECT_TRUE(Matches(Query("I", SQLLogicSortMode::NO_SORT, {}), {}, message)) << message;
}

TEST(SQLLogicResult, HashedResultsAndLabels) {
	std::string message;
	SQLLogicRows rows = {{"1"}, {"2"}, {"3"}};
	auto hash = SQLLogicResult::HashValues({"1", "2", "3"});
	EXPECT_TRUE(Matches(Query("I", SQLLogicSortMode::NO_SORT, {"3 values hashing to " + hash}), rows, message, 2))
	    << message;
	EXPECT_FALSE(Matches(Query("I", SQLLogicSortMode::NO_SORT, {"4 values hashing to " + hash}), rows, message, 2));
	EXPECT_EQ(message, "expected 4 values hashing to " + hash + ", got 3 values hashing to " + hash);

	std::map<std::string, std::string> labels;
	auto first = Query("I", SQLLogicSortMode::ROW_SORT, {"1", "2", "3"}, "same");
	EXPECT_TRUE(SQLLogicResult::Compare(first, {{"3"}, {"1"}, {"2"}}, 0, labels, message)) << message;
	auto second = Query("I", SQLLogicSortMode::ROW_SORT, {"1", "2", "4"}, "same");
	EXPECT_FALSE(SQLLogicResult::Compare(second, {{"1"}, {"2"}, {"4"}}, 0, labels, message));
	EXPECT_EQ(message, "the result differs from the earlier result labelled \"same\"");
}

} // namespace vellum
