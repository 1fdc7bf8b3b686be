#include "aggregate_hashtable_test_helpers.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/execution/aggregate_hashtable.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/storage/buffer_manager.hpp"
#include "vellum/main/database.hpp"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

namespace vellum {
namespace {

//! A group's finalized aggregates as text, keyed by its group values as text ("NULL" for NULL).
using Model = std::map<std::string, std::string>;

std::string RowText(DataChunk &chunk, idx_t row) {
	std::string result;
	for (idx_t column = 0; column < chunk.ColumnCount(); column++) {
		auto value = chunk.GetValue(column, row);
		result += (value.IsNull() ? std::string("NULL") : value.ToString()) + "|";
	}
	return result;
}

//! Every group of the table with its finalized aggregates; fails on a group seen twice.
Model ScanAll(GroupedAggregateHashTable &table, const vector<LogicalType> &group_types,
              const vector<LogicalType> &result_types) {
	Model result;
	AggregateHTScanState scan_state;
	table.InitializeScan(scan_state);
	DataChunk groups;
	groups.Initialize(Allocator::DefaultAllocator(), group_types);
	DataChunk payload;
	payload.Initialize(Allocator::DefaultAllocator(), result_types);
	while (table.Scan(scan_state, groups, payload)) {
		for (idx_t row = 0; row < groups.RowCount(); row++) {
			auto key = RowText(groups, row);
			EXPECT_EQ(result.count(key), 0u) << "group scanned twice: " << key;
			result[key] = RowText(payload, row);
		}
	}
	return result;
}

class AggregateHashTableTest : public ::testing::Test {
protected:
	AggregateHashTableTest() : connection(database), context(*connection.context) {
		aggregates.AddCountStar();
		aggregates.AddMax(context, LogicalType::BIGINT);
	}

	unique_ptr<GroupedAggregateHashTable> MakeTable(vector<LogicalType> group_types, idx_t radix_bits = 0) {
		return make_uniq<GroupedAggregateHashTable>(context, Allocator::DefaultAllocator(), std::move(group_types),
		                                            aggregates.PayloadTypes(), aggregates.Objects(),
		                                            GroupedAggregateHashTable::InitialCapacity(), radix_bits);
	}

	//! Adds count chunks of BIGINT keys (key % groups) with value = row number, to the table and the model.
	void AddKeys(GroupedAggregateHashTable &table, idx_t chunk_count, idx_t groups, idx_t seed, Model *model) {
		std::mt19937_64 random(seed);
		DataChunk keys;
		keys.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
		DataChunk payload;
		payload.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
		for (idx_t chunk = 0; chunk < chunk_count; chunk++) {
			auto key_data = FlatVector::GetData<int64_t>(keys.columns[0]);
			auto value_data = FlatVector::GetData<int64_t>(payload.columns[0]);
			for (idx_t row = 0; row < DEFAULT_VECTOR_CAPACITY; row++) {
				key_data[row] = int64_t(random() % groups);
				value_data[row] = int64_t(random() % 1000000);
				if (model) {
					auto &entry = counts[key_data[row]];
					entry.first++;
					entry.second = std::max(entry.second, value_data[row]);
				}
			}
			keys.SetRowCount(DEFAULT_VECTOR_CAPACITY);
			payload.SetRowCount(DEFAULT_VECTOR_CAPACITY);
			table.AddChunk(keys, payload, AggregateType::NON_DISTINCT);
		}
		if (model) {
			for (auto &entry : counts) {
				(*model)[std::to_string(entry.first) + "|"] =
				    std::to_string(entry.second.first) + "|" + std::to_string(entry.second.second) + "|";
			}
		}
	}

	Vellum database;
	Connection connection;
	ClientContext &context;
	TestAggregates aggregates;
	std::map<int64_t, std::pair<int64_t, int64_t>> counts;
	const vector<LogicalType> result_types {LogicalType::BIGINT, LogicalType::BIGINT};
};

TEST_F(AggregateHashTableTest, ManyGroupsMatchAPlainModelForEveryRadixBitCount) {
	for (idx_t radix_bits : {0, 2, 4}) {
		SCOPED_TRACE(radix_bits);
		counts.clear();
		auto table = MakeTable({LogicalType::BIGINT}, radix_bits);
		Model model;
		AddKeys(*table, 60, 40000, 7, &model);
		EXPECT_EQ(table->Count(), model.size());
		EXPECT_EQ(table->GetSinkCount(), 60u * DEFAULT_VECTOR_CAPACITY);
		EXPECT_EQ(table->Capacity() & (table->Capacity() - 1), 0u) << "capacity is a power of two";
		EXPECT_LE(table->Count(), table->ResizeThreshold());
		EXPECT_EQ(ScanAll(*table, {LogicalType::BIGINT}, result_types), model);
	}
}

TEST_F(AggregateHashTableTest, ChunkOfOneKeyCreatesOneGroup) {
	auto table = MakeTable({LogicalType::INTEGER});
	DataChunk keys;
	keys.Initialize(Allocator::DefaultAllocator(), {LogicalType::INTEGER});
	auto data = FlatVector::GetData<int32_t>(keys.columns[0]);
	for (idx_t row = 0; row < DEFAULT_VECTOR_CAPACITY; row++) {
		data[row] = 17;
	}
	keys.SetRowCount(DEFAULT_VECTOR_CAPACITY);
	Vector addresses(LogicalType::POINTER);
	EXPECT_EQ(table->FindOrCreateGroups(keys, addresses), 1u);
	auto pointers = FlatVector::GetData<data_ptr_t>(addresses);
	for (idx_t row = 1; row < DEFAULT_VECTOR_CAPACITY; row++) {
		ASSERT_EQ(pointers[row], pointers[0]);
	}
	EXPECT_EQ(table->FindOrCreateGroups(keys, addresses), 0u) << "the group exists now";
	EXPECT_EQ(table->Count(), 1u);
}

TEST_F(AggregateHashTableTest, NullsAndStringsGroupOverSeveralColumns) {
	const vector<LogicalType> group_types {LogicalType::INTEGER, LogicalType::VARCHAR};
	auto table = MakeTable(group_types);
	DataChunk keys;
	keys.Initialize(Allocator::DefaultAllocator(), group_types);
	DataChunk payload;
	payload.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	// 9 distinct groups: a in {1, 2, NULL} x b in {short, a string longer than twelve bytes, NULL}
	const Value a_values[] = {Value::INTEGER(1), Value::INTEGER(2), Value(LogicalType::INTEGER)};
	const Value b_values[] = {Value("short"), Value("a string well beyond the inline limit"),
	                          Value(LogicalType::VARCHAR)};
	Model model;
	const idx_t rows = 2049;
	std::map<std::string, std::pair<int64_t, int64_t>> expected;
	for (idx_t round = 0; round < 3; round++) {
		keys.Reset();
		payload.Reset();
		const idx_t chunk_rows = round == 2 ? 1 : std::min<idx_t>(rows, DEFAULT_VECTOR_CAPACITY);
		for (idx_t row = 0; row < chunk_rows; row++) {
			auto &a = a_values[(row + round) % 3];
			auto &b = b_values[(row / 3) % 3];
			keys.SetValue(0, row, a);
			keys.SetValue(1, row, b);
			payload.SetValue(0, row, Value::BIGINT(int64_t(row)));
			auto key = (a.IsNull() ? "NULL" : a.ToString()) + "|" + (b.IsNull() ? "NULL" : b.ToString()) + "|";
			auto &entry = expected[key];
			entry.first++;
			entry.second = std::max(entry.second, int64_t(row));
		}
		keys.SetRowCount(chunk_rows);
		payload.SetRowCount(chunk_rows);
		table->AddChunk(keys, payload, AggregateType::NON_DISTINCT);
	}
	for (auto &entry : expected) {
		model[entry.first] = std::to_string(entry.second.first) + "|" + std::to_string(entry.second.second) + "|";
	}
	EXPECT_EQ(model.size(), 9u);
	EXPECT_EQ(table->Count(), 9u);
	EXPECT_EQ(ScanAll(*table, group_types, result_types), model);
}

TEST_F(AggregateHashTableTest, KeysWithoutNullsCompareWithPlainEquality) {
	auto table = make_uniq<GroupedAggregateHashTable>(context, Allocator::DefaultAllocator(),
	                                                  vector<LogicalType> {LogicalType::BIGINT},
	                                                  TupleDataValidityType::CANNOT_HAVE_NULL_VALUES);
	DataChunk keys;
	keys.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	for (idx_t row = 0; row < 1000; row++) {
		keys.SetValue(0, row, Value::BIGINT(int64_t(row % 10)));
	}
	keys.SetRowCount(1000);
	Vector addresses(LogicalType::POINTER);
	EXPECT_EQ(table->FindOrCreateGroups(keys, addresses), 10u);
	EXPECT_EQ(table->FindOrCreateGroups(keys, addresses), 0u);
}

TEST_F(AggregateHashTableTest, CombinedThreadTablesEqualOneTable) {
	auto first = MakeTable({LogicalType::BIGINT}, 4);
	auto second = MakeTable({LogicalType::BIGINT}, 4);
	AddKeys(*first, 20, 30000, 1, nullptr);
	AddKeys(*second, 20, 30000, 2, nullptr);
	auto reference = MakeTable({LogicalType::BIGINT});
	AddKeys(*reference, 20, 30000, 1, nullptr);
	AddKeys(*reference, 20, 30000, 2, nullptr);
	auto expected = ScanAll(*reference, {LogicalType::BIGINT}, result_types);

	auto combined = MakeTable({LogicalType::BIGINT});
	combined->Combine(*first);
	combined->Combine(*second);
	EXPECT_EQ(first->GetMaterializedCount(), 0u) << "the rows moved";
	EXPECT_EQ(ScanAll(*combined, {LogicalType::BIGINT}, result_types), expected);
}

TEST_F(AggregateHashTableTest, CombineOfCollectionReportsProgressAndIgnoresEmptyInput) {
	auto source = MakeTable({LogicalType::BIGINT});
	Model model;
	AddKeys(*source, 30, 50000, 3, &model);
	auto data = source->AcquirePartitionedData();
	auto collection = data->GetUnpartitioned();
	const auto chunk_count = collection->ChunkCount();
	ASSERT_GT(chunk_count, 1u);

	auto target = MakeTable({LogicalType::BIGINT});
	TupleDataCollection empty(BufferManager::GetBufferManager(context), target->GetLayoutPtr());
	target->Combine(empty);
	EXPECT_EQ(target->Count(), 0u);

	std::atomic<double> progress(0);
	target->Combine(*collection, &progress);
	EXPECT_DOUBLE_EQ(progress.load(), 1.0);
	EXPECT_EQ(ScanAll(*target, {LogicalType::BIGINT}, result_types), model);
}

TEST_F(AggregateHashTableTest, AppendingWithoutLookupsKeepsDuplicatesUntilCombined) {
	auto source = MakeTable({LogicalType::BIGINT});
	source->SkipLookups();
	Model model;
	AddKeys(*source, 4, 100, 5, &model);
	EXPECT_EQ(source->GetMaterializedCount(), 4u * DEFAULT_VECTOR_CAPACITY);
	auto target = MakeTable({LogicalType::BIGINT});
	target->Combine(*source);
	EXPECT_EQ(target->Count(), 100u);
	EXPECT_EQ(ScanAll(*target, {LogicalType::BIGINT}, result_types), model);
}

TEST_F(AggregateHashTableTest, AbandonKeepsTheRows) {
	auto table = MakeTable({LogicalType::BIGINT});
	AddKeys(*table, 2, 1000, 9, nullptr);
	const auto groups = table->Count();
	EXPECT_GT(groups, 900u);
	table->Abandon();
	EXPECT_EQ(table->Count(), 0u);
	EXPECT_EQ(table->GetMaterializedCount(), groups);
	AddKeys(*table, 2, 1000, 9, nullptr);
	EXPECT_EQ(table->Count(), groups);
	EXPECT_EQ(table->GetMaterializedCount(), 2 * groups) << "every group is stored twice now";
}

TEST_F(AggregateHashTableTest, ResizeAfterAbandonHasRoomForEveryStoredRow) {
	auto table = MakeTable({LogicalType::BIGINT});
	for (idx_t round = 0; round < 4; round++) {
		counts.clear();
		AddKeys(*table, 1, 1u << 30, round, nullptr);
		table->Abandon();
	}
	AddKeys(*table, 1, 1u << 30, 99, nullptr);
	table->Resize(8192);
	EXPECT_GT(table->ResizeThreshold(), table->GetMaterializedCount());
}

TEST_F(AggregateHashTableTest, CapacityRules) {
	EXPECT_EQ(GroupedAggregateHashTable::GetCapacityForCount(0), 8192u);
	EXPECT_EQ(GroupedAggregateHashTable::GetCapacityForCount(5461), 8192u);
	EXPECT_EQ(GroupedAggregateHashTable::GetCapacityForCount(10922), 16384u);
	EXPECT_EQ(GroupedAggregateHashTable::GetCapacityForCount(100000), 262144u);
	EXPECT_EQ(GroupedAggregateHashTable::ResizeThreshold(4096), 2730u);
	EXPECT_EQ(GroupedAggregateHashTable::ResizeThreshold(8192), 5461u);
	EXPECT_EQ(GroupedAggregateHashTable::ResizeThreshold(32768), 21845u);

	auto empty = MakeTable({LogicalType::BIGINT});
	empty->Resize(2048);
	EXPECT_EQ(empty->Capacity(), 2048u);

	auto table = MakeTable({LogicalType::BIGINT});
	AddKeys(*table, 1, 1u << 30, 11, nullptr);
	ASSERT_EQ(table->Count(), DEFAULT_VECTOR_CAPACITY);
	try {
		table->Resize(2048);
		FAIL() << "downsizing must fail";
	} catch (const InternalException &error) {
		EXPECT_NE(std::string(error.what()).find("Cannot downsize a non-empty hash table!"), std::string::npos);
	}

	// 2048 groups stored in 4096 slots: 683 more rows pass the threshold of 2730, 682 do not
	for (idx_t rows : {682, 683}) {
		SCOPED_TRACE(rows);
		DataChunk keys;
		keys.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
		for (idx_t row = 0; row < DEFAULT_VECTOR_CAPACITY; row++) {
			keys.SetValue(0, row, Value::BIGINT(int64_t(row)));
		}
		keys.SetRowCount(DEFAULT_VECTOR_CAPACITY);
		auto fresh = MakeTable({LogicalType::BIGINT});
		Vector addresses(LogicalType::POINTER);
		fresh->FindOrCreateGroups(keys, addresses);
		keys.SetRowCount(rows);
		EXPECT_EQ(fresh->FindOrCreateGroups(keys, addresses), 0u);
		EXPECT_EQ(fresh->Capacity(), rows == 683 ? 8192u : 4096u);
	}
}

TEST_F(AggregateHashTableTest, FetchAggregatesOfNoRowsLooksNothingUp) {
	auto table = MakeTable({LogicalType::BIGINT});
	DataChunk keys;
	keys.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
	DataChunk result;
	result.Initialize(Allocator::DefaultAllocator(), result_types);
	table->FetchAggregates(keys, result);
	EXPECT_EQ(result.RowCount(), 0u);
	EXPECT_EQ(table->Count(), 0u);
}

TEST_F(AggregateHashTableTest, AccessorsAfterTheDataIsGoneStillWork) {
	auto table = MakeTable({LogicalType::BIGINT}, 3);
	AddKeys(*table, 1, 100, 1, nullptr);
	auto data = table->AcquirePartitionedData();
	EXPECT_EQ(data->Count(), 100u) << "small batches are handed over too";
	EXPECT_EQ(data->PartitionCount(), 8u);
	EXPECT_EQ(table->GetMaterializedCount(), 0u);
}

TEST_F(AggregateHashTableTest, HyperLogLogBoundsTheDistinctGroups) {
	auto table = MakeTable({LogicalType::BIGINT});
	table->EnableHLL(true);
	AddKeys(*table, 50, 20000, 4, nullptr);
	const auto bound = table->GetHLLUpperBound();
	EXPECT_GT(bound, 20000u * 7 / 10);
	EXPECT_LT(bound, 20000u * 16 / 10);
}

} // namespace
} // namespace vellum
