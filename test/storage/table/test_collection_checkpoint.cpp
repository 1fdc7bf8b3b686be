#include "../../catalog/entry_test_helpers.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/storage/checkpoint/table_data_writer.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"
#include "vellum/storage/metadata/metadata_writer.hpp"
#include "vellum/storage/partial_block_manager.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/persistent_table_data.hpp"
#include "vellum/storage/table/row_group.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/row_version_manager.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/storage/table_storage_info.hpp"
#include "vellum/transaction/delete_info.hpp"
#include "vellum/transaction/transaction_constants.hpp"

#include "table_test_helpers.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace vellum {
namespace {

using table_test::StorageFixture;

const vector<LogicalType> TYPES = {LogicalType(LogicalTypeId::BIGINT), LogicalType(LogicalTypeId::VARCHAR)};
constexpr idx_t ROW_GROUP_SIZE = 4096;

Value CellValue(idx_t column, idx_t row) {
	if (column == 0) {
		return row % 17 == 3 ? Value(TYPES[0]) : Value::BIGINT(int64_t(row));
	}
	return Value("value " + std::to_string(row));
}

//! Writes column descriptions into one metadata stream, as the writer of a database file does.
class TestRowGroupWriter : public RowGroupWriter {
public:
	TestRowGroupWriter(TableCatalogEntry &table, PartialBlockManager &partial_block_manager, MetadataWriter &writer,
	                   CheckpointType checkpoint_type)
	    : RowGroupWriter(table, partial_block_manager), writer(writer), checkpoint_type(checkpoint_type) {
	}

	CheckpointType GetCheckpointType() const override {
		return checkpoint_type;
	}
	WriteStream &GetPayloadWriter() override {
		return writer;
	}
	MetaBlockPointer GetMetaBlockPointer() override {
		return writer.GetMetaBlockPointer();
	}
	optional_ptr<MetadataManager> GetMetadataManager() override {
		return &writer.GetManager();
	}
	void StartWritingColumns(vector<MetaBlockPointer> &column_metadata) override {
		writer.SetWrittenPointers(&column_metadata);
	}
	void FinishWritingColumns() override {
		writer.SetWrittenPointers(nullptr);
	}

private:
	MetadataWriter &writer;
	CheckpointType checkpoint_type;
};

class TestTableDataWriter : public TableDataWriter {
public:
	TestTableDataWriter(TableCatalogEntry &table, PartialBlockManager &partial_block_manager, MetadataWriter &writer,
	                    CheckpointType checkpoint_type)
	    : TableDataWriter(table, QueryContext()), partial_block_manager(partial_block_manager), writer(writer),
	      checkpoint_type(checkpoint_type) {
	}

	void WriteUnchangedTable(MetaBlockPointer, idx_t) override {
	}
	void FinalizeTable(const TableStatistics &, DataTableInfo &, RowGroupCollection &, Serializer &) override {
	}
	unique_ptr<RowGroupWriter> GetRowGroupWriter(RowGroup &) override {
		return make_uniq<TestRowGroupWriter>(table, partial_block_manager, writer, checkpoint_type);
	}
	CheckpointType GetCheckpointType() const override {
		return checkpoint_type;
	}
	MetadataManager &GetMetadataManager() override {
		return writer.GetManager();
	}
	vector<RowGroupPointer> &Pointers() {
		return row_group_pointers;
	}

private:
	PartialBlockManager &partial_block_manager;
	MetadataWriter &writer;
	CheckpointType checkpoint_type;
};

class CollectionCheckpointTest : public EntryTest {
protected:
	CollectionCheckpointTest() : fixture(true) {
		auto info = TableInfo("t");
		info->columns.AddColumn(ColumnDefinition("i", TYPES[0]));
		info->columns.AddColumn(ColumnDefinition("s", TYPES[1]));
		table = &CreateTable(std::move(info))->Cast<TableCatalogEntry>();
	}

	unique_ptr<RowGroupCollection> MakeCollection(idx_t rows) {
		auto collection =
		    make_uniq<RowGroupCollection>(fixture.info, *fixture.block_manager, TYPES, 0, 0, ROW_GROUP_SIZE);
		collection->InitializeEmpty();
		TableAppendState state;
		collection->InitializeAppend(state);
		for (idx_t offset = 0; offset < rows; offset += DEFAULT_VECTOR_CAPACITY) {
			auto count = rows - offset < DEFAULT_VECTOR_CAPACITY ? rows - offset : DEFAULT_VECTOR_CAPACITY;
			DataChunk chunk;
			table_test::FillChunk(chunk, TYPES, count, [&](idx_t c, idx_t r) { return CellValue(c, offset + r); });
			collection->Append(chunk, state);
		}
		collection->FinalizeAppend(TransactionData(0, 0), state);
		collection->CommitAppend(1, 0, rows);
		return collection;
	}

	//! Deletes rows [from, to) of the row group (offsets in the row group) and commits it.
	static void DeleteCommitted(RowGroup &row_group, idx_t from, idx_t to) {
		auto &versions = row_group.GetOrCreateVersionInfo();
		for (idx_t vector_idx = from / DEFAULT_VECTOR_CAPACITY; vector_idx * DEFAULT_VECTOR_CAPACITY < to;
		     vector_idx++) {
			auto base = vector_idx * DEFAULT_VECTOR_CAPACITY;
			vector<row_t> rows;
			DeleteInfo info;
			for (idx_t row = base > from ? base : from; row < to && row < base + DEFAULT_VECTOR_CAPACITY; row++) {
				rows.push_back(row_t(row - base));
				info.rows.push_back(uint16_t(row - base));
			}
			info.count = rows.size();
			versions.DeleteRows(vector_idx, TRANSACTION_ID_START + 1, rows.data(), rows.size());
			versions.CommitDelete(vector_idx, 2, info);
		}
	}

	//! Runs the collection's checkpoint, then stores its row group pointers and returns the
	//! table data that points at them.
	unique_ptr<PersistentTableData> Checkpoint(RowGroupCollection &collection,
	                                           CheckpointType type = CheckpointType::FULL_CHECKPOINT) {
		auto &metadata = fixture.block_manager->GetMetadataManager();
		PartialBlockManager partial_block_manager(QueryContext(), *fixture.block_manager,
		                                          PartialBlockType::FILE_CHECKPOINT);
		MetadataWriter column_writer(metadata);
		TestTableDataWriter writer(*table, partial_block_manager, column_writer, type);
		TableStatistics stats;
		collection.CopyStats(stats);
		collection.Checkpoint(writer, stats);
		partial_block_manager.FlushPartialBlocks();
		column_writer.Flush();
		pointers = writer.Pointers();

		auto data = make_uniq<PersistentTableData>(TYPES.size());
		MetadataWriter pointer_writer(metadata);
		data->row_groups_pointer = pointer_writer.GetMetaBlockPointer();
		for (auto &pointer : pointers) {
			BinarySerializer serializer(pointer_writer);
			serializer.OnObjectBegin();
			RowGroup::Serialize(pointer, serializer);
			serializer.OnObjectEnd();
		}
		pointer_writer.Flush();
		data->row_group_count = pointers.size();
		data->total_rows = collection.GetTotalRows();
		data->statistics.InitializeEmpty(TYPES);
		return data;
	}

	unique_ptr<RowGroupCollection> Load(PersistentTableData &data) {
		auto collection =
		    make_uniq<RowGroupCollection>(fixture.info, *fixture.block_manager, TYPES, 0, 0, ROW_GROUP_SIZE);
		collection->Initialize(data);
		return collection;
	}

	//! The values of column 0 of every visible row, in order.
	static vector<Value> ScanColumn(RowGroupCollection &collection, idx_t column = 0) {
		TableScanState scan;
		scan.Initialize({StorageIndex(column)});
		collection.InitializeScan(scan.stored_state, scan.GetColumnIds(), nullptr);
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(), {TYPES[column]});
		vector<Value> result;
		while (true) {
			chunk.Reset();
			if (!scan.stored_state.Scan(TransactionData(TRANSACTION_ID_START + 10, 5), chunk)) {
				break;
			}
			for (idx_t r = 0; r < chunk.RowCount(); r++) {
				result.push_back(chunk.columns[0].GetValue(r));
			}
		}
		return result;
	}

	static vector<idx_t> RowGroupStarts(RowGroupCollection &collection) {
		vector<idx_t> result;
		for (idx_t i = 0; i < collection.RowGroupCount(); i++) {
			result.push_back(collection.GetRowGroup(int64_t(i))->start);
		}
		return result;
	}

	StorageFixture fixture;
	TableCatalogEntry *table = nullptr;
	vector<RowGroupPointer> pointers;
};

} // namespace

TEST_F(CollectionCheckpointTest, EveryRowGroupIsWrittenAndReadsBack) {
	auto collection = MakeCollection(10000);
	auto data = Checkpoint(*collection);
	ASSERT_EQ(pointers.size(), 3u);
	EXPECT_EQ(pointers[1].row_start, ROW_GROUP_SIZE);
	EXPECT_EQ(pointers[2].tuple_count, 10000u - 2 * ROW_GROUP_SIZE);
	EXPECT_EQ(pointers[0].data_pointers.size(), 2u);
	EXPECT_TRUE(pointers[0].has_metadata_blocks);
	EXPECT_TRUE(pointers[0].delete_pointers.empty());
	EXPECT_EQ(collection->GetTotalRows(), 10000u);

	// The checkpointed collection now reads from stored segments.
	EXPECT_TRUE(collection->GetRowGroup(0)->IsPersistent());
	auto values = ScanColumn(*collection, 1);
	ASSERT_EQ(values.size(), 10000u);
	EXPECT_EQ(values[9999], CellValue(1, 9999));

	auto loaded = Load(*data);
	EXPECT_EQ(loaded->GetTotalRows(), 10000u);
	auto column0 = ScanColumn(*loaded, 0);
	ASSERT_EQ(column0.size(), 10000u);
	for (idx_t row = 0; row < 10000; row++) {
		ASSERT_TRUE(Value::NotDistinctFrom(column0[row], CellValue(0, row))) << row;
	}
	auto column1 = ScanColumn(*loaded, 1);
	EXPECT_EQ(column1[4097], CellValue(1, 4097));
}

TEST_F(CollectionCheckpointTest, RowGroupsWithoutCommittedRowsAreDropped) {
	auto collection = MakeCollection(3 * ROW_GROUP_SIZE);
	DeleteCommitted(*collection->GetRowGroup(1), 0, ROW_GROUP_SIZE);
	auto data = Checkpoint(*collection);
	ASSERT_EQ(pointers.size(), 2u);
	EXPECT_EQ(collection->GetTotalRows(), 2 * ROW_GROUP_SIZE);
	// The third row group moved up behind the first.
	EXPECT_EQ(RowGroupStarts(*collection), (vector<idx_t> {0, ROW_GROUP_SIZE}));
	auto values = ScanColumn(*Load(*data));
	ASSERT_EQ(values.size(), 2 * ROW_GROUP_SIZE);
	EXPECT_EQ(values[ROW_GROUP_SIZE], CellValue(0, 2 * ROW_GROUP_SIZE));
}

TEST_F(CollectionCheckpointTest, AllDeletedTableEndsEmpty) {
	auto collection = MakeCollection(2 * ROW_GROUP_SIZE);
	DeleteCommitted(*collection->GetRowGroup(0), 0, ROW_GROUP_SIZE);
	DeleteCommitted(*collection->GetRowGroup(1), 0, ROW_GROUP_SIZE);
	Checkpoint(*collection);
	EXPECT_TRUE(pointers.empty());
	EXPECT_EQ(collection->GetTotalRows(), 0u);
	EXPECT_EQ(collection->RowGroupCount(), 0u);
}

TEST_F(CollectionCheckpointTest, ConcurrentCheckpointKeepsDeletedRowGroups) {
	auto collection = MakeCollection(2 * ROW_GROUP_SIZE);
	DeleteCommitted(*collection->GetRowGroup(0), 0, ROW_GROUP_SIZE);
	auto data = Checkpoint(*collection, CheckpointType::CONCURRENT_CHECKPOINT);
	ASSERT_EQ(pointers.size(), 2u);
	// The deletes were written with the row group.
	EXPECT_FALSE(pointers[0].delete_pointers.empty());
	EXPECT_EQ(collection->GetTotalRows(), 2 * ROW_GROUP_SIZE);
	auto values = ScanColumn(*Load(*data));
	ASSERT_EQ(values.size(), ROW_GROUP_SIZE);
	EXPECT_EQ(values[0], CellValue(0, ROW_GROUP_SIZE));
}

TEST_F(CollectionCheckpointTest, SparseNeighboursMergeIntoOneRowGroup) {
	auto collection = MakeCollection(3 * ROW_GROUP_SIZE);
	// 60% and 30% of the row group size stay committed, followed by a full row group.
	auto keep_first = ROW_GROUP_SIZE * 6 / 10;
	auto keep_second = ROW_GROUP_SIZE * 3 / 10;
	DeleteCommitted(*collection->GetRowGroup(0), keep_first, ROW_GROUP_SIZE);
	DeleteCommitted(*collection->GetRowGroup(1), 0, ROW_GROUP_SIZE - keep_second);
	auto data = Checkpoint(*collection);
	ASSERT_EQ(pointers.size(), 2u);
	EXPECT_EQ(pointers[0].tuple_count, keep_first + keep_second);
	EXPECT_EQ(pointers[1].row_start, keep_first + keep_second);
	EXPECT_EQ(collection->GetTotalRows(), keep_first + keep_second + ROW_GROUP_SIZE);

	vector<Value> expected;
	for (idx_t row = 0; row < keep_first; row++) {
		expected.push_back(CellValue(0, row));
	}
	for (idx_t row = 2 * ROW_GROUP_SIZE - keep_second; row < 3 * ROW_GROUP_SIZE; row++) {
		expected.push_back(CellValue(0, row));
	}
	auto loaded = Load(*data);
	for (auto source : {collection.get(), loaded.get()}) {
		auto values = ScanColumn(*source);
		ASSERT_EQ(values.size(), expected.size());
		for (idx_t i = 0; i < values.size(); i++) {
			ASSERT_TRUE(Value::NotDistinctFrom(values[i], expected[i])) << i;
		}
	}
}

TEST_F(CollectionCheckpointTest, ThreeSparseRowGroupsMergeIntoTwo) {
	auto collection = MakeCollection(4 * ROW_GROUP_SIZE);
	auto keep = ROW_GROUP_SIZE * 6 / 10;
	for (idx_t i = 0; i < 3; i++) {
		DeleteCommitted(*collection->GetRowGroup(int64_t(i)), keep, ROW_GROUP_SIZE);
	}
	Checkpoint(*collection);
	ASSERT_EQ(pointers.size(), 3u);
	EXPECT_EQ(pointers[0].tuple_count, ROW_GROUP_SIZE);
	EXPECT_EQ(pointers[1].tuple_count, 3 * keep - ROW_GROUP_SIZE);
	EXPECT_EQ(pointers[2].tuple_count, ROW_GROUP_SIZE);
	EXPECT_EQ(ScanColumn(*collection).size(), 3 * keep + ROW_GROUP_SIZE);
}

TEST_F(CollectionCheckpointTest, SparseRowGroupsAtTheEndStayWhenTheMergeIsNotWorthIt) {
	auto collection = MakeCollection(2 * ROW_GROUP_SIZE);
	auto keep_first = ROW_GROUP_SIZE * 6 / 10;
	auto keep_second = ROW_GROUP_SIZE * 3 / 10;
	DeleteCommitted(*collection->GetRowGroup(0), keep_first, ROW_GROUP_SIZE);
	DeleteCommitted(*collection->GetRowGroup(1), 0, ROW_GROUP_SIZE - keep_second);
	// 90% of a row group at the end of the table: below 2 x 60% and at least 2048 rows.
	Checkpoint(*collection);
	ASSERT_EQ(pointers.size(), 2u);
	EXPECT_EQ(collection->GetTotalRows(), 2 * ROW_GROUP_SIZE);
	EXPECT_EQ(ScanColumn(*collection).size(), keep_first + keep_second);
}

TEST_F(CollectionCheckpointTest, SmallTailIsMerged) {
	auto collection = MakeCollection(2 * ROW_GROUP_SIZE);
	DeleteCommitted(*collection->GetRowGroup(0), 1000, ROW_GROUP_SIZE);
	DeleteCommitted(*collection->GetRowGroup(1), 0, ROW_GROUP_SIZE - 500);
	Checkpoint(*collection);
	ASSERT_EQ(pointers.size(), 1u);
	EXPECT_EQ(pointers[0].tuple_count, 1500u);
	EXPECT_EQ(collection->GetTotalRows(), 1500u);
}

TEST_F(CollectionCheckpointTest, VacuumOnlyCheckpointWritesOnlyMergedRowGroups) {
	auto collection = MakeCollection(3 * ROW_GROUP_SIZE);
	DeleteCommitted(*collection->GetRowGroup(0), ROW_GROUP_SIZE * 6 / 10, ROW_GROUP_SIZE);
	DeleteCommitted(*collection->GetRowGroup(1), 0, ROW_GROUP_SIZE * 7 / 10);
	Checkpoint(*collection, CheckpointType::VACUUM_ONLY);
	// The merged row group was written, the full one kept as it was.
	ASSERT_EQ(pointers.size(), 1u);
	EXPECT_EQ(collection->RowGroupCount(), 2u);
	EXPECT_FALSE(collection->GetRowGroup(1)->IsPersistent());
	EXPECT_EQ(collection->GetRowGroup(1)->start, pointers[0].tuple_count);
}

TEST_F(CollectionCheckpointTest, SegmentInfoFollowsTheTreeOrder) {
	auto collection = MakeCollection(ROW_GROUP_SIZE + 10);
	auto info = collection->GetColumnSegmentInfo();
	// Two row groups, two columns, each with its values and its mask.
	ASSERT_EQ(info.size(), 8u);
	EXPECT_EQ(info[0].row_group_index, 0u);
	EXPECT_EQ(info[0].column_path, "[0]");
	EXPECT_EQ(info[1].column_path, "[0, 0]");
	EXPECT_EQ(info[2].column_path, "[1]");
	EXPECT_EQ(info[4].row_group_index, 1u);
	EXPECT_FALSE(info[0].persistent);
	Checkpoint(*collection);
	info = collection->GetColumnSegmentInfo();
	ASSERT_EQ(info.size(), 8u);
	EXPECT_TRUE(info[0].persistent);
	EXPECT_EQ(info[4].segment_start, ROW_GROUP_SIZE);
}

TEST_F(CollectionCheckpointTest, StatisticsOfTheWrittenRowsAreMerged) {
	auto collection = MakeCollection(5000);
	auto &metadata = fixture.block_manager->GetMetadataManager();
	PartialBlockManager partial_block_manager(QueryContext(), *fixture.block_manager, PartialBlockType::FILE_CHECKPOINT);
	MetadataWriter column_writer(metadata);
	TestTableDataWriter writer(*table, partial_block_manager, column_writer, CheckpointType::FULL_CHECKPOINT);
	TableStatistics stats;
	stats.InitializeEmpty(TYPES);
	collection->Checkpoint(writer, stats);
	partial_block_manager.FlushPartialBlocks();
	auto column_stats = stats.CopyStats(0);
	EXPECT_EQ(NumericStats::Min(*column_stats), Value::BIGINT(0));
	EXPECT_EQ(NumericStats::Max(*column_stats), Value::BIGINT(4999));
}

} // namespace vellum

namespace vellum {

TEST_F(CollectionCheckpointTest, ColumnDescriptionsSpanningSubBlocksListExtraMetadataBlocks) {
	// A struct of many fields has a long description that runs over into further metadata blocks.
	child_list_t<LogicalType> fields;
	for (idx_t i = 0; i < 300; i++) {
		fields.emplace_back("f" + std::to_string(i), LogicalType::INTEGER);
	}
	vector<LogicalType> types = {LogicalType::INTEGER, LogicalType::STRUCT(fields)};
	auto info = TableInfo("wide");
	info->columns.AddColumn(ColumnDefinition("i", types[0]));
	info->columns.AddColumn(ColumnDefinition("s", types[1]));
	auto &wide = CreateTable(std::move(info))->Cast<TableCatalogEntry>();

	RowGroupCollection collection(fixture.info, *fixture.block_manager, types, 0, 0, ROW_GROUP_SIZE);
	collection.InitializeEmpty();
	TableAppendState state;
	collection.InitializeAppend(state);
	DataChunk chunk;
	table_test::FillChunk(chunk, types, 10, [&](idx_t c, idx_t r) {
		if (c == 0) {
			return Value::INTEGER(int32_t(r));
		}
		child_list_t<Value> values;
		for (idx_t i = 0; i < 300; i++) {
			values.emplace_back("f" + std::to_string(i), Value::INTEGER(int32_t(r * i)));
		}
		return Value::STRUCT(std::move(values));
	});
	collection.Append(chunk, state);
	collection.FinalizeAppend(TransactionData(0, 0), state);

	auto &metadata = fixture.block_manager->GetMetadataManager();
	PartialBlockManager partial_block_manager(QueryContext(), *fixture.block_manager, PartialBlockType::FILE_CHECKPOINT);
	MetadataWriter column_writer(metadata);
	TestTableDataWriter writer(wide, partial_block_manager, column_writer, CheckpointType::FULL_CHECKPOINT);
	TableStatistics stats;
	collection.CopyStats(stats);
	collection.Checkpoint(writer, stats);
	partial_block_manager.FlushPartialBlocks();
	column_writer.Flush();

	ASSERT_EQ(writer.Pointers().size(), 1u);
	auto &pointer = writer.Pointers()[0];
	EXPECT_TRUE(pointer.has_metadata_blocks);
	ASSERT_FALSE(pointer.extra_metadata_blocks.empty());
	for (auto block : pointer.extra_metadata_blocks) {
		for (auto &start : pointer.data_pointers) {
			EXPECT_NE(block, start.block_pointer);
		}
	}
	// Reading the stored descriptions back finds the same blocks.
	auto &row_group = *collection.GetRowGroup(0);
	auto recorded = row_group.GetOrComputeExtraMetadataBlocks(false);
	auto computed = row_group.GetOrComputeExtraMetadataBlocks(true);
	std::sort(recorded.begin(), recorded.end());
	std::sort(computed.begin(), computed.end());
	EXPECT_EQ(recorded, computed);
}

} // namespace vellum
