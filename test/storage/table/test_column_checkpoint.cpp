#include "vellum/common/exception.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/compression/string_uncompressed.hpp"
#include "vellum/storage/partial_block_manager.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/column_checkpoint_state.hpp"
#include "vellum/storage/table/column_data.hpp"
#include "vellum/storage/table/row_group.hpp"
#include "vellum/storage/table/row_group_collection.hpp"
#include "vellum/storage/table/row_id_column_data.hpp"
#include "vellum/storage/table/scan_state.hpp"
#include "vellum/storage/table/standard_column_data.hpp"
#include "vellum/storage/table_storage_info.hpp"

#include "table_test_helpers.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace vellum {
namespace {

using table_test::StorageFixture;

//! A column of one row group with `count` rows, appended vector by vector.
shared_ptr<ColumnData> MakeColumn(StorageFixture &fixture, const LogicalType &type, idx_t count,
                                  const std::function<Value(idx_t)> &value, idx_t start = 0) {
	auto column = ColumnData::CreateColumn(*fixture.block_manager, *fixture.info, 0, start, type);
	ColumnAppendState state;
	column->InitializeAppend(state);
	for (idx_t offset = 0; offset < count; offset += DEFAULT_VECTOR_CAPACITY) {
		auto chunk_count = count - offset < DEFAULT_VECTOR_CAPACITY ? count - offset : DEFAULT_VECTOR_CAPACITY;
		Vector vector(type);
		for (idx_t r = 0; r < chunk_count; r++) {
			vector.SetValue(r, value(offset + r));
		}
		column->Append(state, vector, chunk_count);
	}
	return column;
}

//! Every row of the column compared with the expected values.
void ExpectRows(ColumnData &column, idx_t count, const std::function<Value(idx_t)> &value) {
	ColumnScanState state;
	state.Initialize(column.type);
	column.InitializeScan(state);
	idx_t row = 0;
	for (idx_t vector_index = 0; row < count; vector_index++) {
		Vector result(column.type);
		auto scanned = column.ScanCommitted(vector_index, state, result, false);
		ASSERT_GT(scanned, 0u);
		for (idx_t r = 0; r < scanned; r++, row++) {
			ASSERT_TRUE(Value::NotDistinctFrom(result.GetValue(r), value(row)))
			    << "row " << row << ": " << result.GetValue(r).ToString() << " vs " << value(row).ToString();
		}
	}
	EXPECT_EQ(row, count);
}

//! What a row group writer provides to the column checkpoint: a partial block manager of the
//! database file and one compression type per column.
struct CheckpointFrame {
	explicit CheckpointFrame(StorageFixture &fixture, idx_t column_count = 1, idx_t row_group_start = 0,
	                         idx_t row_group_count = 0)
	    : partial_block_manager(QueryContext(), *fixture.block_manager, PartialBlockType::FILE_CHECKPOINT),
	      compression_types(column_count, CompressionType::COMPRESSION_AUTO),
	      write_info(partial_block_manager, compression_types),
	      collection(fixture.info, *fixture.block_manager, {LogicalType::INTEGER}, row_group_start, 0,
	                 DEFAULT_ROW_GROUP_SIZE),
	      row_group(collection, row_group_start, row_group_count) {
	}

	unique_ptr<ColumnCheckpointState> Checkpoint(ColumnData &column, idx_t column_idx = 0) {
		ColumnCheckpointInfo info(write_info, column_idx);
		return column.Checkpoint(row_group, info);
	}

	PartialBlockManager partial_block_manager;
	vector<CompressionType> compression_types;
	RowGroupWriteInfo write_info;
	RowGroupCollection collection;
	RowGroup row_group;
};

//! The stored description written and read back: the column rebuilt from it at `start`.
shared_ptr<ColumnData> Reload(StorageFixture &fixture, const PersistentColumnData &data, const LogicalType &type,
                              idx_t start = 0) {
	MemoryStream stream;
	BinarySerializer::Serialize(data, stream);
	stream.Rewind();
	return ColumnData::Deserialize(*fixture.block_manager, *fixture.info, 0, start, stream, type);
}

Value DistinctInt(idx_t row) {
	return Value::INTEGER(int32_t(row * 3) - 50000);
}

} // namespace

TEST(ColumnCheckpoint, ConstantColumnIsStoredWithoutBlocks) {
	StorageFixture fixture(true);
	auto column = MakeColumn(fixture, LogicalType::INTEGER, 5000, [](idx_t) { return Value::INTEGER(7); });
	CheckpointFrame frame(fixture, 1, 0, 5000);
	auto state = frame.Checkpoint(*column);
	frame.partial_block_manager.FlushPartialBlocks();

	auto data = state->ToPersistentData();
	ASSERT_EQ(data.pointers.size(), 1u);
	EXPECT_EQ(data.pointers[0].block_pointer.block_id, INVALID_BLOCK);
	EXPECT_EQ(data.pointers[0].block_pointer.offset, 0u);
	EXPECT_EQ(data.pointers[0].compression_type, CompressionType::COMPRESSION_CONSTANT);
	EXPECT_EQ(data.pointers[0].tuple_count, 5000u);
	// No row is NULL: the NULL mask is constant as well.
	ASSERT_EQ(data.child_columns.size(), 1u);
	ASSERT_EQ(data.child_columns[0].pointers.size(), 1u);
	EXPECT_EQ(data.child_columns[0].pointers[0].compression_type, CompressionType::COMPRESSION_CONSTANT);
	EXPECT_EQ(data.child_columns[0].pointers[0].block_pointer.block_id, INVALID_BLOCK);

	// The column itself now reads from its constant segments.
	ExpectRows(*column, 5000, [](idx_t) { return Value::INTEGER(7); });
	ColumnScanState scan;
	scan.Initialize(column->type);
	column->InitializeScan(scan);
	Vector result(column->type);
	column->ScanCommitted(0, scan, result, false);
	EXPECT_EQ(result.GetVectorType(), VectorType::CONSTANT_VECTOR);

	auto reloaded = Reload(fixture, data, LogicalType::INTEGER);
	ExpectRows(*reloaded, 5000, [](idx_t) { return Value::INTEGER(7); });
	EXPECT_EQ(NumericStats::Min(*reloaded->GetStatistics()), Value::INTEGER(7));
}

TEST(ColumnCheckpoint, ValuesWithNullsKeepAConstantValueSegmentAndAStoredMask) {
	StorageFixture fixture(true);
	auto value = [](idx_t row) { return row % 10 == 3 ? Value(LogicalType::INTEGER) : Value::INTEGER(7); };
	auto column = MakeColumn(fixture, LogicalType::INTEGER, 3000, value);
	CheckpointFrame frame(fixture, 1, 0, 3000);
	auto state = frame.Checkpoint(*column);
	frame.partial_block_manager.FlushPartialBlocks();
	auto data = state->ToPersistentData();
	ASSERT_EQ(data.pointers.size(), 1u);
	EXPECT_EQ(data.pointers[0].compression_type, CompressionType::COMPRESSION_CONSTANT);
	ASSERT_EQ(data.child_columns[0].pointers.size(), 1u);
	auto &mask = data.child_columns[0].pointers[0];
	EXPECT_EQ(mask.compression_type, CompressionType::COMPRESSION_UNCOMPRESSED);
	EXPECT_NE(mask.block_pointer.block_id, INVALID_BLOCK);
	ExpectRows(*column, 3000, value);
	ExpectRows(*Reload(fixture, data, LogicalType::INTEGER), 3000, value);
}

TEST(ColumnCheckpoint, AllNullColumnHasAConstantNullMask) {
	StorageFixture fixture(true);
	auto value = [](idx_t) { return Value(LogicalType::BIGINT); };
	auto column = MakeColumn(fixture, LogicalType::BIGINT, 300, value);
	CheckpointFrame frame(fixture, 1, 0, 300);
	auto state = frame.Checkpoint(*column);
	auto data = state->ToPersistentData();
	EXPECT_EQ(data.child_columns[0].pointers[0].compression_type, CompressionType::COMPRESSION_CONSTANT);
	EXPECT_TRUE(data.child_columns[0].pointers[0].statistics.CanHaveNull());
	ExpectRows(*column, 300, value);

	// A constant NULL mask turns a constant vector NULL and marks flat rows NULL.
	ColumnScanState scan;
	scan.Initialize(column->type);
	column->InitializeScan(scan);
	Vector result(column->type);
	column->ScanCommitted(0, scan, result, false);
	EXPECT_TRUE(result.GetValue(0).IsNull());
	EXPECT_TRUE(result.GetValue(299).IsNull());
}

TEST(ColumnCheckpoint, DistinctValuesFillUncompressedSegmentsToCapacity) {
	StorageFixture fixture(true);
	auto column = MakeColumn(fixture, LogicalType::INTEGER, 100000, DistinctInt);
	CheckpointFrame frame(fixture, 1, 0, 100000);
	auto state = frame.Checkpoint(*column);
	auto stats = state->GetStatistics();
	EXPECT_EQ(NumericStats::Min(*stats), DistinctInt(0));
	EXPECT_EQ(NumericStats::Max(*stats), DistinctInt(99999));
	frame.partial_block_manager.FlushPartialBlocks();

	auto data = state->ToPersistentData();
	auto block_size = fixture.block_manager->GetBlockSize();
	auto first_rows = block_size / sizeof(int32_t);
	ASSERT_EQ(data.pointers.size(), 2u);
	EXPECT_EQ(data.pointers[0].tuple_count, first_rows);
	EXPECT_EQ(data.pointers[1].row_start, first_rows);
	EXPECT_EQ(data.pointers[1].tuple_count, 100000u - first_rows);
	EXPECT_EQ(data.pointers[0].compression_type, CompressionType::COMPRESSION_UNCOMPRESSED);
	EXPECT_NE(data.pointers[0].block_pointer.block_id, data.pointers[1].block_pointer.block_id);
	EXPECT_TRUE(column->IsPersistent());
	ExpectRows(*column, 100000, DistinctInt);
	ExpectRows(*Reload(fixture, data, LogicalType::INTEGER), 100000, DistinctInt);
}

TEST(ColumnCheckpoint, DataPointersRunFromTheRowGroupStart) {
	StorageFixture fixture(true);
	idx_t start = 122880;
	auto column = MakeColumn(fixture, LogicalType::BIGINT, 40000, [](idx_t row) { return Value::BIGINT(row); }, start);
	CheckpointFrame frame(fixture, 1, start, 40000);
	auto state = frame.Checkpoint(*column);
	frame.partial_block_manager.FlushPartialBlocks();
	auto data = state->ToPersistentData();
	ASSERT_GE(data.pointers.size(), 2u);
	EXPECT_EQ(data.pointers[0].row_start, start);
	for (idx_t i = 1; i < data.pointers.size(); i++) {
		EXPECT_EQ(data.pointers[i].row_start, data.pointers[i - 1].row_start + data.pointers[i - 1].tuple_count);
	}
	// Read back at another start, the pointers are renumbered from there.
	auto reloaded = Reload(fixture, data, LogicalType::BIGINT, 0);
	EXPECT_EQ(reloaded->start, 0u);
	ExpectRows(*reloaded, 40000, [](idx_t row) { return Value::BIGINT(row); });
}

TEST(ColumnCheckpoint, SmallSegmentsShareOneBlock) {
	StorageFixture fixture(true);
	auto value_a = [](idx_t row) { return Value::INTEGER(int32_t(row)); };
	auto value_b = [](idx_t row) {
		return row % 10 == 0 ? Value(LogicalType::INTEGER) : Value::INTEGER(int32_t(row) * -2);
	};
	auto a = MakeColumn(fixture, LogicalType::INTEGER, 100, value_a);
	auto b = MakeColumn(fixture, LogicalType::INTEGER, 100, value_b);
	CheckpointFrame frame(fixture, 2, 0, 100);
	auto state_a = frame.Checkpoint(*a, 0);
	auto state_b = frame.Checkpoint(*b, 1);
	EXPECT_EQ(frame.partial_block_manager.OpenBlockCount(), 1u);
	frame.partial_block_manager.FlushPartialBlocks();
	EXPECT_EQ(frame.partial_block_manager.OpenBlockCount(), 0u);

	auto data_a = state_a->ToPersistentData();
	auto data_b = state_b->ToPersistentData();
	auto &pointer_a = data_a.pointers[0].block_pointer;
	auto &pointer_b = data_b.pointers[0].block_pointer;
	EXPECT_EQ(pointer_a.offset, 0u);
	EXPECT_EQ(pointer_a.block_id, pointer_b.block_id);
	EXPECT_GT(pointer_b.offset, 0u);
	// The mask of b (it has NULLs) went into the same block too; a's is constant.
	EXPECT_EQ(data_a.child_columns[0].pointers[0].block_pointer.block_id, INVALID_BLOCK);
	EXPECT_EQ(data_b.child_columns[0].pointers[0].block_pointer.block_id, pointer_a.block_id);
	ExpectRows(*a, 100, value_a);
	ExpectRows(*b, 100, value_b);
	ExpectRows(*Reload(fixture, data_a, LogicalType::INTEGER), 100, value_a);
	ExpectRows(*Reload(fixture, data_b, LogicalType::INTEGER), 100, value_b);
}

TEST(ColumnCheckpoint, StringsWithBigStringsGoToOverflowBlocks) {
	StorageFixture fixture(true);
	auto value = [](idx_t row) {
		if (row % 11 == 4) {
			return Value(LogicalType::VARCHAR);
		}
		if (row % 500 == 7) {
			// Bigger than a block: the string continues over several overflow blocks.
			return Value(std::string(row == 7 ? 600000 : 5000, char('a' + row % 26)));
		}
		return Value("string number " + std::to_string(row));
	};
	auto column = MakeColumn(fixture, LogicalType::VARCHAR, 3000, value);
	CheckpointFrame frame(fixture, 1, 0, 3000);
	auto state = frame.Checkpoint(*column);
	frame.partial_block_manager.FlushPartialBlocks();
	auto data = state->ToPersistentData();
	ASSERT_EQ(data.pointers.size(), 1u);
	ASSERT_NE(data.pointers[0].segment_state, nullptr);
	// 600000 bytes take three blocks; the five-thousand-byte strings follow in further ones.
	EXPECT_GE(data.pointers[0].segment_state->Cast<SerializedStringSegmentState>().blocks.size(), 3u);
	ExpectRows(*column, 3000, value);
	ExpectRows(*Reload(fixture, data, LogicalType::VARCHAR), 3000, value);

	vector<ColumnSegmentInfo> info;
	column->GetColumnSegmentInfo(0, {0}, info);
	ASSERT_EQ(info.size(), 2u);
	EXPECT_FALSE(info[0].additional_blocks.empty());
	EXPECT_EQ(info[0].segment_info.rfind("Overflow String Block Ids: ", 0), 0u);
}

TEST(ColumnCheckpoint, SmallStringSegmentsAreCompacted) {
	StorageFixture fixture(true);
	auto value = [](idx_t row) {
		return row % 7 == 0 ? Value(LogicalType::VARCHAR) : Value("s" + std::to_string(row));
	};
	auto column = MakeColumn(fixture, LogicalType::VARCHAR, 1000, value);
	CheckpointFrame frame(fixture, 1, 0, 1000);
	auto state = frame.Checkpoint(*column);
	// A compacted segment is much smaller than a block, so the validity shares its block.
	EXPECT_EQ(frame.partial_block_manager.OpenBlockCount(), 1u);
	frame.partial_block_manager.FlushPartialBlocks();
	auto data = state->ToPersistentData();
	EXPECT_EQ(data.pointers[0].block_pointer.offset, 0u);
	EXPECT_EQ(data.child_columns[0].pointers[0].block_pointer.block_id, data.pointers[0].block_pointer.block_id);
	ExpectRows(*Reload(fixture, data, LogicalType::VARCHAR), 1000, value);
}

TEST(ColumnCheckpoint, NestedColumnsRoundTrip) {
	StorageFixture fixture(true);
	auto list_type = LogicalType::LIST(LogicalType::INTEGER);
	auto struct_type = LogicalType::STRUCT(
	    {{"a", LogicalType::INTEGER}, {"b", LogicalType::VARCHAR}, {"c", LogicalType::LIST(LogicalType::BIGINT)}});
	auto array_type = LogicalType::ARRAY(LogicalType::SMALLINT, 3);
	auto list_value = [&](idx_t row) {
		if (row % 9 == 1) {
			return Value(list_type);
		}
		vector<Value> children;
		for (idx_t i = 0; i < row % 4; i++) {
			children.push_back(i == 2 ? Value(LogicalType::INTEGER) : Value::INTEGER(int32_t(row + i)));
		}
		return Value::LIST(LogicalType::INTEGER, children);
	};
	auto struct_value = [&](idx_t row) {
		if (row % 7 == 2) {
			return Value(struct_type);
		}
		child_list_t<Value> fields;
		fields.emplace_back("a", Value::INTEGER(int32_t(row)));
		fields.emplace_back("b", row % 5 == 0 ? Value(LogicalType::VARCHAR) : Value("v" + std::to_string(row)));
		fields.emplace_back("c", Value::LIST(LogicalType::BIGINT, {Value::BIGINT(row), Value::BIGINT(-1)}));
		return Value::STRUCT(std::move(fields));
	};
	auto array_value = [&](idx_t row) {
		if (row % 6 == 0) {
			return Value(array_type);
		}
		return Value::ARRAY(LogicalType::SMALLINT, {Value::SMALLINT(int16_t(row % 100)), Value::SMALLINT(1),
		                                            Value(LogicalType::SMALLINT)});
	};
	struct Case {
		LogicalType type;
		std::function<Value(idx_t)> value;
		idx_t children;
	};
	vector<Case> cases = {{list_type, list_value, 2}, {struct_type, struct_value, 4}, {array_type, array_value, 2}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.type.ToString());
		auto column = MakeColumn(fixture, test_case.type, 2049, test_case.value);
		CheckpointFrame frame(fixture, 1, 0, 2049);
		auto state = frame.Checkpoint(*column);
		auto stats = state->GetStatistics();
		ASSERT_NE(stats, nullptr);
		frame.partial_block_manager.FlushPartialBlocks();
		auto data = state->ToPersistentData();
		EXPECT_EQ(data.child_columns.size(), test_case.children);
		ExpectRows(*column, 2049, test_case.value);
		ExpectRows(*Reload(fixture, data, test_case.type), 2049, test_case.value);
	}
}

TEST(ColumnCheckpoint, UnchangedStoredColumnKeepsItsSegments) {
	StorageFixture fixture(true);
	auto column = MakeColumn(fixture, LogicalType::INTEGER, 5000, DistinctInt);
	PersistentColumnData first_data(PhysicalType::INT32);
	{
		CheckpointFrame frame(fixture, 1, 0, 5000);
		auto state = frame.Checkpoint(*column);
		frame.partial_block_manager.FlushPartialBlocks();
		first_data = state->ToPersistentData();
	}
	EXPECT_FALSE(column->HasAnyChanges());
	CheckpointFrame frame(fixture, 1, 0, 5000);
	auto state = frame.Checkpoint(*column);
	// Nothing was written: no block was opened for the second checkpoint.
	EXPECT_EQ(frame.partial_block_manager.OpenBlockCount(), 0u);
	auto data = state->ToPersistentData();
	ASSERT_EQ(data.pointers.size(), first_data.pointers.size());
	EXPECT_EQ(data.pointers[0].block_pointer.block_id, first_data.pointers[0].block_pointer.block_id);
	EXPECT_EQ(data.child_columns[0].pointers[0].block_pointer.block_id,
	          first_data.child_columns[0].pointers[0].block_pointer.block_id);
	ExpectRows(*column, 5000, DistinctInt);
}

TEST(ColumnCheckpoint, EmptyColumnHasNoPointers) {
	StorageFixture fixture(true);
	auto column = ColumnData::CreateColumn(*fixture.block_manager, *fixture.info, 0, 0, LogicalType::DOUBLE);
	CheckpointFrame frame(fixture);
	auto state = frame.Checkpoint(*column);
	auto data = state->ToPersistentData();
	EXPECT_TRUE(data.pointers.empty());
	ASSERT_EQ(data.child_columns.size(), 1u);
	EXPECT_TRUE(data.child_columns[0].pointers.empty());
	auto stats = state->GetStatistics();
	ASSERT_NE(stats, nullptr);
	// The statistics were handed over: the state keeps none.
	EXPECT_EQ(state->GetStatistics(), nullptr);
}

TEST(ColumnCheckpoint, RowIdColumnCannotBeCheckpointed) {
	StorageFixture fixture(true);
	RowIdColumnData row_ids(*fixture.block_manager, *fixture.info, 0);
	CheckpointFrame frame(fixture);
	ColumnCheckpointInfo info(frame.write_info, 0);
	try {
		row_ids.Checkpoint(frame.row_group, info);
		FAIL() << "expected an error";
	} catch (InternalException &ex) {
		EXPECT_NE(std::string(ex.what()).find("RowIdColumnData cannot be checkpointed"), std::string::npos);
	}
}

TEST(ColumnCheckpoint, OversizedSegmentIsRejected) {
	StorageFixture fixture(true);
	auto column = MakeColumn(fixture, LogicalType::INTEGER, 10, DistinctInt);
	CheckpointFrame frame(fixture, 1, 0, 10);
	ColumnCheckpointState state(frame.row_group, *column, frame.partial_block_manager);
	state.global_stats = BaseStatistics::CreateEmpty(LogicalType::INTEGER).ToUnique();
	auto segment = ColumnSegment::CreateTransientSegment(fixture.db, column->GetSegmentTree().GetRootSegment()->GetCompressionFunction(),
	                                                     LogicalType::INTEGER, 0, 1024, *fixture.block_manager);
	try {
		state.FlushSegmentInternal(std::move(segment), fixture.block_manager->GetBlockSize() + 1);
		FAIL() << "expected an error";
	} catch (InternalException &ex) {
		EXPECT_NE(std::string(ex.what()).find("segment size exceeds block size"), std::string::npos);
	}
	// A segment without rows leaves no trace.
	auto empty = ColumnSegment::CreateTransientSegment(fixture.db, column->GetSegmentTree().GetRootSegment()->GetCompressionFunction(),
	                                                   LogicalType::INTEGER, 0, 1024, *fixture.block_manager);
	state.FlushSegmentInternal(std::move(empty), 0);
	EXPECT_TRUE(state.data_pointers.empty());
}

TEST(ColumnCheckpoint, PartialBlocksMergeAtAnOffset) {
	StorageFixture fixture(true);
	auto &block_manager = *fixture.block_manager;
	auto column = MakeColumn(fixture, LogicalType::INTEGER, 10, DistinctInt);
	auto &function = column->GetSegmentTree().GetRootSegment()->GetCompressionFunction();
	auto block_size = block_manager.GetBlockSize();
	auto make_segment = [&]() {
		return ColumnSegment::CreateTransientSegment(fixture.db, function, LogicalType::INTEGER, 0, block_size,
		                                             block_manager);
	};
	auto first = make_segment();
	auto second = make_segment();
	auto third = make_segment();
	PartialBlockState state;
	state.block_size = uint32_t(block_size);
	PartialBlockForCheckpoint target(*column, *first, state, block_manager);
	PartialBlockForCheckpoint other(*column, *second, state, block_manager);
	other.AddSegmentToTail(*column, *third, 4096);
	target.Merge(other, 8192, 8192);
	ASSERT_EQ(target.segments.size(), 3u);
	EXPECT_EQ(target.segments[0].offset_in_block, 0u);
	EXPECT_EQ(target.segments[1].offset_in_block, 8192u);
	EXPECT_EQ(target.segments[2].offset_in_block, 12288u);
	EXPECT_TRUE(other.IsFlushed());
	target.Clear();
	EXPECT_TRUE(target.IsFlushed());
	try {
		target.Flush(QueryContext(), 0);
		FAIL() << "expected an error";
	} catch (InternalException &ex) {
		EXPECT_NE(std::string(ex.what()).find("already flushed"), std::string::npos);
	}
}

TEST(ColumnCheckpoint, SegmentInfoListsValuesAndMask) {
	StorageFixture fixture(true);
	auto column = MakeColumn(fixture, LogicalType::INTEGER, 100, DistinctInt);
	vector<ColumnSegmentInfo> info;
	column->GetColumnSegmentInfo(3, {0}, info);
	ASSERT_EQ(info.size(), 2u);
	EXPECT_EQ(info[0].column_path, "[0]");
	EXPECT_EQ(info[0].segment_type, "INTEGER");
	EXPECT_EQ(info[0].compression_type, "Uncompressed");
	EXPECT_EQ(info[0].row_group_index, 3u);
	EXPECT_FALSE(info[0].persistent);
	EXPECT_EQ(info[1].column_path, "[0, 0]");
	EXPECT_EQ(info[1].segment_type, "VALIDITY");
	EXPECT_EQ(info[1].segment_idx, 0u);

	CheckpointFrame frame(fixture, 1, 0, 100);
	auto state = frame.Checkpoint(*column);
	frame.partial_block_manager.FlushPartialBlocks();
	info.clear();
	column->GetColumnSegmentInfo(0, {0}, info);
	ASSERT_EQ(info.size(), 2u);
	EXPECT_TRUE(info[0].persistent);
	EXPECT_NE(info[0].block_id, INVALID_BLOCK);
	// The mask of a column without NULLs is constant.
	EXPECT_EQ(info[1].compression_type, "Constant");
}

} // namespace vellum
