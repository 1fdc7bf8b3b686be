#include "data_table_test_helpers.hpp"

#include "../helpers/error_capture.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/transaction/transaction_constants.hpp"

#include <algorithm>
#include <atomic>
#include <thread>

namespace vellum {

namespace {

vector<int32_t> Sorted(vector<int32_t> values) {
	std::sort(values.begin(), values.end());
	return values;
}

} // namespace

TEST_F(DataTableTest, LocalRowsAreSeenOnlyByTheirTransactionUntilCommit) {
	auto &writer = NewClient();
	auto &early_reader = NewClient();
	writer.Begin();
	early_reader.Begin();
	EXPECT_TRUE(ScanA(early_reader).empty());

	Insert(writer, {{1, "one"}, {2, "two"}, {3, "three"}});
	auto own = Scan(writer);
	ASSERT_EQ(own.size(), 3u);
	// local rows are numbered from MAX_ROW_ID
	EXPECT_EQ(own[0].row_id, MAX_ROW_ID);
	EXPECT_EQ(own[2].row_id, MAX_ROW_ID + 2);
	EXPECT_EQ(own[1].b, "two");
	EXPECT_TRUE(ScanA(early_reader).empty());
	EXPECT_EQ(Storage().GetTotalRows(), 0u);

	writer.Commit();
	EXPECT_EQ(Storage().GetTotalRows(), 3u);
	// a transaction that started before the commit keeps its snapshot
	EXPECT_TRUE(ScanA(early_reader).empty());
	auto &late_reader = NewClient();
	late_reader.Begin();
	auto rows = Scan(late_reader);
	ASSERT_EQ(rows.size(), 3u);
	EXPECT_EQ(rows[0].row_id, 0);
	EXPECT_EQ(rows[2].row_id, 2);
	EXPECT_EQ(rows[2].a, 3);
	EXPECT_EQ(rows[2].b, "three");
}

TEST_F(DataTableTest, RollbackLeavesNoRowsAndNoStatistics) {
	auto &writer = NewClient();
	writer.Begin();
	auto stats_before = Storage().GetStatistics(writer.context, 0)->ToString();
	InsertRange(writer, 1000, 10);
	EXPECT_EQ(ScanA(writer).size(), 10u);
	writer.Rollback();
	EXPECT_EQ(Storage().GetTotalRows(), 0u);

	auto &reader = NewClient();
	reader.Begin();
	EXPECT_TRUE(ScanA(reader).empty());
	// the table never saw the rolled-back values
	EXPECT_EQ(Storage().GetStatistics(reader.context, 0)->ToString(), stats_before);
}

TEST_F(DataTableTest, CommittedRowsSpanningRowGroupsScanInOrder) {
	auto &writer = NewClient();
	writer.Begin();
	// more than one vector, and local rows after committed ones in one transaction
	InsertRange(writer, 0, 5000);
	writer.Commit();
	writer.Begin();
	InsertRange(writer, 5000, 100);
	auto rows = Scan(writer);
	ASSERT_EQ(rows.size(), 5100u);
	for (idx_t i = 0; i < 5000; i++) {
		ASSERT_EQ(rows[i].row_id, row_t(i));
		ASSERT_EQ(rows[i].a, int32_t(i));
	}
	EXPECT_EQ(rows[5000].row_id, MAX_ROW_ID);
	EXPECT_EQ(rows[5099].a, 5099);
	writer.Commit();
	EXPECT_EQ(Storage().GetTotalRows(), 5100u);
}

TEST_F(DataTableTest, DeleteOfCommittedRowsFollowsVisibility) {
	auto &setup = NewClient();
	setup.Begin();
	InsertRange(setup, 0, 5);
	setup.Commit();

	auto &deleter = NewClient();
	auto &reader = NewClient();
	deleter.Begin();
	reader.Begin();
	EXPECT_EQ(Delete(deleter, {1, 3}), 2u);
	// deleting a row twice in one transaction counts it once
	EXPECT_EQ(Delete(deleter, {1}), 0u);
	EXPECT_EQ(ScanA(deleter), (vector<int32_t> {0, 2, 4}));
	EXPECT_EQ(ScanA(reader), (vector<int32_t> {0, 1, 2, 3, 4}));
	deleter.Commit();
	EXPECT_EQ(ScanA(reader), (vector<int32_t> {0, 1, 2, 3, 4}));
	auto &late = NewClient();
	late.Begin();
	EXPECT_EQ(ScanA(late), (vector<int32_t> {0, 2, 4}));
}

TEST_F(DataTableTest, RolledBackDeleteRestoresRows) {
	auto &setup = NewClient();
	setup.Begin();
	InsertRange(setup, 0, 3000);
	setup.Commit();

	auto &deleter = NewClient();
	deleter.Begin();
	vector<row_t> ids;
	for (row_t i = 0; i < 3000; i += 2) {
		ids.push_back(i);
	}
	EXPECT_EQ(Delete(deleter, ids), 1500u);
	EXPECT_EQ(ScanA(deleter).size(), 1500u);
	deleter.Rollback();

	auto &reader = NewClient();
	reader.Begin();
	EXPECT_EQ(ScanA(reader).size(), 3000u);
	// the rows can be deleted again by another transaction
	EXPECT_EQ(Delete(reader, {0, 2}), 2u);
}

TEST_F(DataTableTest, ConcurrentDeleteOfOneRowConflicts) {
	auto &setup = NewClient();
	setup.Begin();
	InsertRange(setup, 0, 3);
	setup.Commit();

	auto &first = NewClient();
	auto &second = NewClient();
	first.Begin();
	second.Begin();
	EXPECT_EQ(Delete(first, {1}), 1u);
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { Delete(second, {2, 1}); }), "Conflict on tuple deletion!");
	second.Rollback();
	first.Commit();
	auto &reader = NewClient();
	reader.Begin();
	// row 2 was released by the failed delete
	EXPECT_EQ(ScanA(reader), (vector<int32_t> {0, 2}));
}

TEST_F(DataTableTest, DeleteRoutesLocalAndCommittedRuns) {
	auto &setup = NewClient();
	setup.Begin();
	InsertRange(setup, 0, 3);
	setup.Commit();

	auto &client = NewClient();
	client.Begin();
	InsertRange(client, 10, 3);
	// local, committed, local: three runs
	EXPECT_EQ(Delete(client, {MAX_ROW_ID, 0, MAX_ROW_ID + 2}), 3u);
	EXPECT_EQ(Delete(client, {}), 0u);
	EXPECT_EQ(Delete(client, {2, MAX_ROW_ID + 1}), 2u);
	EXPECT_EQ(ScanA(client), (vector<int32_t> {1}));
	EXPECT_EQ(LocalStorage::Get(client.Transaction()).AddedRows(Storage()), 0u);
	client.Commit();

	auto &reader = NewClient();
	reader.Begin();
	EXPECT_EQ(ScanA(reader), (vector<int32_t> {1}));
	EXPECT_EQ(RowIds(reader), (vector<row_t> {1}));
}

TEST_F(DataTableTest, UpdateInPlaceFollowsVisibility) {
	auto &setup = NewClient();
	setup.Begin();
	InsertRange(setup, 0, 4);
	setup.Commit();

	auto &updater = NewClient();
	auto &reader = NewClient();
	updater.Begin();
	reader.Begin();
	Update(updater, {1, 3}, {100, 300});
	// a second update of the same row by the same transaction keeps the oldest version for others
	Update(updater, {1}, {101});
	EXPECT_EQ(ScanA(updater), (vector<int32_t> {0, 101, 2, 300}));
	EXPECT_EQ(ScanA(reader), (vector<int32_t> {0, 1, 2, 3}));
	updater.Commit();
	EXPECT_EQ(ScanA(reader), (vector<int32_t> {0, 1, 2, 3}));
	auto &late = NewClient();
	late.Begin();
	EXPECT_EQ(ScanA(late), (vector<int32_t> {0, 101, 2, 300}));
	// a later transaction may update the committed row again
	Update(late, {1}, {INT32_MIN});
	EXPECT_EQ(ScanA(late), (vector<int32_t> {0, INT32_MIN, 2, 300}));
	late.Commit();
	reader.Commit();
	reader.Begin();
	EXPECT_EQ(ScanA(reader), (vector<int32_t> {0, INT32_MIN, 2, 300}));
}

TEST_F(DataTableTest, RolledBackUpdateRestoresValues) {
	auto &setup = NewClient();
	setup.Begin();
	InsertRange(setup, 0, 3000);
	setup.Commit();

	auto &updater = NewClient();
	updater.Begin();
	vector<row_t> ids;
	vector<int32_t> values;
	for (row_t i = 2040; i < 2060; i++) {
		ids.push_back(i);
		values.push_back(-int32_t(i));
	}
	Update(updater, ids, values);
	EXPECT_EQ(ScanA(updater)[2050], -2050);
	updater.Rollback();

	auto &reader = NewClient();
	reader.Begin();
	auto a = ScanA(reader);
	for (int32_t i = 0; i < 3000; i++) {
		ASSERT_EQ(a[i], i);
	}
}

TEST_F(DataTableTest, ConcurrentUpdateOfOneRowConflicts) {
	auto &setup = NewClient();
	setup.Begin();
	InsertRange(setup, 0, 3);
	setup.Commit();

	auto &first = NewClient();
	auto &second = NewClient();
	auto &third = NewClient();
	first.Begin();
	second.Begin();
	Update(first, {0}, {10});
	// disjoint rows of one vector do not conflict
	Update(second, {2}, {12});
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { Update(second, {0}, {20}); }), "Conflict on update!");
	first.Commit();
	// committed after the second started: still a conflict for it
	EXPECT_THROW(Update(second, {0}, {20}), TransactionException);
	second.Rollback();
	// a transaction that started after the commit may update the row
	third.Begin();
	Update(third, {0}, {30});
	third.Commit();
	third.Begin();
	EXPECT_EQ(ScanA(third), (vector<int32_t> {30, 1, 2}));
}

TEST_F(DataTableTest, LocalRowsCanBeUpdatedBeforeCommit) {
	auto &client = NewClient();
	client.Begin();
	InsertRange(client, 0, 3);
	Update(client, {MAX_ROW_ID + 1}, {INT32_MIN});
	Update(client, {MAX_ROW_ID + 2}, {42});
	EXPECT_EQ(ScanA(client), (vector<int32_t> {0, INT32_MIN, 42}));
	// local updates record nothing in the undo buffer
	EXPECT_FALSE(client.Transaction().undo_buffer.GetProperties().has_updates);
	client.Commit();
	client.Begin();
	EXPECT_EQ(ScanA(client), (vector<int32_t> {0, INT32_MIN, 42}));
}

TEST_F(DataTableTest, UpdateOfStringColumn) {
	auto &client = NewClient();
	client.Begin();
	InsertRange(client, 0, 2);
	client.Commit();

	auto &reader = NewClient();
	reader.Begin();
	client.Begin();
	client.Write();
	auto constraints = Binder::CreateBinder(client.context)->BindConstraints(*entry);
	auto state = Storage().InitializeUpdate(*entry, client.context, constraints);
	DataChunk updates;
	updates.Initialize(Allocator::DefaultAllocator(), {LogicalType::VARCHAR});
	updates.SetValue(0, 0, Value("a string well beyond the inline length"));
	updates.SetRowCount(1);
	auto row_ids = RowIdVector({1});
	Storage().Update(*state, client.context, row_ids, {PhysicalIndex(1)}, updates);
	client.Commit();

	EXPECT_EQ(Scan(reader)[1].b, "row 1");
	client.Begin();
	EXPECT_EQ(Scan(client)[1].b, "a string well beyond the inline length");
}

TEST_F(DataTableTest, FetchReturnsVisibleCommittedRows) {
	auto &setup = NewClient();
	setup.Begin();
	InsertRange(setup, 0, 10);
	setup.Commit();
	auto &deleter = NewClient();
	deleter.Begin();
	Delete(deleter, {4});
	deleter.Commit();

	auto &client = NewClient();
	client.Begin();
	auto &transaction = client.Transaction();
	DataChunk result;
	result.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER, LogicalType::VARCHAR});
	auto row_ids = RowIdVector({7, 4, 2});
	ColumnFetchState fetch_state;
	Storage().Fetch(transaction, result, {StorageIndex(0), StorageIndex(1)}, row_ids, 3, fetch_state);
	ASSERT_EQ(result.RowCount(), 2u);
	EXPECT_EQ(result.GetValue(0, 0).GetValue<int32_t>(), 7);
	EXPECT_EQ(result.GetValue(1, 1).ToString(), "row 2");
	EXPECT_TRUE(Storage().CanFetch(transaction, 2));
	EXPECT_FALSE(Storage().CanFetch(transaction, 4));
	EXPECT_FALSE(Storage().CanFetch(transaction, 10));
}

TEST_F(DataTableTest, ParallelScanCoversCommittedAndLocalRows) {
	auto &client = NewClient();
	client.Begin();
	InsertRange(client, 0, 130000);
	client.Commit();
	client.Begin();
	InsertRange(client, 130000, 5);
	Delete(client, {7});

	ParallelTableScanState parallel_state;
	Storage().InitializeParallelScan(client.context, parallel_state);
	vector<StorageIndex> column_ids {StorageIndex(0)};
	auto &transaction = client.Transaction();
	std::atomic<int64_t> sum {0};
	std::atomic<idx_t> rows {0};
	vector<std::thread> threads;
	for (idx_t t = 0; t < 4; t++) {
		threads.emplace_back([&]() {
			TableScanState state;
			state.Initialize(column_ids);
			DataChunk chunk;
			chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
			while (Storage().NextParallelScan(client.context, parallel_state, state)) {
				while (true) {
					chunk.Reset();
					Storage().Scan(transaction, chunk, state);
					if (chunk.RowCount() == 0) {
						break;
					}
					for (idx_t i = 0; i < chunk.RowCount(); i++) {
						sum += chunk.GetValue(0, i).GetValue<int32_t>();
					}
					rows += chunk.RowCount();
				}
			}
		});
	}
	for (auto &thread : threads) {
		thread.join();
	}
	EXPECT_EQ(rows.load(), 130004u);
	// 0 + ... + 130004, without the deleted 7
	int64_t expected = int64_t(130004) * 130005 / 2 - 7;
	EXPECT_EQ(sum.load(), expected);
	EXPECT_EQ(Storage().MaxThreads(client.context), 130000 / Storage().GetRowGroupSize() + 1);
}

TEST_F(DataTableTest, WritesToADroppedOrAlteredTableConflict) {
	auto &client = NewClient();
	client.Begin();
	Storage().SetAsDropped();
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { InsertRange(client, 0, 1); }),
	          "Transaction conflict: attempting to insert into table \"t\" but it has been dropped by a different "
	          "transaction");
	Storage().SetAsAltered();
	EXPECT_EQ(ErrorMessage<TransactionException>([&]() { Update(client, {0}, {1}); }),
	          "Transaction conflict: attempting to update table \"t\" but it has been altered by a different "
	          "transaction");
	// an empty update returns before the check
	Update(client, {}, {});
	Storage().SetAsRoot();
}

TEST_F(DataTableTest, NotNullConstraintRefusesNullsBeforeTheyAreAppended) {
	auto &client = NewClient();
	client.Begin();
	client.Write();
	// a second table with NOT NULL a
	auto &schema = catalog.GetSchema(client.context, "main").Cast<VellSchemaEntry>();
	auto info = make_uniq<CreateTableInfo>(schema, "n");
	info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	info->columns.AddColumn(ColumnDefinition("b", LogicalType::VARCHAR));
	info->constraints.push_back(make_uniq<NotNullConstraint>(LogicalIndex(0)));
	auto bound = Binder::CreateBinder(client.context)->BindCreateTableInfo(std::move(info), schema);
	entry = &schema.CreateTable(catalog.GetCatalogTransaction(client.context), *bound)->Cast<VellTableEntry>();
	client.Commit();

	client.Begin();
	EXPECT_EQ(ErrorMessage<ConstraintException>([&]() { Insert(client, {{1, "x"}, {INT32_MIN, "y"}}); }),
	          "NOT NULL constraint failed: n.a");
	EXPECT_TRUE(ScanA(client).empty());
	InsertRange(client, 0, 1);
	EXPECT_THROW(Update(client, {MAX_ROW_ID}, {INT32_MIN}), ConstraintException);
	client.Commit();
}

} // namespace vellum

namespace vellum {

TEST_F(DataTableTest, CollectionAppendFillsUnlistedColumnsWithDefaultsOrNull) {
	auto &client = NewClient();
	client.Begin();
	client.Write();
	auto &schema = catalog.GetSchema(client.context, "main").Cast<VellSchemaEntry>();
	auto info = make_uniq<CreateTableInfo>(schema, "d");
	info->columns.AddColumn(ColumnDefinition("a", LogicalType::INTEGER));
	ColumnDefinition with_default("b", LogicalType::VARCHAR);
	with_default.SetDefaultValue(make_uniq<ConstantExpression>(Value("dflt")));
	info->columns.AddColumn(std::move(with_default));
	info->columns.AddColumn(ColumnDefinition("c", LogicalType::INTEGER));
	auto bound = Binder::CreateBinder(client.context)->BindCreateTableInfo(std::move(info), schema);
	auto &table = schema.CreateTable(catalog.GetCatalogTransaction(client.context), *bound)->Cast<VellTableEntry>();
	client.Commit();

	client.Begin();
	client.Write();
	ColumnDataCollection collection(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	chunk.SetValue(0, 0, Value::INTEGER(1));
	chunk.SetValue(0, 1, Value::INTEGER(2));
	chunk.SetRowCount(2);
	collection.Append(chunk);
	vector<LogicalIndex> column_ids {LogicalIndex(0)};
	auto constraints = Binder::CreateBinder(client.context)->BindConstraints(table);
	table.GetStorage().LocalAppend(table, client.context, collection, constraints, &column_ids);

	TableScanState state;
	auto &transaction = client.Transaction();
	table.GetStorage().InitializeScan(client.context, transaction, state,
	                                  {StorageIndex(0), StorageIndex(1), StorageIndex(2)});
	DataChunk result;
	result.Initialize(Allocator::DefaultAllocator(), table.GetStorage().GetTypes());
	table.GetStorage().Scan(transaction, result, state);
	ASSERT_EQ(result.RowCount(), 2u);
	EXPECT_EQ(result.GetValue(0, 1).GetValue<int32_t>(), 2);
	EXPECT_EQ(result.GetValue(1, 0).ToString(), "dflt");
	EXPECT_TRUE(result.GetValue(2, 1).IsNull());
	client.Commit();
}

TEST_F(DataTableTest, LogReplayAppendsTakeDuplicatesAfterTheFirstChunk) {
	auto &client = NewClient();
	client.Begin();
	client.Write();
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), Storage().GetTypes());
	chunk.SetValue(0, 0, Value(LogicalType::INTEGER));
	chunk.SetValue(1, 0, Value("replayed"));
	chunk.SetRowCount(1);
	vector<unique_ptr<BoundConstraint>> no_constraints;
	Storage().LocalWALAppend(*entry, client.context, chunk, no_constraints);
	auto &local_storage = LocalStorage::Get(client.Transaction());
	EXPECT_EQ(local_storage.GetStorage(Storage())->index_append_mode, IndexAppendMode::INSERT_DUPLICATES);
	EXPECT_EQ(Scan(client)[0].b, "replayed");
	client.Commit();
}

} // namespace vellum

namespace vellum {

TEST_F(DataTableTest, SegmentScanDeliversExactlyTheRange) {
	auto &client = NewClient();
	client.Begin();
	InsertRange(client, 0, 5000);
	client.Commit();
	client.Begin();
	struct Case {
		idx_t start;
		idx_t count;
	};
	// inside one vector, across vector ends, the whole table, nothing
	for (auto &range : vector<Case> {{5, 10}, {2000, 100}, {100, 4100}, {0, 5000}, {4999, 1}, {7, 0}}) {
		SCOPED_TRACE(std::to_string(range.start) + "+" + std::to_string(range.count));
		vector<int32_t> seen;
		Storage().ScanTableSegment(client.Transaction(), range.start, range.count, [&](DataChunk &chunk) {
			for (idx_t i = 0; i < chunk.RowCount(); i++) {
				seen.push_back(chunk.GetValue(0, i).GetValue<int32_t>());
			}
		});
		ASSERT_EQ(seen.size(), range.count);
		for (idx_t i = 0; i < seen.size(); i++) {
			ASSERT_EQ(seen[i], int32_t(range.start + i));
		}
	}
}

TEST_F(DataTableTest, MaxThreadsCountsScanUnits) {
	auto &client = NewClient();
	client.Begin();
	EXPECT_EQ(Storage().MaxThreads(client.context), 1u);
	auto row_group_size = Storage().GetRowGroupSize();
	InsertRange(client, 0, row_group_size);
	client.Commit();
	EXPECT_EQ(Storage().MaxThreads(client.context), 2u);
	ClientConfig::GetConfig(client.context).verify_parallelism = true;
	EXPECT_EQ(Storage().MaxThreads(client.context), row_group_size / DEFAULT_VECTOR_CAPACITY + 1);
	// the row-id column has no statistics
	EXPECT_FALSE(Storage().GetStatistics(client.context, COLUMN_IDENTIFIER_ROW_ID));
}

} // namespace vellum
