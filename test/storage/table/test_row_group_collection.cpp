#include "vellum/common/exception.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/parser/column_definition.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/planner/table_filter_set.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/table/persistent_table_data.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/row_version_manager.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/transaction/transaction_constants.hpp"

#include "table_test_helpers.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using table_test::StorageFixture;

constexpr transaction_t TXN_A = TRANSACTION_ID_START + 1;
constexpr transaction_t TXN_B = TRANSACTION_ID_START + 2;

const vector<LogicalType> TYPES = {LogicalType(LogicalTypeId::INTEGER), LogicalType(LogicalTypeId::VARCHAR)};

//! Row r: (r, 'v<r>'), with the string NULL every tenth row.
Value CellValue(idx_t column, idx_t r) {
	if (column == 0) {
		return Value::INTEGER(int32_t(r));
	}
	if (r % 10 == 9) {
		return Value(LogicalType(LogicalTypeId::VARCHAR));
	}
	return Value("v" + std::to_string(r));
}

//! Appends rows [first, first + count) in chunks of at most 2048 and finalizes the append.
void AppendRows(RowGroupCollection &collection, TransactionData transaction, idx_t first, idx_t count) {
	TableAppendState state;
	collection.InitializeAppend(transaction, state);
	for (idx_t offset = 0; offset < count; offset += DEFAULT_VECTOR_CAPACITY) {
		auto chunk_count = count - offset < DEFAULT_VECTOR_CAPACITY ? count - offset : DEFAULT_VECTOR_CAPACITY;
		DataChunk chunk;
		table_test::FillChunk(chunk, TYPES, chunk_count,
		                      [&](idx_t c, idx_t r) { return CellValue(c, first + offset + r); });
		collection.Append(chunk, state);
	}
	collection.FinalizeAppend(transaction, state);
}

//! Scans the given columns as the transaction sees them; returns the rows as vectors of values.
vector<vector<Value>> ScanRows(RowGroupCollection &collection, TransactionData transaction,
                               vector<StorageIndex> column_ids, optional_ptr<TableFilterSet> filters = nullptr) {
	ClientContext context;
	TableScanState state;
	state.Initialize(column_ids, &context, filters);
	collection.InitializeScan(state.stored_state, column_ids, filters);
	vector<LogicalType> scan_types;
	for (auto &id : column_ids) {
		scan_types.push_back(id.IsRowIdColumn() ? LogicalType(LogicalTypeId::BIGINT) : TYPES[id.GetPrimaryIndex()]);
	}
	vector<vector<Value>> rows;
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), scan_types);
	while (true) {
		chunk.Reset();
		if (!state.stored_state.Scan(transaction, chunk)) {
			break;
		}
		for (idx_t r = 0; r < chunk.RowCount(); r++) {
			vector<Value> row;
			for (idx_t c = 0; c < chunk.ColumnCount(); c++) {
				row.push_back(chunk.columns[c].GetValue(r));
			}
			rows.push_back(std::move(row));
		}
	}
	return rows;
}

TEST(RowGroupCollection, AppendsSplitAtRowGroupBoundaries) {
	StorageFixture fixture;
	RowGroupCollection collection(fixture.info, *fixture.block_manager, TYPES, 0, 0, 4096);
	collection.InitializeEmpty();
	TransactionData writer(0, 0);
	AppendRows(collection, writer, 0, 4095);
	AppendRows(collection, writer, 4095, 1);
	AppendRows(collection, writer, 4096, 2049);
	EXPECT_EQ(collection.GetTotalRows(), 6145u);
	EXPECT_EQ(collection.RowGroupCount(), 2u);
	EXPECT_EQ(collection.GetRowGroup(1)->start, 4096u);
	EXPECT_EQ(collection.GetRowGroup(-1)->count, 2049u);

	auto rows = ScanRows(collection, TransactionData(TXN_B, 1), {StorageIndex(0), StorageIndex(1)});
	ASSERT_EQ(rows.size(), 6145u);
	for (idx_t r = 0; r < rows.size(); r++) {
		ASSERT_TRUE(Value::NotDistinctFrom(rows[r][0], CellValue(0, r))) << r;
		ASSERT_TRUE(Value::NotDistinctFrom(rows[r][1], CellValue(1, r))) << r;
	}
	// The table statistics saw every value.
	auto stats = collection.CopyStats(0);
	EXPECT_EQ(NumericStats::Max(*stats), Value::INTEGER(6144));
	EXPECT_TRUE(collection.CopyStats(1)->CanHaveNull());
}

TEST(RowGroupCollection, DefaultRowGroupSizeBoundary) {
	StorageFixture fixture;
	RowGroupCollection collection(fixture.info, *fixture.io_manager, TYPES, 0);
	collection.InitializeEmpty();
	EXPECT_EQ(collection.GetRowGroupSize(), DEFAULT_ROW_GROUP_SIZE);
	AppendRows(collection, TransactionData(0, 0), 0, DEFAULT_ROW_GROUP_SIZE + 1);
	EXPECT_EQ(collection.RowGroupCount(), 2u);
	EXPECT_EQ(collection.GetRowGroup(-1)->count, 1u);
	auto rows = ScanRows(collection, TransactionData(TXN_B, 1), {StorageIndex(0)});
	ASSERT_EQ(rows.size(), DEFAULT_ROW_GROUP_SIZE + 1);
	EXPECT_EQ(rows.back()[0], Value::INTEGER(int32_t(DEFAULT_ROW_GROUP_SIZE)));
}

TEST(RowGroupCollection, VisibilityAcrossTransactions) {
	StorageFixture fixture;
	RowGroupCollection collection(fixture.info, *fixture.block_manager, TYPES, 0, 0, 4096);
	collection.InitializeEmpty();
	// A appends 3000 rows that B cannot see until they commit.
	AppendRows(collection, TransactionData(TXN_A, 10), 0, 3000);
	EXPECT_EQ(ScanRows(collection, TransactionData(TXN_A, 10), {StorageIndex(0)}).size(), 3000u);
	EXPECT_TRUE(ScanRows(collection, TransactionData(TXN_B, 10), {StorageIndex(0)}).empty());
	collection.CommitAppend(11, 0, 3000);
	EXPECT_TRUE(ScanRows(collection, TransactionData(TXN_B, 11), {StorageIndex(0)}).empty());
	EXPECT_EQ(ScanRows(collection, TransactionData(TXN_B, 12), {StorageIndex(0)}).size(), 3000u);

	// B appends behind them (across the row group boundary); only B sees its rows.
	AppendRows(collection, TransactionData(TXN_B, 12), 3000, 2000);
	EXPECT_EQ(ScanRows(collection, TransactionData(TXN_B, 12), {StorageIndex(0)}).size(), 5000u);
	EXPECT_EQ(ScanRows(collection, TransactionData(TXN_A + 10, 13), {StorageIndex(0)}).size(), 3000u);

	// B rolls back: the collection is cut back to A's rows.
	collection.RevertAppendInternal(3000);
	EXPECT_EQ(collection.GetTotalRows(), 3000u);
	EXPECT_EQ(collection.RowGroupCount(), 1u);
	EXPECT_EQ(collection.GetRowGroup(0)->count, 3000u);

	// Clean-up drops the version information of fully committed vectors.
	collection.CleanupAppend(TRANSACTION_ID_START, 0, 3000);
	auto version_info = collection.GetRowGroup(0)->GetVersionInfo();
	ASSERT_NE(version_info, nullptr);
	EXPECT_EQ(version_info->GetChunkInfo(0), nullptr);
}

TEST(RowGroupCollection, DeletesHideRowsPerTransaction) {
	StorageFixture fixture;
	vector<ColumnDefinition> columns;
	columns.emplace_back("i", TYPES[0]);
	columns.emplace_back("s", TYPES[1]);
	DataTable table(*fixture.attached, fixture.io_manager, "main", "t", std::move(columns));
	RowGroupCollection collection(fixture.info, *fixture.block_manager, TYPES, 0, 0, 4096);
	collection.InitializeEmpty();
	AppendRows(collection, TransactionData(0, 0), 0, 5000);
	vector<row_t> ids = {1, 2, 4095, 4096, 4999, 2};
	EXPECT_EQ(collection.Delete(TransactionData(TXN_A, 5), table, ids.data(), ids.size()), 5u);
	auto for_a = ScanRows(collection, TransactionData(TXN_A, 5), {StorageIndex(0)});
	EXPECT_EQ(for_a.size(), 4995u);
	EXPECT_EQ(for_a[1][0], Value::INTEGER(3));
	EXPECT_EQ(ScanRows(collection, TransactionData(TXN_B, 5), {StorageIndex(0)}).size(), 5000u);
	EXPECT_FALSE(collection.CanFetch(TransactionData(TXN_A, 5), 4096));
	EXPECT_TRUE(collection.CanFetch(TransactionData(TXN_B, 5), 4096));
	EXPECT_FALSE(collection.CanFetch(TransactionData(TXN_B, 5), 5000));

	vector<row_t> conflicting = {7, 4096};
	try {
		collection.Delete(TransactionData(TXN_B, 5), table, conflicting.data(), conflicting.size());
		FAIL() << "a conflicting delete succeeded";
	} catch (TransactionException &ex) {
		EXPECT_NE(std::string(ex.what()).find("Conflict on tuple deletion!"), std::string::npos);
	}
}

TEST(RowGroupCollection, ScansColumnSubsetsRowIdsAndFilters) {
	StorageFixture fixture;
	RowGroupCollection collection(fixture.info, *fixture.block_manager, TYPES, 0, 0, 4096);
	collection.InitializeEmpty();
	AppendRows(collection, TransactionData(0, 0), 0, 10000);
	TransactionData reader(TXN_B, 1);

	// Columns in another order, with the row-id column.
	auto rows = ScanRows(collection, reader, {StorageIndex(1), StorageIndex()});
	ASSERT_EQ(rows.size(), 10000u);
	EXPECT_EQ(rows[4097][0], Value("v4097"));
	EXPECT_EQ(rows[4097][1], Value::BIGINT(4097));

	// A filter on the integer column: the first row group is skipped by its zone map.
	TableFilterSet filters;
	filters.filters[0] = make_uniq<ConstantFilter>(ExpressionType::COMPARE_GREATERTHANOREQUALTO, Value::INTEGER(9995));
	auto filtered = ScanRows(collection, reader, {StorageIndex(0), StorageIndex(1)}, &filters);
	ASSERT_EQ(filtered.size(), 5u);
	EXPECT_EQ(filtered[0][0], Value::INTEGER(9995));
	EXPECT_EQ(filtered[0][1], Value("v9995"));
	EXPECT_TRUE(filtered[4][1].IsNull());

	// A filter that excludes everything.
	TableFilterSet none;
	none.filters[0] = make_uniq<ConstantFilter>(ExpressionType::COMPARE_LESSTHAN, Value::INTEGER(0));
	EXPECT_TRUE(ScanRows(collection, reader, {StorageIndex(0)}, &none).empty());

	// A filter on a string column, evaluated row by row.
	TableFilterSet strings;
	strings.filters[1] = make_uniq<ConstantFilter>(ExpressionType::COMPARE_EQUAL, Value("v42"));
	auto matching = ScanRows(collection, reader, {StorageIndex(0), StorageIndex(1)}, &strings);
	ASSERT_EQ(matching.size(), 1u);
	EXPECT_EQ(matching[0][0], Value::INTEGER(42));
}

TEST(RowGroupCollection, ParallelScanHandsOutEveryRowGroupOnce) {
	StorageFixture fixture;
	RowGroupCollection collection(fixture.info, *fixture.block_manager, TYPES, 0, 0, 4096);
	collection.InitializeEmpty();
	AppendRows(collection, TransactionData(0, 0), 0, 10000);
	ClientContext context;
	ParallelCollectionScanState parallel;
	collection.InitializeParallelScan(parallel);
	TableScanState scan;
	scan.Initialize({StorageIndex(0)});
	idx_t total = 0;
	idx_t batches = 0;
	while (collection.NextParallelScan(context, parallel, scan.stored_state)) {
		batches++;
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), {TYPES[0]});
		while (true) {
			chunk.Reset();
			scan.stored_state.row_group->Scan(TransactionData(TXN_B, 1), scan.stored_state, chunk);
			if (chunk.RowCount() == 0) {
				break;
			}
			total += chunk.RowCount();
		}
	}
	EXPECT_EQ(batches, 3u);
	EXPECT_EQ(total, 10000u);
	EXPECT_EQ(parallel.progress_rows, 10000u);
}

} // namespace
} // namespace vellum
