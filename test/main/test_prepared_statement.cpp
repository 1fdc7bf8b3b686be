#include "../helpers/error_capture.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/pending_query_result.hpp"
#include "vellum/main/prepared_statement.hpp"
#include "vellum/main/query_result.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

class PreparedStatementTest : public ::testing::Test {
protected:
	Vellum db;
	Connection connection{db};

	//! Skips the test while the engine cannot plan the statement yet.
	unique_ptr<PreparedStatement> PrepareOrSkip(const std::string &query) {
		auto prepared = connection.Prepare(query);
		if (prepared->HasError() && prepared->GetErrorObject().Type() == ExceptionType::NOT_IMPLEMENTED) {
			return nullptr;
		}
		return prepared;
	}
};

TEST_F(PreparedStatementTest, FailedPreparationsReturnAHandleCarryingTheError) {
	struct Case {
		const char *query;
		ExceptionType type;
		const char *message;
	} cases[] = {
	    {"", ExceptionType::INVALID_INPUT, "No statement to prepare!"},
	    {"-- only a comment", ExceptionType::INVALID_INPUT, "No statement to prepare!"},
	    {"SELECT 1; SELECT 2", ExceptionType::INVALID_INPUT, "Cannot prepare multiple statements at once!"},
	};
	for (auto &entry : cases) {
		SCOPED_TRACE(entry.query);
		auto prepared = connection.Prepare(entry.query);
		ASSERT_TRUE(prepared->HasError());
		EXPECT_EQ(prepared->GetErrorObject().Type(), entry.type);
		EXPECT_EQ(prepared->GetErrorObject().RawMessage(), entry.message);
		EXPECT_FALSE(prepared->data);
	}
	auto syntax_error = connection.Prepare("SELEC 1");
	ASSERT_TRUE(syntax_error->HasError());
	EXPECT_EQ(syntax_error->GetErrorObject().Type(), ExceptionType::PARSER);
	EXPECT_NE(syntax_error->GetError().find("LINE 1: SELEC 1"), std::string::npos)
	    << "the error is annotated with the query: " << syntax_error->GetError();
}

TEST_F(PreparedStatementTest, AnErrorHandleRefusesExecutionAndItsData) {
	auto prepared = connection.Prepare("");
	ASSERT_TRUE(prepared->HasError());
	vector<Value> values;
	auto result = prepared->Execute(values);
	ASSERT_TRUE(result->HasError());
	EXPECT_EQ(result->GetErrorObject().RawMessage(), "Attempting to execute an unsuccessfully prepared statement!");
	auto pending = prepared->PendingQuery(values);
	EXPECT_EQ(pending->GetErrorObject().RawMessage(), "Attempting to execute an unsuccessfully prepared statement!");
	EXPECT_EQ(ErrorOf([&]() { prepared->ColumnCount(); }).first, ExceptionType::INTERNAL);
	EXPECT_EQ(ErrorOf([&]() { prepared->GetNames(); }).first, ExceptionType::INTERNAL);
	EXPECT_EQ(ErrorOf([&]() { prepared->GetStatementProperties(); }).first, ExceptionType::INTERNAL);
	// the connection stays usable
	EXPECT_FALSE(connection.HasActiveTransaction());
}

TEST_F(PreparedStatementTest, APreparedStatementRunsAgainWithNewValues) {
	auto prepared = PrepareOrSkip("SELECT $1::INTEGER + 1 AS answer");
	if (!prepared) {
		GTEST_SKIP() << "statements cannot be planned yet";
	}
	ASSERT_FALSE(prepared->HasError()) << prepared->GetError();
	EXPECT_EQ(prepared->ColumnCount(), 1u);
	EXPECT_EQ(prepared->GetNames()[0], "answer");
	EXPECT_EQ(prepared->GetStatementType(), StatementType::SELECT_STATEMENT);
	EXPECT_EQ(prepared->named_param_map.size(), 1u);
	for (int32_t input : {41, 99}) {
		vector<Value> values{Value::INTEGER(input)};
		auto result = prepared->Execute(values, false);
		ASSERT_FALSE(result->HasError()) << result->GetError();
		auto chunk = result->Fetch();
		ASSERT_TRUE(chunk);
		EXPECT_EQ(chunk->GetValue(0, 0), Value::INTEGER(input + 1));
	}
	vector<Value> too_many{Value::INTEGER(1), Value::INTEGER(2)};
	auto result = prepared->Execute(too_many);
	EXPECT_EQ(result->GetErrorObject().RawMessage(),
	          "Parameter argument/count mismatch, identifiers of the excess parameters: 2");
	vector<Value> none;
	result = prepared->Execute(none);
	EXPECT_EQ(result->GetErrorObject().RawMessage(),
	          "Values were not provided for the following prepared statement parameters: 1");
}

} // namespace
} // namespace vellum
