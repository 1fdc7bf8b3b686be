#include "vellum/common/exception.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/execution/reservoir_sample.hpp"
#include "vellum/parser/column_list.hpp"
#include "vellum/storage/statistics/numeric_stats.hpp"
#include "vellum/storage/table/persistent_table_data.hpp"
#include "vellum/storage/table/table_statistics.hpp"

#include <gtest/gtest.h>

namespace vellum {
namespace {

vector<LogicalType> Types() {
	return {LogicalType(LogicalTypeId::INTEGER), LogicalType(LogicalTypeId::VARCHAR),
	        LogicalType::LIST(LogicalType(LogicalTypeId::BIGINT))};
}

ColumnList Columns() {
	ColumnList columns;
	auto types = Types();
	for (idx_t i = 0; i < types.size(); i++) {
		columns.AddColumn(ColumnDefinition("c" + std::to_string(i), types[i]));
	}
	return columns;
}

//! Serializes the statistics, reads them back into table data for the given columns, and
//! initializes `target` from that data, as a loaded table does.
void RoundTrip(const TableStatistics &stats, TableStatistics &target, ColumnList &columns,
               bool write_default_values = false) {
	PersistentTableData data(columns.PhysicalColumnCount());
	MemoryStream stream;
	SerializationOptions options;
	options.write_default_values = write_default_values;
	BinarySerializer serializer(stream, options);
	serializer.OnObjectBegin();
	stats.Serialize(serializer);
	serializer.OnObjectEnd();
	stream.Rewind();
	BinaryDeserializer deserializer(stream);
	deserializer.OnObjectBegin();
	data.statistics.Deserialize(deserializer, columns);
	deserializer.OnObjectEnd();
	target.Initialize(Types(), data);
}

TEST(TableStatistics, EmptyStatisticsAndSample) {
	TableStatistics stats;
	stats.InitializeEmpty(Types());
	EXPECT_FALSE(stats.Empty());
	EXPECT_EQ(stats.ColumnCount(), 3u);
	auto lock = stats.GetLock();
	EXPECT_FALSE(stats.GetStats(*lock, 0).Statistics().CanHaveNull());
	auto sample = stats.GetTableSample(*lock);
	ASSERT_NE(sample, nullptr);
	EXPECT_EQ(sample->type, SampleType::RESERVOIR_SAMPLE);
	EXPECT_EQ(sample->Cast<ReservoirSample>().sample_count, 2048u);
	// Taken out: the second call returns nothing.
	EXPECT_EQ(stats.GetTableSample(*lock), nullptr);
	stats.SetTableSample(*lock, make_uniq<ReservoirSample>(2048));
	stats.DestroyTableSample(*lock);
	EXPECT_TRUE(stats.GetTableSample(*lock)->destroyed);
}

TEST(TableStatistics, MergeAndCopyAreIndependent) {
	TableStatistics stats;
	stats.InitializeEmpty(Types());
	auto update = NumericStats::CreateEmpty(LogicalType(LogicalTypeId::INTEGER));
	NumericStats::Update<int32_t>(update, 42);
	stats.MergeStats(0, update);
	TableStatistics copy;
	stats.CopyStats(copy);
	auto more = NumericStats::CreateEmpty(LogicalType(LogicalTypeId::INTEGER));
	NumericStats::Update<int32_t>(more, 100);
	stats.MergeStats(0, more);
	EXPECT_EQ(NumericStats::Max(*stats.CopyStats(0)), Value::INTEGER(100));
	EXPECT_EQ(NumericStats::Max(*copy.CopyStats(0)), Value::INTEGER(42));

	// Merging a whole table's statistics folds every column in.
	stats.MergeStats(copy);
	EXPECT_EQ(NumericStats::Min(*stats.CopyStats(0)), Value::INTEGER(42));
	EXPECT_THROW(stats.CopyStats(7), InternalException);
}

TEST(TableStatistics, SerializeKeepsTheOwnSample) {
	TableStatistics stats;
	stats.InitializeEmpty(Types());
	auto update = NumericStats::CreateEmpty(LogicalType(LogicalTypeId::INTEGER));
	NumericStats::Update<int32_t>(update, -8);
	stats.MergeStats(0, update);
	auto columns = Columns();
	TableStatistics loaded;
	RoundTrip(stats, loaded, columns);
	EXPECT_EQ(loaded.ColumnCount(), 3u);
	EXPECT_EQ(NumericStats::Min(*loaded.CopyStats(0)), Value::INTEGER(-8));
	{
		// Writing did not take or change the table's own sample.
		auto lock = stats.GetLock();
		auto own = stats.GetTableSample(*lock);
		ASSERT_NE(own, nullptr);
		EXPECT_FALSE(own->destroyed);
	}
	auto lock = loaded.GetLock();
	auto sample = loaded.GetTableSample(*lock);
	ASSERT_NE(sample, nullptr);
	EXPECT_FALSE(sample->destroyed);

	// Without a sample only the column statistics are written; reading gives a destroyed one.
	TableStatistics without_sample;
	without_sample.InitializeEmpty(Types());
	{
		auto sample_lock = without_sample.GetLock();
		without_sample.GetTableSample(*sample_lock);
	}
	TableStatistics reloaded;
	RoundTrip(without_sample, reloaded, columns);
	auto reloaded_lock = reloaded.GetLock();
	auto destroyed = reloaded.GetTableSample(*reloaded_lock);
	ASSERT_NE(destroyed, nullptr);
	EXPECT_TRUE(destroyed->destroyed);

	TableStatistics with_defaults;
	RoundTrip(without_sample, with_defaults, columns, true);
	EXPECT_EQ(with_defaults.ColumnCount(), 3u);
}

TEST(TableStatistics, InitializeFromTableDataChecksTheColumnCount) {
	PersistentTableData data(3);
	data.statistics.InitializeEmpty(Types());
	TableStatistics stats;
	stats.Initialize(Types(), data);
	EXPECT_EQ(stats.ColumnCount(), 3u);
	EXPECT_TRUE(data.statistics.Empty());

	PersistentTableData four(3);
	four.statistics.InitializeEmpty({LogicalType(LogicalTypeId::INTEGER), LogicalType(LogicalTypeId::INTEGER),
	                                 LogicalType(LogicalTypeId::INTEGER), LogicalType(LogicalTypeId::INTEGER)});
	TableStatistics misaligned;
	try {
		misaligned.Initialize(Types(), four);
		FAIL() << "misaligned statistics were accepted";
	} catch (IOException &ex) {
		EXPECT_NE(std::string(ex.what()).find("Table statistics column count is not aligned with table column "
		                                      "count. Corrupt file?"),
		          std::string::npos);
	}
}

TEST(TableStatistics, AlteredTablesShareTheLock) {
	TableStatistics parent;
	parent.InitializeEmpty(Types());
	TableStatistics added;
	added.InitializeAddColumn(parent, LogicalType(LogicalTypeId::DOUBLE));
	EXPECT_EQ(added.ColumnCount(), 4u);
	TableStatistics removed;
	removed.InitializeRemoveColumn(added, 1);
	EXPECT_EQ(removed.ColumnCount(), 3u);
	TableStatistics altered;
	altered.InitializeAlterType(removed, 0, LogicalType(LogicalTypeId::BIGINT));
	auto update = NumericStats::CreateEmpty(LogicalType(LogicalTypeId::BIGINT));
	NumericStats::Update<int64_t>(update, 5);
	altered.MergeStats(0, update);
	EXPECT_EQ(NumericStats::Max(*altered.CopyStats(0)), Value::BIGINT(5));
}

} // namespace
} // namespace vellum
