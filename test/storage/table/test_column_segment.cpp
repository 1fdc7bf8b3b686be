#include "vellum/common/exception.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/storage/buffer/block_handle.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/storage/compression/string_uncompressed.hpp"
#include "vellum/storage/compression/uncompressed.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/statistics/string_stats.hpp"
#include "vellum/storage/table/append_state.hpp"
#include "vellum/storage/table/column_segment.hpp"
#include "vellum/storage/table/persistent_column_data.hpp"
#include "vellum/storage/table/scan_state.hpp"

#include "table_test_helpers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace vellum {
namespace {

using table_test::StorageFixture;

CompressionFunction &Uncompressed(PhysicalType type) {
	return *CompressionFunctionSet::GetCompressionFunction(CompressionType::COMPRESSION_UNCOMPRESSED, type);
}

unique_ptr<ColumnSegment> NewSegment(StorageFixture &fixture, const LogicalType &type, idx_t start = 0,
                                     idx_t size = 0) {
	auto segment_size = size ? size : fixture.block_manager->GetBlockSize();
	return ColumnSegment::CreateTransientSegment(fixture.db, Uncompressed(type.InternalType()), type, start,
	                                             segment_size, *fixture.block_manager);
}

//! Appends a vector through the segment's append path; returns the rows taken.
idx_t AppendVector(ColumnSegment &segment, ColumnAppendState &state, Vector &vector, idx_t count, idx_t offset = 0) {
	UnifiedVectorFormat format;
	vector.ToUnifiedFormat(offset + count, format);
	return segment.Append(state, format, offset, count);
}

void ScanFlat(ColumnSegment &segment, idx_t row, idx_t count, Vector &result, idx_t result_offset = 0) {
	ColumnScanState state;
	state.row_index = row;
	segment.InitializeScan(state);
	segment.ScanPartial(state, count, result, result_offset);
}

TEST(ColumnSegment, FixedSizeAppendFillsAndReportsFull) {
	StorageFixture fixture;
	auto type = LogicalType(LogicalTypeId::BIGINT);
	auto segment = NewSegment(fixture, type);
	EXPECT_EQ(segment->GetSegmentType(), ColumnSegmentType::TRANSIENT);
	EXPECT_EQ(segment->GetBlockId(), INVALID_BLOCK);
	ColumnAppendState state;
	segment->InitializeAppend(state);

	Vector values(type, 40000);
	auto data = FlatVector::GetData<int64_t>(values);
	for (idx_t i = 0; i < 40000; i++) {
		data[i] = int64_t(i) - 5;
	}
	FlatVector::SetNull(values, 3, true);
	// 262136 usable bytes hold 32767 values of 8 bytes.
	EXPECT_EQ(AppendVector(*segment, state, values, 40000), 32767u);
	EXPECT_EQ(AppendVector(*segment, state, values, 10), 0u);
	EXPECT_EQ(segment->count, 32767u);
	EXPECT_EQ(segment->FinalizeAppend(state), 32767u * 8);

	// The NULL row holds the filler and does not reach the statistics.
	auto &stats = segment->Stats().statistics;
	EXPECT_EQ(NumericStats::Min(stats), Value::BIGINT(-5));
	EXPECT_EQ(NumericStats::Max(stats), Value::BIGINT(32761));
	Vector result(type);
	ScanFlat(*segment, 0, 5, result);
	EXPECT_EQ(FlatVector::GetData<int64_t>(result)[3], std::numeric_limits<int64_t>::min());
	EXPECT_EQ(FlatVector::GetData<int64_t>(result)[4], -1);

	// FetchRow takes the absolute row; row `start` is the segment's first value.
	ColumnFetchState fetch_state;
	segment->FetchRow(fetch_state, 100, result, 7);
	EXPECT_EQ(FlatVector::GetData<int64_t>(result)[7], 95);

	segment->RevertAppend(10);
	EXPECT_EQ(segment->count, 10u);
	segment->RevertAppend(0);
	EXPECT_EQ(segment->count, 0u);
}

TEST(ColumnSegment, WholeVectorScanPointsIntoTheBlock) {
	StorageFixture fixture;
	auto type = LogicalType(LogicalTypeId::INTEGER);
	auto segment = NewSegment(fixture, type, 4096);
	ColumnAppendState append_state;
	segment->InitializeAppend(append_state);
	Vector values(type);
	for (idx_t i = 0; i < DEFAULT_VECTOR_CAPACITY; i++) {
		FlatVector::GetData<int32_t>(values)[i] = int32_t(i * 3);
	}
	AppendVector(*segment, append_state, values, DEFAULT_VECTOR_CAPACITY);

	ColumnScanState state;
	state.row_index = 4096 + 10;
	segment->InitializeScan(state);
	Vector result(type);
	segment->Scan(state, 5, result);
	EXPECT_EQ(FlatVector::GetData<int32_t>(result)[0], 30);
	EXPECT_EQ(FlatVector::GetData<int32_t>(result)[4], 42);

	// Skip with nothing passed over asks the method to skip 0 rows.
	state.internal_index = state.row_index;
	segment->Skip(state);
	EXPECT_EQ(state.internal_index, state.row_index);
}

TEST(ColumnSegment, NullFillersAndStatisticsPerType) {
	StorageFixture fixture;
	struct Case {
		LogicalType type;
		Value value;
	};
	vector<Case> cases = {{LogicalType(LogicalTypeId::BOOLEAN), Value::BOOLEAN(true)},
	                      {LogicalType(LogicalTypeId::UTINYINT), Value::UTINYINT(200)},
	                      {LogicalType(LogicalTypeId::DOUBLE), Value::DOUBLE(2.5)},
	                      {LogicalType(LogicalTypeId::HUGEINT), Value::HUGEINT(hugeint_t(-7))},
	                      {LogicalType(LogicalTypeId::INTERVAL), Value::INTERVAL(1, 2, 3)}};
	for (auto &test_case : cases) {
		SCOPED_TRACE(test_case.type.ToString());
		auto segment = NewSegment(fixture, test_case.type);
		ColumnAppendState state;
		segment->InitializeAppend(state);
		Vector values(test_case.type);
		values.SetValue(0, test_case.value);
		values.SetValue(1, Value(test_case.type));
		EXPECT_EQ(AppendVector(*segment, state, values, 2), 2u);
		Vector result(test_case.type);
		ScanFlat(*segment, 0, 2, result);
		EXPECT_EQ(result.GetValue(0), test_case.value);
		if (test_case.type.id() == LogicalTypeId::DOUBLE) {
			EXPECT_TRUE(std::isnan(FlatVector::GetData<double>(result)[1]));
		}
		if (BaseStatistics::GetStatsType(test_case.type) == StatisticsType::NUMERIC_STATS) {
			EXPECT_TRUE(segment->Stats().statistics.IsConstant());
		}
	}
}

TEST(ColumnSegment, PersistenceRequiresAPersistentSegment) {
	StorageFixture fixture;
	auto segment = NewSegment(fixture, LogicalType(LogicalTypeId::INTEGER));
	try {
		segment->GetDataPointer();
		FAIL() << "a transient segment gave a data pointer";
	} catch (InternalException &ex) {
		EXPECT_NE(std::string(ex.what()).find("Attempting to call ColumnSegment::GetDataPointer on a transient "
		                                      "segment"),
		          std::string::npos);
	}
	// A persistent segment in a block written by someone else.
	auto &buffer_manager = fixture.db.GetBufferManager();
	auto shared_block = buffer_manager.AllocateTemporaryMemory(MemoryTag::IN_MEMORY_TABLE, 4096);
	segment->MarkAsPersistent(shared_block, 64);
	auto pointer = segment->GetDataPointer();
	EXPECT_EQ(pointer.block_pointer.offset, 64u);
	EXPECT_EQ(pointer.compression_type, CompressionType::COMPRESSION_UNCOMPRESSED);
	EXPECT_THROW(segment->MarkAsPersistent(nullptr, 0), InternalException);
}

TEST(ColumnSegment, ResizeKeepsTheBytes) {
	StorageFixture fixture;
	auto type = LogicalType(LogicalTypeId::INTEGER);
	auto segment = NewSegment(fixture, type, 0, 8192);
	ColumnAppendState state;
	segment->InitializeAppend(state);
	Vector values(type);
	for (idx_t i = 0; i < 100; i++) {
		FlatVector::GetData<int32_t>(values)[i] = int32_t(i + 1);
	}
	AppendVector(*segment, state, values, 100);
	segment->FinalizeAppend(state);
	auto old_block = segment->GetBlockId();
	segment->Resize(65536);
	EXPECT_EQ(segment->SegmentSize(), 65536u);
	EXPECT_NE(segment->GetBlockId(), old_block);
	// Nothing else holds these rows yet: under memory pressure they are spilled, not dropped.
	EXPECT_EQ(segment->GetBlock()->GetDestroyBufferUpon(), DestroyBufferUpon::BLOCK);
	Vector result(type);
	ScanFlat(*segment, 0, 100, result);
	EXPECT_EQ(FlatVector::GetData<int32_t>(result)[99], 100);
}

TEST(ValidityUncompressed, AppendScansAndRevert) {
	StorageFixture fixture;
	auto type = LogicalType(LogicalTypeId::VALIDITY);
	auto segment = NewSegment(fixture, type);
	ColumnAppendState state;
	segment->InitializeAppend(state);
	// A segment of the default size holds 1023 chunks of 2048 rows.
	EXPECT_EQ(segment->SegmentSize() / 256 * 2048, 2095104u);

	Vector values(LogicalType(LogicalTypeId::INTEGER));
	EXPECT_EQ(AppendVector(*segment, state, values, 100), 100u);
	EXPECT_TRUE(segment->Stats().statistics.CanHaveNoNull());
	EXPECT_FALSE(segment->Stats().statistics.CanHaveNull());
	FlatVector::SetNull(values, 3, true);
	FlatVector::SetNull(values, 70, true);
	EXPECT_EQ(AppendVector(*segment, state, values, 100), 100u);
	EXPECT_TRUE(segment->Stats().statistics.CanHaveNull());
	EXPECT_EQ(segment->FinalizeAppend(state), 256u);

	// An unaligned scan of rows 100..199 into result offset 30 leaves the other rows alone.
	Vector result(LogicalType(LogicalTypeId::INTEGER));
	FlatVector::Validity(result).SetInvalid(0);
	FlatVector::Validity(result).SetInvalid(150);
	ScanFlat(*segment, 100, 100, result, 30);
	auto &mask = FlatVector::Validity(result);
	EXPECT_FALSE(mask.RowIsValid(0));
	EXPECT_TRUE(mask.RowIsValid(29));
	EXPECT_FALSE(mask.RowIsValid(33));
	EXPECT_FALSE(mask.RowIsValid(100));
	EXPECT_TRUE(mask.RowIsValid(129));
	EXPECT_FALSE(mask.RowIsValid(150));

	// An aligned scan of valid rows leaves a result without bitmap.
	Vector clean(LogicalType(LogicalTypeId::INTEGER));
	ColumnScanState aligned;
	aligned.row_index = 0;
	segment->InitializeScan(aligned);
	segment->Scan(aligned, 64, clean);
	EXPECT_TRUE(FlatVector::Validity(clean).AllValid());

	// Reverting to the NULL row 103 makes its bit valid again, so a later append starts clean.
	segment->RevertAppend(103);
	EXPECT_EQ(segment->count, 103u);
	ColumnFetchState fetch_state;
	Vector fetched(LogicalType(LogicalTypeId::INTEGER));
	segment->FetchRow(fetch_state, 103, fetched, 0);
	EXPECT_TRUE(FlatVector::Validity(fetched).RowIsValid(0));
}

TEST(StringUncompressed, LayoutOfDictionaryStringsAndMarkers) {
	StorageFixture fixture;
	auto type = LogicalType(LogicalTypeId::VARCHAR);
	auto segment = NewSegment(fixture, type);
	ColumnAppendState state;
	segment->InitializeAppend(state);
	std::string big(5000, 'z');
	Vector values(type);
	values.SetValue(0, Value("a"));
	values.SetValue(1, Value(type));
	values.SetValue(2, Value(big));
	values.SetValue(3, Value(type));
	values.SetValue(4, Value("bc"));
	EXPECT_EQ(AppendVector(*segment, state, values, 5), 5u);

	auto &buffer_manager = fixture.db.GetBufferManager();
	auto handle = buffer_manager.Pin(segment->GetBlock());
	auto dictionary = UncompressedStringStorage::GetDictionary(*segment, handle);
	EXPECT_EQ(dictionary.size, 15u);
	EXPECT_EQ(dictionary.end, 262136u);
	auto offsets = reinterpret_cast<int32_t *>(handle.Ptr() + sizeof(StringDictionaryContainer));
	EXPECT_EQ(offsets[0], 1);
	EXPECT_EQ(offsets[1], 1);
	EXPECT_EQ(offsets[2], -13);
	EXPECT_EQ(offsets[3], -13);
	EXPECT_EQ(offsets[4], 15);

	Vector result(type);
	ScanFlat(*segment, 0, 5, result);
	auto strings = FlatVector::GetData<string_t>(result);
	EXPECT_EQ(strings[0].GetString(), "a");
	EXPECT_EQ(strings[2].GetString(), big);
	EXPECT_EQ(strings[4].GetString(), "bc");
	EXPECT_EQ(StringStats::MaxStringLength(segment->Stats().statistics), 5000u);

	ColumnFetchState fetch_state;
	Vector fetched(type);
	segment->FetchRow(fetch_state, 2, fetched, 0);
	EXPECT_EQ(FlatVector::GetData<string_t>(fetched)[0].GetString(), big);

	// Closing the segment moves the dictionary behind the offsets.
	auto used = segment->FinalizeAppend(state);
	EXPECT_EQ(used, 8u + 5 * 4 + 15);
	Vector compacted(type);
	ScanFlat(*segment, 0, 5, compacted);
	EXPECT_EQ(FlatVector::GetData<string_t>(compacted)[2].GetString(), big);
	EXPECT_EQ(FlatVector::GetData<string_t>(compacted)[4].GetString(), "bc");
}

TEST(StringUncompressed, SegmentFullStopsBeforeTheRow) {
	StorageFixture fixture;
	auto type = LogicalType(LogicalTypeId::VARCHAR);
	auto segment = NewSegment(fixture, type);
	ColumnAppendState state;
	segment->InitializeAppend(state);
	std::string hundred(100, 'x');
	Vector values(type, 3000);
	for (idx_t i = 0; i < 3000; i++) {
		FlatVector::GetData<string_t>(values)[i] = StringVector::AddString(values, hundred);
	}
	// 104 bytes per row against 262128 free bytes.
	EXPECT_EQ(AppendVector(*segment, state, values, 3000), 2520u);
	EXPECT_EQ(AppendVector(*segment, state, values, 1), 0u);
}

} // namespace
} // namespace vellum
