// SELECT statements run from SQL text through a connection. Parts of the road from text to
// result (binding, some sources) are still missing: a query whose statement raises
// NotImplementedException is skipped, so these tests start running as those parts land.

#include "operator_test_helpers.hpp"

#include "vellum/main/prepared_statement.hpp"

#include <gtest/gtest.h>

namespace vellum {

using namespace operator_test;

namespace {

//! Runs the query; skips the test when a part of the road is not built yet.
#define RUN_OR_SKIP(result, connection, sql)                                                                           \
	auto result = (connection).Query(sql);                                                                            \
	if (result->HasError() && result->GetErrorType() == ExceptionType::NOT_IMPLEMENTED) {                              \
		GTEST_SKIP() << "not runnable yet: " << result->GetError();                                                    \
	}                                                                                                                  \
	ASSERT_FALSE(result->HasError()) << result->GetError()

TEST(SqlQueries, ConstantsComeBackAsOneRow) {
	OperatorTestDatabase db(4);
	RUN_OR_SKIP(result, db.connection, "SELECT 42 AS answer, 'text' AS label");
	EXPECT_EQ(result->names, (vector<std::string> {"answer", "label"}));
	auto &materialized = static_cast<MaterializedQueryResult &>(*result);
	ASSERT_EQ(materialized.RowCount(), 1u);
	EXPECT_EQ(materialized.GetValue(0, 0).GetValue<int64_t>(), 42);
	EXPECT_EQ(materialized.GetValue(1, 0).ToString(), "text");
}

TEST(SqlQueries, FilterOrderLimitAndOffset) {
	OperatorTestDatabase db(8);
	RUN_OR_SKIP(result, db.connection,
	            "SELECT i FROM range(100000) t(i) WHERE i % 2 = 0 ORDER BY i DESC LIMIT 3 OFFSET 1");
	EXPECT_EQ(IntegerColumn(*result), (vector<int64_t> {99996, 99994, 99992}));
}

TEST(SqlQueries, ParallelScanKeepsItsOrderUnderLimit) {
	OperatorTestDatabase db(8);
	RUN_OR_SKIP(result, db.connection, "SELECT i * 2 FROM range(1000000) t(i) LIMIT 5 OFFSET 999997");
	EXPECT_EQ(IntegerColumn(*result), (vector<int64_t> {1999994, 1999996, 1999998}));
}

TEST(SqlQueries, LargeScanInSourceOrder) {
	OperatorTestDatabase db(8);
	RUN_OR_SKIP(result, db.connection, "SELECT i FROM range(300000) t(i)");
	EXPECT_EQ(IntegerColumn(*result), Sequence(300000));
}

TEST(SqlQueries, EmptyResultKeepsItsColumns) {
	OperatorTestDatabase db(4);
	RUN_OR_SKIP(result, db.connection, "SELECT i, i + 1 AS j FROM range(10) t(i) WHERE i > 100");
	EXPECT_EQ(result->names, (vector<std::string> {"i", "j"}));
	EXPECT_EQ(static_cast<MaterializedQueryResult &>(*result).RowCount(), 0u);
}

TEST(SqlQueries, LimitAboveTheLargestValueFails) {
	OperatorTestDatabase db(4);
	// a constant limit is folded at bind time and not checked: only a limit computed while the
	// query runs is, so the value comes as a parameter
	auto prepared = db.connection.Prepare("SELECT * FROM range(10) LIMIT $1");
	if (prepared->HasError() && prepared->error.Type() == ExceptionType::NOT_IMPLEMENTED) {
		GTEST_SKIP() << "not runnable yet: " << prepared->GetError();
	}
	ASSERT_FALSE(prepared->HasError()) << prepared->GetError();
	vector<Value> values {Value::BIGINT(4611686018427387905)};
	auto result = prepared->Execute(values, false);
	if (result->HasError() && result->GetErrorType() == ExceptionType::NOT_IMPLEMENTED) {
		GTEST_SKIP() << "not runnable yet: " << result->GetError();
	}
	ASSERT_TRUE(result->HasError());
	EXPECT_NE(result->GetError().find("Max value 4611686018427387905 for LIMIT/OFFSET is 4611686018427387904"),
	          std::string::npos)
	    << result->GetError();
}

} // namespace

} // namespace vellum
