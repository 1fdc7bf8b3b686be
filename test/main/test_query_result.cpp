#include "vellum/common/allocator.hpp"
#include "vellum/common/box_renderer.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/main/chunk_scan_state.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/materialized_query_result.hpp"
#include "vellum/main/stream_query_result.hpp"

#include "../helpers/error_capture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellum {

namespace {

using Rows = std::vector<std::vector<Value>>;

unique_ptr<DataChunk> MakeChunk(const vector<LogicalType> &types, const Rows &rows, idx_t begin, idx_t end) {
	auto chunk = make_uniq<DataChunk>();
	chunk->Initialize(Allocator::DefaultAllocator(), types);
	for (idx_t row = begin; row < end; row++) {
		for (idx_t column = 0; column < types.size(); column++) {
			chunk->SetValue(column, row - begin, rows[row][column]);
		}
	}
	chunk->SetRowCount(end - begin);
	return chunk;
}

unique_ptr<MaterializedQueryResult> Materialized(vector<std::string> names, vector<LogicalType> types,
                                                 const Rows &rows) {
	auto collection = make_uniq<ColumnDataCollection>(Allocator::DefaultAllocator(), types);
	for (idx_t begin = 0; begin < rows.size(); begin += DEFAULT_VECTOR_CAPACITY) {
		auto end = std::min<idx_t>(begin + DEFAULT_VECTOR_CAPACITY, rows.size());
		auto chunk = MakeChunk(types, rows, begin, end);
		collection->Append(*chunk);
	}
	return make_uniq<MaterializedQueryResult>(StatementType::SELECT_STATEMENT, StatementProperties(), std::move(names),
	                                          std::move(collection), ClientProperties());
}

//! A result that hands out its rows in chunks of chosen sizes.
class ChunkedResult : public QueryResult {
public:
	ChunkedResult(vector<std::string> names, vector<LogicalType> types, const Rows &rows, std::vector<idx_t> sizes)
	    : QueryResult(QueryResultType::MATERIALIZED_RESULT, StatementType::SELECT_STATEMENT, StatementProperties(),
	                  types, std::move(names), ClientProperties()) {
		idx_t begin = 0;
		for (auto size : sizes) {
			chunks.push_back(MakeChunk(this->types, rows, begin, begin + size));
			begin += size;
		}
	}

	unique_ptr<DataChunk> FetchRaw() override {
		if (next_chunk >= chunks.size()) {
			return nullptr;
		}
		return std::move(chunks[next_chunk++]);
	}
	std::string ToString() override { return std::string(); }

private:
	std::vector<unique_ptr<DataChunk>> chunks;
	idx_t next_chunk = 0;
};

Rows Sequence(idx_t count) {
	Rows rows;
	for (idx_t i = 0; i < count; i++) {
		rows.push_back({Value::INTEGER(static_cast<int32_t>(i)),
		                i % 7 == 0 ? Value(LogicalType::VARCHAR) : Value("row " + std::to_string(i))});
	}
	return rows;
}

const vector<LogicalType> TWO_COLUMNS{LogicalType::INTEGER, LogicalType::VARCHAR};

} // namespace

TEST(MaterializedQueryResultTest, FetchHandsOutEveryRowOnce) {
	auto result = Materialized({"i", "s"}, TWO_COLUMNS, Sequence(3000));
	EXPECT_EQ(result->RowCount(), 3000u);
	EXPECT_EQ(result->ColumnCount(), 2u);
	idx_t seen = 0;
	while (auto chunk = result->Fetch()) {
		ASSERT_GT(chunk->RowCount(), 0u);
		EXPECT_EQ(chunk->GetValue(0, 0), Value::INTEGER(static_cast<int32_t>(seen)));
		seen += chunk->RowCount();
	}
	EXPECT_EQ(seen, 3000u);
	EXPECT_EQ(result->Fetch(), nullptr) << "the scan stays at its end";
	EXPECT_EQ(result->GetValue(1, 2999), Value("row 2999")) << "cells are read independently of fetching";
	EXPECT_TRUE(result->GetValue(1, 7).IsNull());
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { result->GetValue(0, 3000); }),
	          "Attempted to access index 3000 within vector of size 3000");
	EXPECT_EQ(result->ColumnName(1), "s");
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { result->ColumnName(2); }),
	          "Attempted to access index 2 within vector of size 2");
}

TEST(MaterializedQueryResultTest, TextForm) {
	auto result =
	    Materialized({"i", "s"}, TWO_COLUMNS,
	                 {{Value::INTEGER(1), Value("a")}, {Value(LogicalType::INTEGER), Value(std::string("x\0y", 3))}});
	EXPECT_EQ(result->ToString(), "i\ts\t\nINTEGER\tVARCHAR\t\n[ Rows: 2]\n1\ta\nNULL\tx\\0y\n\n");
	EXPECT_EQ(result->HeaderToString(), "i\ts\t\nINTEGER\tVARCHAR\t\n");

	auto empty = Materialized({"n"}, {LogicalType::BIGINT}, {});
	EXPECT_EQ(empty->Fetch(), nullptr);
	EXPECT_EQ(empty->ToString(), "n\t\nBIGINT\t\n[ Rows: 0]\n\n");

	MaterializedQueryResult failed(ErrorData(ExceptionType::CATALOG, "Table with name t does not exist!"));
	EXPECT_EQ(failed.ToString(), "Catalog Error: Table with name t does not exist!\n");
	EXPECT_EQ(failed.ColumnCount(), 0u);
	StreamQueryResult failed_stream(ErrorData(ExceptionType::BINDER, "no"));
	EXPECT_EQ(failed_stream.ToString(), "Binder Error: no\n");

	ClientContext context;
	BoxRendererConfig config;
	EXPECT_EQ(failed.ToBox(context, config), "Catalog Error: Table with name t does not exist!\n");
	result->TakeCollection();
	EXPECT_EQ(result->ToBox(context, config), "Internal error - result was successful but there was no collection");
}

TEST(MaterializedQueryResultTest, FailedAndEmptiedResults) {
	MaterializedQueryResult failed(ErrorData(ExceptionType::BINDER, "column x not found"));
	EXPECT_TRUE(failed.HasError());
	EXPECT_EQ(failed.GetErrorType(), ExceptionType::BINDER);
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { failed.Fetch(); }),
	          "Attempting to fetch from an unsuccessful query result\nError: Binder Error: column x not found");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { failed.Collection(); }),
	          "Attempting to get collection from an unsuccessful query result\n: Error Binder Error: column x not "
	          "found");
	EXPECT_EQ(ErrorMessage<Exception>([&]() { failed.ThrowError("while testing: "); }),
	          "while testing: column x not found");

	auto result = Materialized({"i"}, {LogicalType::INTEGER}, {{Value::INTEGER(5)}});
	auto taken = result->TakeCollection();
	EXPECT_EQ(taken->Count(), 1u);
	EXPECT_EQ(result->RowCount(), 0u);
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { result->TakeCollection(); }),
	          "Missing collection from materialized query result");

	result->SetError(ErrorData(ExceptionType::TRANSACTION, "Failed to commit: conflict"));
	EXPECT_TRUE(result->HasError());
	result->SetError(ErrorData());
	EXPECT_FALSE(result->HasError()) << "an empty error makes the result successful";
}

TEST(QueryResultEquality, RowsAreAlignedAcrossChunks) {
	auto rows = Sequence(3000);
	{
		auto left = Materialized({"i", "s"}, TWO_COLUMNS, rows);
		ChunkedResult right({"i", "s"}, TWO_COLUMNS, rows, {1, 999, 1500, 500});
		EXPECT_TRUE(left->Equals(right)) << "chunk boundaries need not match; NULLs face NULLs";
	}
	{
		auto left = Materialized({"i", "s"}, TWO_COLUMNS, rows);
		auto longer = rows;
		longer.push_back({Value::INTEGER(-1), Value("extra")});
		ChunkedResult right({"i", "s"}, TWO_COLUMNS, longer, {2048, 953});
		EXPECT_FALSE(left->Equals(right)) << "an extra row";
	}
	{
		auto left = Materialized({"i", "s"}, TWO_COLUMNS, rows);
		auto changed = rows;
		changed[2500][1] = Value("different");
		ChunkedResult right({"i", "s"}, TWO_COLUMNS, changed, {2000, 1000});
		EXPECT_FALSE(left->Equals(right));
	}
	{
		auto left = Materialized({"i", "s"}, TWO_COLUMNS, rows);
		auto changed = rows;
		changed[3][1] = Value(LogicalType::VARCHAR);
		ChunkedResult right({"i", "s"}, TWO_COLUMNS, changed, {2000, 1000});
		EXPECT_FALSE(left->Equals(right)) << "a NULL facing a value";
	}
	{
		auto left = Materialized({"i", "s"}, TWO_COLUMNS, rows);
		ChunkedResult right({"i", "S"}, TWO_COLUMNS, rows, {2000, 1000});
		EXPECT_FALSE(left->Equals(right)) << "names compare byte for byte";
	}
	{
		auto left = Materialized({"i", "s"}, TWO_COLUMNS, rows);
		ChunkedResult right({"i", "s"}, {LogicalType::BIGINT, LogicalType::VARCHAR}, rows, {2000, 1000});
		EXPECT_FALSE(left->Equals(right)) << "types differ";
	}
	{
		auto left = Materialized({"i"}, {LogicalType::INTEGER}, {});
		auto right = Materialized({"i"}, {LogicalType::INTEGER}, {});
		EXPECT_TRUE(left->Equals(*right));
	}
	MaterializedQueryResult failed_a(ErrorData(ExceptionType::BINDER, "same"));
	MaterializedQueryResult failed_b(ErrorData(ExceptionType::BINDER, "same"));
	MaterializedQueryResult failed_c(ErrorData(ExceptionType::CATALOG, "same"));
	EXPECT_TRUE(failed_a.Equals(failed_b));
	EXPECT_FALSE(failed_a.Equals(failed_c));
	auto succeeded = Materialized({"i"}, {LogicalType::INTEGER}, {});
	EXPECT_FALSE(failed_a.Equals(*succeeded));
}

TEST(QueryResultNames, DuplicatesAreRenamed) {
	struct Case {
		std::vector<std::string> input;
		std::vector<std::string> expected;
	};
	Case cases[] = {
	    {{"a", "A", "a"}, {"a", "A_1", "a_2"}},
	    {{"a", "a", "a_1"}, {"a", "a_1", "a_1_1"}},
	    {{"x", "y", "z"}, {"x", "y", "z"}},
	    {{}, {}},
	    {{"count", "COUNT", "Count_1", "count"}, {"count", "COUNT_1", "Count_1_1", "count_2"}},
	};
	for (auto &test_case : cases) {
		vector<std::string> names(test_case.input.begin(), test_case.input.end());
		QueryResult::DeduplicateColumns(names);
		EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), test_case.expected);
	}
}

TEST(StreamQueryResultTest, ClosedAndFailedStreams) {
	StreamQueryResult failed(ErrorData(ExceptionType::CONVERSION, "bad"));
	EXPECT_FALSE(failed.IsOpen());
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { failed.Fetch(); }),
	          "Attempting to execute an unsuccessful or closed pending query result\nError: Conversion Error: bad");
	EXPECT_EQ(ErrorMessage<InvalidInputException>([&]() { failed.ExecuteTask(); }),
	          "Attempting to execute an unsuccessful or closed pending query result\nError: Conversion Error: bad");
	auto materialized = failed.Materialize();
	EXPECT_TRUE(materialized->HasError());
	EXPECT_EQ(materialized->GetError(), "Conversion Error: bad");

	StatementProperties properties;
	EXPECT_THROW(StreamQueryResult(StatementType::SELECT_STATEMENT, properties, {}, {}, ClientProperties(), nullptr),
	             InternalException)
	    << "a stream result needs its buffered data";
}

TEST(StreamQueryResultTest, ChunkReadiness) {
	bool expected[] = {true, false, true, true, false, false, true, false};
	for (uint8_t value = 0; value < 8; value++) {
		SCOPED_TRACE(static_cast<int>(value));
		EXPECT_EQ(StreamQueryResult::IsChunkReady(static_cast<StreamExecutionResult>(value)), expected[value]);
	}
}

namespace {

class TestScanState : public ChunkScanState {
public:
	bool LoadNextChunk(ErrorData &error) override {
		current_chunk = make_uniq<DataChunk>();
		current_chunk->Initialize(Allocator::DefaultAllocator(), types);
		current_chunk->SetRowCount(10);
		offset = 0;
		return true;
	}
	bool HasError() const override { return false; }
	ErrorData &GetError() override { return error; }
	const vector<LogicalType> &Types() const override { return types; }
	const vector<std::string> &Names() const override { return names; }

	vector<LogicalType> types{LogicalType::INTEGER};
	vector<std::string> names{"i"};
	ErrorData error;
};

} // namespace

TEST(ChunkScanStateTest, PositionInTheCurrentChunk) {
	TestScanState state;
	EXPECT_TRUE(state.ChunkIsEmpty());
	EXPECT_FALSE(state.ScanStarted());
	EXPECT_EQ(state.RemainingInChunk(), 0u);
	EXPECT_FALSE(state.Finished());
	EXPECT_EQ(ErrorMessage<InternalException>([&]() { state.CurrentChunk(); }),
	          "Attempted to dereference unique_ptr that is NULL!");
	ErrorData error;
	state.LoadNextChunk(error);
	EXPECT_TRUE(state.ScanStarted());
	state.IncreaseOffset(4);
	EXPECT_EQ(state.CurrentOffset(), 4u);
	EXPECT_EQ(state.RemainingInChunk(), 6u);
	EXPECT_EQ(state.CurrentChunk().RowCount(), 10u);
}

} // namespace vellum
