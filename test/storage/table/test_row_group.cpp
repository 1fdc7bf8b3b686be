#include "vellum/common/exception.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/planner/filter/constant_filter.hpp"
#include "vellum/storage/metadata/metadata_manager.hpp"
#include "vellum/storage/metadata/metadata_writer.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/persistent_table_data.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/row_id_column_data.hpp"
#include "vellum/storage/table/row_version_manager.hpp"
#include "vellum/storage/table/standard_column_data.hpp"
#include "vellum/transaction/delete_info.hpp"
#include "vellum/transaction/transaction_constants.hpp"

#include "table_test_helpers.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

using table_test::StorageFixture;

const vector<LogicalType> TYPES = {LogicalType(LogicalTypeId::BIGINT), LogicalType(LogicalTypeId::VARCHAR)};

Value CellValue(idx_t column, idx_t r) {
	if (column == 0) {
		return r % 13 == 5 ? Value(TYPES[0]) : Value::BIGINT(int64_t(r) * 7);
	}
	return Value("row" + std::to_string(r));
}

void AppendRows(RowGroupCollection &collection, idx_t first, idx_t count) {
	TableAppendState state;
	collection.InitializeAppend(state);
	for (idx_t offset = 0; offset < count; offset += DEFAULT_VECTOR_CAPACITY) {
		auto chunk_count = count - offset < DEFAULT_VECTOR_CAPACITY ? count - offset : DEFAULT_VECTOR_CAPACITY;
		DataChunk chunk;
		table_test::FillChunk(chunk, TYPES, chunk_count,
		                      [&](idx_t c, idx_t r) { return CellValue(c, first + offset + r); });
		collection.Append(chunk, state);
	}
	collection.FinalizeAppend(TransactionData(0, 0), state);
}

//! Writes every transient segment of the column (and its NULL mask) as a block of the file.
void WriteSegments(ColumnData &column, BlockManager &block_manager) {
	auto &tree = column.GetSegmentTree();
	auto lock = tree.Lock();
	for (auto segment = tree.GetRootSegment(lock); segment; segment = segment->Next()) {
		segment->ConvertToPersistent(QueryContext(), &block_manager, block_manager.GetFreeBlockId());
	}
	auto standard = dynamic_cast<StandardColumnData *>(&column);
	if (standard) {
		WriteSegments(standard->validity, block_manager);
	}
}

template <class T>
MetaBlockPointer WriteObject(MetadataManager &manager, const T &object) {
	MetadataWriter writer(manager);
	auto pointer = writer.GetMetaBlockPointer();
	BinarySerializer serializer(writer);
	serializer.OnObjectBegin();
	object.Serialize(serializer);
	serializer.OnObjectEnd();
	writer.Flush();
	return pointer;
}

//! Stores the row groups of `source` the way a checkpoint leaves them: their columns' segments
//! in blocks, the column descriptions and row group pointers in metadata. Returns the table
//! data that points at them.
unique_ptr<PersistentTableData> StoreRowGroups(RowGroupCollection &source, BlockManager &block_manager,
                                              vector<vector<MetaBlockPointer>> delete_pointers = {}) {
	auto &metadata = block_manager.GetMetadataManager();
	vector<RowGroupPointer> pointers;
	for (idx_t i = 0; i < source.RowGroupCount(); i++) {
		auto &row_group = *source.GetRowGroup(int64_t(i));
		RowGroupPointer pointer;
		pointer.row_start = row_group.start;
		pointer.tuple_count = row_group.count;
		for (auto &column : row_group.GetColumns()) {
			WriteSegments(*column, block_manager);
			pointer.data_pointers.push_back(WriteObject(metadata, column->Serialize()));
		}
		if (i < delete_pointers.size()) {
			pointer.delete_pointers = delete_pointers[i];
		}
		pointers.push_back(std::move(pointer));
	}
	auto data = make_uniq<PersistentTableData>(TYPES.size());
	MetadataWriter writer(metadata);
	data->row_groups_pointer = writer.GetMetaBlockPointer();
	for (auto &pointer : pointers) {
		BinarySerializer serializer(writer);
		serializer.OnObjectBegin();
		RowGroup::Serialize(pointer, serializer);
		serializer.OnObjectEnd();
	}
	writer.Flush();
	data->row_group_count = pointers.size();
	data->total_rows = source.GetTotalRows();
	data->statistics.InitializeEmpty(TYPES);
	return data;
}

TEST(RowGroup, PointerSerializationFollowsTheVersion) {
	RowGroupPointer pointer;
	pointer.row_start = 122880;
	pointer.tuple_count = 50;
	pointer.data_pointers = {MetaBlockPointer(3, 8), MetaBlockPointer(4, 16)};
	pointer.has_metadata_blocks = true;
	struct Case {
		idx_t version;
		vector<idx_t> extra_blocks;
		idx_t expected_properties;
	};
	// Version 5 stops at 103; version 6 writes 104, and 105 only when the list is not empty.
	vector<Case> cases = {{5, {}, 4}, {6, {}, 5}, {6, {7, 9}, 6}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.version);
		pointer.extra_metadata_blocks = test_case.extra_blocks;
		SerializationOptions options;
		options.compatibility = SerializationCompatibility::FromIndex(test_case.version);
		MemoryStream stream;
		BinarySerializer serializer(stream, options);
		serializer.OnObjectBegin();
		RowGroup::Serialize(pointer, serializer);
		serializer.OnObjectEnd();
		stream.Rewind();
		BinaryDeserializer deserializer(stream);
		deserializer.OnObjectBegin();
		auto result = RowGroup::Deserialize(deserializer);
		deserializer.OnObjectEnd();
		EXPECT_EQ(result.row_start, 122880u);
		EXPECT_EQ(result.data_pointers.size(), 2u);
		EXPECT_EQ(result.data_pointers[1].offset, 16u);
		EXPECT_EQ(result.has_metadata_blocks, test_case.version >= 6);
		EXPECT_EQ(result.extra_metadata_blocks, test_case.extra_blocks);
	}
}

TEST(RowGroup, StoredRowGroupsLoadOnDemand) {
	StorageFixture fixture(true);
	auto &block_manager = *fixture.block_manager;
	RowGroupCollection source(fixture.info, block_manager, TYPES, 0, 0, 4096);
	source.InitializeEmpty();
	AppendRows(source, 0, 10000);
	auto data = StoreRowGroups(source, block_manager);

	RowGroupCollection loaded(fixture.info, block_manager, TYPES, 0, 0, 4096);
	loaded.Initialize(*data);
	EXPECT_EQ(loaded.GetTotalRows(), 10000u);
	auto &tree = loaded.GetRowGroups();
	EXPECT_FALSE(tree.LoadingDone());
	{
		auto lock = tree.Lock();
		EXPECT_EQ(tree.ReferenceLoadedSegments(lock).size(), 0u);
	}
	// Asking for the third row group loads the first three, columns and deletions not yet.
	auto third = loaded.GetRowGroup(2);
	ASSERT_NE(third, nullptr);
	EXPECT_EQ(third->start, 8192u);
	EXPECT_EQ(third->count, 10000u - 8192u);
	EXPECT_FALSE(tree.LoadingDone());
	EXPECT_EQ(loaded.GetRowGroup(3), nullptr);
	EXPECT_TRUE(tree.LoadingDone());
	EXPECT_EQ(third->GetPartitionStats().count_type, CountType::COUNT_EXACT);

	// Loaded columns read the stored rows back.
	TableScanState scan;
	scan.Initialize({StorageIndex(1), StorageIndex(0)});
	loaded.InitializeScan(scan.stored_state, scan.GetColumnIds(), nullptr);
	DataChunk chunk;
	chunk.Initialize(Allocator::DefaultAllocator(), {TYPES[1], TYPES[0]});
	idx_t row = 0;
	while (true) {
		chunk.Reset();
		if (!scan.stored_state.Scan(TransactionData(TRANSACTION_ID_START + 5, 2), chunk)) {
			break;
		}
		for (idx_t r = 0; r < chunk.RowCount(); r++, row++) {
			ASSERT_TRUE(Value::NotDistinctFrom(chunk.columns[0].GetValue(r), CellValue(1, row))) << row;
			ASSERT_TRUE(Value::NotDistinctFrom(chunk.columns[1].GetValue(r), CellValue(0, row))) << row;
		}
	}
	EXPECT_EQ(row, 10000u);
	EXPECT_TRUE(third->IsPersistent());
	// Only the stored statistics are known after a load; the columns' own match the data.
	EXPECT_EQ(NumericStats::Max(*third->GetStatistics(0)), Value::BIGINT(9999 * 7));
}

TEST(RowGroup, StoredTablesWithoutRowGroupsAndBadPointers) {
	StorageFixture fixture(true);
	auto &block_manager = *fixture.block_manager;
	RowGroupCollection empty_source(fixture.info, block_manager, TYPES, 0, 0, 4096);
	empty_source.InitializeEmpty();
	auto data = StoreRowGroups(empty_source, block_manager);
	RowGroupCollection loaded(fixture.info, block_manager, TYPES, 0, 0, 4096);
	loaded.Initialize(*data);
	EXPECT_EQ(loaded.GetRowGroup(0), nullptr);
	EXPECT_TRUE(loaded.GetRowGroups().LoadingDone());

	// A stored row group with one data pointer too few is refused.
	RowGroupPointer short_pointer;
	short_pointer.data_pointers = {MetaBlockPointer(0, 8)};
	try {
		RowGroup row_group(loaded, std::move(short_pointer));
		FAIL() << "a row group with too few columns was built";
	} catch (IOException &ex) {
		EXPECT_NE(std::string(ex.what()).find("Row group column count is unaligned with table column count. "
		                                      "Corrupt file?"),
		          std::string::npos);
	}

	// Statistics of four columns for a two-column table.
	auto bad_stats = make_uniq<PersistentTableData>(2);
	bad_stats->statistics.InitializeEmpty({TYPES[0], TYPES[0], TYPES[0], TYPES[0]});
	RowGroupCollection misaligned(fixture.info, block_manager, TYPES, 0, 0, 4096);
	try {
		misaligned.Initialize(*bad_stats);
		FAIL() << "misaligned statistics were accepted";
	} catch (IOException &ex) {
		EXPECT_NE(std::string(ex.what()).find("Table statistics column count is not aligned with table column "
		                                      "count. Corrupt file?"),
		          std::string::npos);
	}
}

TEST(RowGroup, StoredDeletionsLoadWithTheVersionInformation) {
	StorageFixture fixture(true);
	auto &block_manager = *fixture.block_manager;
	RowGroupCollection source(fixture.info, block_manager, TYPES, 0, 0, 4096);
	source.InitializeEmpty();
	AppendRows(source, 0, 3000);
	// Rows 10 and 2500 deleted and committed.
	RowVersionManager versions(0);
	row_t first[] = {10};
	row_t second[] = {2500 - row_t(DEFAULT_VECTOR_CAPACITY)};
	versions.DeleteRows(0, TRANSACTION_ID_START + 1, first, 1);
	versions.DeleteRows(1, TRANSACTION_ID_START + 1, second, 1);
	DeleteInfo info0;
	info0.count = 1;
	info0.rows = {10};
	versions.CommitDelete(0, 3, info0);
	DeleteInfo info1;
	info1.count = 1;
	info1.rows = {uint16_t(2500 - DEFAULT_VECTOR_CAPACITY)};
	versions.CommitDelete(1, 3, info1);
	auto deletes = versions.Checkpoint(block_manager.GetMetadataManager());
	auto data = StoreRowGroups(source, block_manager, {deletes});

	RowGroupCollection loaded(fixture.info, block_manager, TYPES, 0, 0, 4096);
	loaded.Initialize(*data);
	auto row_group = loaded.GetRowGroup(0);
	ASSERT_NE(row_group, nullptr);
	EXPECT_TRUE(row_group->HasUnloadedDeletes());
	EXPECT_EQ(row_group->GetPartitionStats().count_type, CountType::COUNT_APPROXIMATE);
	EXPECT_EQ(row_group->GetCommittedRowCount(), 2998u);
	EXPECT_FALSE(row_group->HasUnloadedDeletes());
	EXPECT_FALSE(row_group->Fetch(TransactionData(TRANSACTION_ID_START + 9, 4), 10));
	EXPECT_TRUE(row_group->Fetch(TransactionData(TRANSACTION_ID_START + 9, 4), 11));
}

TEST(RowGroup, RowIdColumnFollowsTheCount) {
	StorageFixture fixture;
	RowGroupCollection collection(fixture.info, *fixture.block_manager, TYPES, 0, 0, 4096);
	collection.InitializeEmpty();
	AppendRows(collection, 0, 100);
	auto &row_group = *collection.GetRowGroup(0);
	auto &row_ids = row_group.GetRowIdColumnData();
	EXPECT_EQ(row_ids.count, 100u);
	EXPECT_EQ(&row_group.GetColumn(COLUMN_IDENTIFIER_ROW_ID), &row_ids);
	row_group.SetCount(150);
	EXPECT_EQ(row_ids.count, 150u);
	// An append created version information: the count is approximate from now on.
	EXPECT_EQ(row_group.GetPartitionStats().count_type, CountType::COUNT_APPROXIMATE);
	// Only rows already written to blocks can be described for the log.
	EXPECT_THROW(row_group.SerializeRowGroupInfo(), InternalException);

	ConstantFilter below(ExpressionType::COMPARE_LESSTHAN, Value::BIGINT(0));
	ConstantFilter inside(ExpressionType::COMPARE_EQUAL, Value::BIGINT(50));
	EXPECT_EQ(RowGroup::CheckRowIdFilter(below, 0, 100), FilterPropagateResult::FILTER_ALWAYS_FALSE);
	EXPECT_EQ(RowGroup::CheckRowIdFilter(inside, 0, 100), FilterPropagateResult::NO_PRUNING_POSSIBLE);
}

} // namespace
} // namespace vellum
