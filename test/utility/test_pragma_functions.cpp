// PRAGMA statements against pragma functions registered for the test: functions that act when
// the statement runs, and functions whose SQL text replaces the statement.

#include "../helpers/test_database.hpp"
#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_transaction.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/function/function_parameters.hpp"
#include "vellum/function/pragma_function.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/materialized_query_result.hpp"
#include "vellum/parser/parsed_data/create_pragma_function_info.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vellum {
namespace {

//! What the last call of the recording pragma received.
std::string recorded_call;

void RecordCall(ClientContext &context, const FunctionParameters &parameters) {
	recorded_call.clear();
	for (auto &value : parameters.values) {
		recorded_call += value.ToString() + ";";
	}
	// the named values in name order: the map has none
	std::map<std::string, std::string> named;
	for (auto &entry : parameters.named_parameters) {
		named[StringUtil::Lower(entry.first)] = entry.second.ToString() + "(" + entry.second.type().ToString() + ")";
	}
	for (auto &entry : named) {
		recorded_call += entry.first + "=" + entry.second + ";";
	}
}

std::string TwoQueries(ClientContext &context, const FunctionParameters &parameters) {
	return "SELECT 40 + " + parameters.values[0].ToString() + " AS answer; SELECT 'second' AS s";
}

class PragmaFunctionTest : public ::testing::Test {
protected:
	PragmaFunctionTest() : db(OpenTestInstance()), connection(*db) {
		auto &context = *connection.context;
		context.transaction.BeginTransaction();
		auto &catalog = Catalog::GetSystemCatalog(context);
		auto transaction = catalog.GetCatalogTransaction(context);
		auto &schema = catalog.GetSchema(context, "main");

		auto record = PragmaFunction::PragmaCall("record_call", RecordCall, {LogicalType::INTEGER},
		                                         LogicalType(LogicalTypeId::INVALID));
		record.named_parameters["flag"] = LogicalType::BOOLEAN;
		record.named_parameters["anything"] = LogicalType::ANY;
		CreatePragmaFunctionInfo record_info(record);
		schema.CreatePragmaFunction(transaction, record_info);

		auto plain = PragmaFunction::PragmaStatement("record_plain", RecordCall);
		CreatePragmaFunctionInfo plain_info(plain);
		schema.CreatePragmaFunction(transaction, plain_info);

		auto queries = PragmaFunction::PragmaCall("two_queries", TwoQueries, {LogicalType::INTEGER});
		CreatePragmaFunctionInfo queries_info(queries);
		schema.CreatePragmaFunction(transaction, queries_info);
		context.transaction.Commit();
	}

	std::string Error(const std::string &sql) {
		auto result = connection.Query(sql);
		return result->HasError() ? result->GetError() : "no error";
	}

	shared_ptr<DatabaseInstance> db;
	Connection connection;
};

TEST_F(PragmaFunctionTest, CallsTheFunctionWithEvaluatedArguments) {
	auto result = connection.Query("PRAGMA record_call(40 + 2, FLAG = 'true', anything = 'x')");
	ASSERT_FALSE(result->HasError()) << result->GetError();
	// named values are cast to their declared types; ANY keeps the value's own
	EXPECT_EQ(recorded_call, "42;anything=x(VARCHAR);flag=true(BOOLEAN);");
	EXPECT_EQ(result->names, vector<std::string>({"Success"}));

	ASSERT_FALSE(connection.Query("PRAGMA record_plain")->HasError());
	EXPECT_EQ(recorded_call, "");
}

TEST_F(PragmaFunctionTest, QueryPragmaIsReplacedByItsStatements) {
	auto result = connection.Query("PRAGMA two_queries(2)");
	ASSERT_FALSE(result->HasError()) << result->GetError();
	auto &first = static_cast<MaterializedQueryResult &>(*result);
	EXPECT_EQ(first.GetValue(0, 0), Value::INTEGER(42));
	ASSERT_TRUE(result->next);
	EXPECT_EQ(static_cast<MaterializedQueryResult &>(*result->next).GetValue(0, 0), Value("second"));
}

TEST_F(PragmaFunctionTest, BindingErrors) {
	EXPECT_EQ(Error("PRAGMA record_call(1, nope = 1)"),
	          "Binder Error: Invalid named parameter \"nope\" for function record_call\nCandidates:\n    anything "
	          "ANY\n    flag BOOLEAN");
	EXPECT_EQ(Error("PRAGMA two_queries(1, nope = 1)"),
	          "Binder Error: Invalid named parameter \"nope\" for function two_queries\nFunction does not accept "
	          "any named parameters.");
	// a bare name is a string argument, not a column
	for (auto sql : {"PRAGMA record_call('abc')", "PRAGMA record_call(abc)"}) {
		EXPECT_NE(Error(sql).find("No function matches the given name and argument types 'record_call(VARCHAR)'"),
		          std::string::npos)
		    << sql;
	}
	EXPECT_NE(Error("PRAGMA record_call").find("argument types 'record_call()'"), std::string::npos);
	EXPECT_NE(Error("PRAGMA no_such_pragma").find("Pragma Function with name no_such_pragma does not exist!"),
	          std::string::npos);
}

} // namespace
} // namespace vellum
