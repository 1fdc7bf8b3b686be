// seq_scan over a stored table t(a INTEGER, b VARCHAR): committed rows, the rows the scanning
// transaction appended, filter-only columns, the row id, and what the record reports.

#include "vellum/function/table/table_scan.hpp"
#include "vellum/function/table/table_scan_state.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/materialized_query_result.hpp"
#include "vellum/planner/table_filter_set.hpp"

#include "../storage/data_table_test_helpers.hpp"

#include <gtest/gtest.h>

namespace vellum {

namespace {

class SeqScanTest : public DataTableTest {
protected:
	SeqScanTest() : connection(*database.db) {}

	//! Commits n rows (i, "row i") for i in [0, n).
	void CommitRows(idx_t n) {
		auto &client = NewClient();
		client.Begin();
		InsertRange(client, 0, n);
		client.Commit();
	}

	//! Appends rows (i, "local i") to the connection's open transaction.
	void AppendInConnection(int32_t start, idx_t n) {
		auto &context = *connection.context;
		MetaTransaction::Get(context).ModifyDatabase(catalog.GetAttached());
		auto constraints = Binder::CreateBinder(context)->BindConstraints(*entry);
		LocalAppendState state;
		Storage().InitializeLocalAppend(state, *entry, context, constraints);
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), Storage().GetTypes());
		for (idx_t offset = 0; offset < n; offset += DEFAULT_VECTOR_CAPACITY) {
			chunk.Reset();
			auto count = std::min<idx_t>(DEFAULT_VECTOR_CAPACITY, n - offset);
			for (idx_t i = 0; i < count; i++) {
				auto value = start + int32_t(offset + i);
				chunk.SetValue(0, i, Value::INTEGER(value));
				chunk.SetValue(1, i, Value("local " + std::to_string(value)));
			}
			chunk.SetRowCount(count);
			Storage().LocalAppend(state, context, chunk, false);
		}
		Storage().FinalizeLocalAppend(state);
	}

	MaterializedQueryResult &Query(const std::string &sql) {
		last_result = connection.Query(sql);
		EXPECT_FALSE(last_result->HasError()) << sql << ": " << last_result->GetError();
		return static_cast<MaterializedQueryResult &>(*last_result);
	}
	int64_t Single(const std::string &sql) {
		auto &result = Query(sql);
		EXPECT_EQ(result.RowCount(), 1u) << sql;
		return result.GetValue(0, 0).GetValue<int64_t>();
	}

	Connection connection;
	unique_ptr<QueryResult> last_result;
};

TEST_F(SeqScanTest, ScansCommittedRowsInOrder) {
	CommitRows(5000);
	auto &rows = Query("SELECT a, b FROM t");
	ASSERT_EQ(rows.RowCount(), 5000u);
	for (idx_t i = 0; i < 5000; i += 499) {
		EXPECT_EQ(rows.GetValue(0, i).GetValue<int32_t>(), int32_t(i));
		EXPECT_EQ(rows.GetValue(1, i).ToString(), "row " + std::to_string(i));
	}
	EXPECT_EQ(Single("SELECT sum(a) FROM t"), 12497500);
	EXPECT_EQ(Single("SELECT count(*) FROM t"), 5000);
}

TEST_F(SeqScanTest, AnEmptyTableScansNothing) {
	EXPECT_EQ(Query("SELECT * FROM t").RowCount(), 0u);
	EXPECT_EQ(Single("SELECT count(*) FROM t"), 0);
}

TEST_F(SeqScanTest, TheTransactionSeesItsOwnRowsAfterTheCommittedOnes) {
	CommitRows(3000);
	Query("BEGIN TRANSACTION");
	AppendInConnection(100000, 2500);
	EXPECT_EQ(Single("SELECT count(*) FROM t"), 5500);
	auto &rows = Query("SELECT a FROM t");
	ASSERT_EQ(rows.RowCount(), 5500u);
	EXPECT_EQ(rows.GetValue(0, 2999).GetValue<int32_t>(), 2999);
	EXPECT_EQ(rows.GetValue(0, 3000).GetValue<int32_t>(), 100000);
	EXPECT_EQ(rows.GetValue(0, 5499).GetValue<int32_t>(), 102499);

	// the estimate counts the committed rows, the maximum also the transaction's own
	auto function = TableScanFunction::GetFunction();
	TableScanBindData bind_data(*entry);
	auto statistics = function.cardinality(*connection.context, &bind_data);
	EXPECT_EQ(statistics->estimated_cardinality, 3000u);
	EXPECT_EQ(statistics->max_cardinality, 5500u);
	Query("ROLLBACK");

	// another transaction never sees rows that were rolled back
	EXPECT_EQ(Single("SELECT count(*) FROM t"), 3000);
}

TEST_F(SeqScanTest, FilterColumnsNeedNotBeOutput) {
	CommitRows(5000);
	auto &rows = Query("SELECT b FROM t WHERE a >= 4990");
	ASSERT_EQ(rows.RowCount(), 10u);
	EXPECT_EQ(rows.ColumnCount(), 1u);
	EXPECT_EQ(rows.GetValue(0, 0).ToString(), "row 4990");
	EXPECT_EQ(Single("SELECT count(*) FROM t WHERE a < 100 AND b <> 'row 7'"), 99);
}

TEST_F(SeqScanTest, TheRowIdIsAVirtualBigintColumn) {
	CommitRows(10);
	auto &rows = Query("SELECT rowid, a FROM t WHERE a >= 7");
	ASSERT_EQ(rows.RowCount(), 3u);
	EXPECT_EQ(rows.types[0], LogicalType::BIGINT);
	EXPECT_EQ(rows.GetValue(0, 0).GetValue<int64_t>(), 7);
	EXPECT_EQ(rows.GetValue(0, 2).GetValue<int64_t>(), 9);
}

TEST_F(SeqScanTest, TheRecordDescribesTheScan) {
	auto function = TableScanFunction::GetFunction();
	EXPECT_EQ(function.name, "seq_scan");
	EXPECT_TRUE(function.projection_pushdown && function.filter_pushdown && function.filter_prune);
	EXPECT_TRUE(function.sampling_pushdown && function.late_materialization);
	TableScanBindData bind_data(*entry);
	TableFunctionToStringInput input(function, &bind_data);
	auto text = TableScanFunction::ToString(input);
	EXPECT_EQ(text["Table"], "t");
	EXPECT_EQ(text["Type"], "Sequential Scan");
	bind_data.is_index_scan = true;
	EXPECT_EQ(TableScanFunction::ToString(input)["Type"], "Index Scan");
	auto row_ids = function.get_row_id_columns(*connection.context, &bind_data);
	EXPECT_EQ(row_ids, vector<column_t> {COLUMN_IDENTIFIER_ROW_ID});
	EXPECT_EQ(function.get_virtual_columns(*connection.context, &bind_data).count(COLUMN_IDENTIFIER_ROW_ID), 1u);
}

TEST_F(SeqScanTest, ProgressOfAnEmptyTableIsComplete) {
	auto &context = *connection.context;
	context.RunFunctionInTransaction([&]() {
		auto function = TableScanFunction::GetFunction();
		TableScanBindData bind_data(*entry);
		vector<ColumnIndex> columns {ColumnIndex(0)};
		TableFunctionInitInput input(&bind_data, columns, vector<idx_t>(), nullptr);
		auto global = function.init_global(context, input);
		EXPECT_EQ(global->MaxThreads(), 1u);
		EXPECT_EQ(function.table_scan_progress(context, &bind_data, global.get()), 100.0);
	});
}

} // namespace

} // namespace vellum
