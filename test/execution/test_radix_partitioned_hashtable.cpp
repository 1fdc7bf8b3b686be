#include "aggregate_hashtable_test_helpers.hpp"

#include "vellum/common/types/row/partitioned_tuple_data.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/execution/aggregate_hashtable.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/operator/aggregate/grouped_aggregate_data.hpp"
#include "vellum/execution/radix_partitioned_hashtable.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/parallel/interrupt.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/parallel/thread_context.hpp"

#include <gtest/gtest.h>

#include <map>
#include <unordered_map>
#include <random>
#include <thread>
#include <unistd.h>

namespace vellum {
namespace {

//! count(*) and max(v) per key, as the tests expect them.
using Model = std::unordered_map<int64_t, std::pair<int64_t, int64_t>>;

//! One grouping set over BIGINT key column 0 with count(*) and max(payload column 0), driven
//! the way the hash aggregate operator drives it.
class RadixHarness {
public:
	RadixHarness(ClientContext &context_p, std::set<idx_t> grouping_set_p, idx_t group_count = 1)
	    : context(context_p), grouping_set(std::move(grouping_set_p)) {
		aggregates.AddCountStar();
		aggregates.AddMax(context, LogicalType::BIGINT);
		for (idx_t i = 0; i < group_count; i++) {
			data.groups.push_back(make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, i));
			data.group_types.push_back(LogicalType::BIGINT);
		}
		data.bindings = aggregates.Bindings();
		data.payload_types = aggregates.PayloadTypes();
		table = make_uniq<RadixPartitionedHashTable>(grouping_set, data);
		global_state = table->GetGlobalSinkState(context);
	}

	RadixHTGlobalSinkState &Global() { return global_state->Cast<RadixHTGlobalSinkState>(); }

	//! Sinks chunk_count chunks of keys (random % groups) on one thread and combines.
	void SinkThread(idx_t chunk_count, idx_t groups, idx_t seed, Model &model) {
		try {
			SinkThreadInternal(chunk_count, groups, seed, model);
		} catch (std::exception &error) {
			ADD_FAILURE() << "sink thread failed: " << error.what();
		}
	}

	void SinkThreadInternal(idx_t chunk_count, idx_t groups, idx_t seed, Model &model) {
		ThreadContext thread(context);
		ExecutionContext execution(context, thread, nullptr);
		auto local_state = table->GetLocalSinkState(execution);
		InterruptState interrupt;
		OperatorSinkInput input {*global_state, *local_state, interrupt};
		std::mt19937_64 random(seed);
		DataChunk keys;
		keys.Initialize(Allocator::DefaultAllocator(), data.group_types);
		DataChunk payload;
		payload.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
		unsafe_vector<idx_t> filter {0, 1};
		for (idx_t chunk = 0; chunk < chunk_count; chunk++) {
			auto key_data = FlatVector::GetData<int64_t>(keys.columns[0]);
			auto value_data = FlatVector::GetData<int64_t>(payload.columns[0]);
			for (idx_t row = 0; row < DEFAULT_VECTOR_CAPACITY; row++) {
				key_data[row] = int64_t(random() % groups);
				value_data[row] = int64_t(random() % 1000000);
				auto &entry = model[grouping_set.empty() ? 42 : key_data[row]];
				entry.first++;
				entry.second = std::max(entry.second, value_data[row]);
			}
			keys.SetRowCount(DEFAULT_VECTOR_CAPACITY);
			payload.SetRowCount(DEFAULT_VECTOR_CAPACITY);
			table->Sink(execution, keys, input, payload, filter);
		}
		table->Combine(execution, *global_state, *local_state);
	}

	//! Re-aggregates every partition in a fresh table and returns all groups; a group in two
	//! partitions fails the test.
	Model FinalizeAndScan() {
		table->Finalize(context, *global_state);
		Model result;
		for (auto &partition : Global().partitions) {
			auto &rows = *partition->data;
			auto partition_table = table->CreateHT(
			    context, GroupedAggregateHashTable::GetCapacityForCount(rows.Count()), 0);
			partition_table->Combine(rows);
			AggregateHTScanState scan_state;
			partition_table->InitializeScan(scan_state);
			DataChunk groups;
			groups.Initialize(Allocator::DefaultAllocator(), table->group_types);
			DataChunk results;
			results.Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT, LogicalType::BIGINT});
			while (partition_table->Scan(scan_state, groups, results)) {
				groups.Flatten();
				results.Flatten();
				const bool bigint_keys = groups.columns[0].GetType().id() == LogicalTypeId::BIGINT;
				const auto counts = FlatVector::GetData<int64_t>(results.columns[0]);
				const auto maxima = FlatVector::GetData<int64_t>(results.columns[1]);
				for (idx_t row = 0; row < groups.RowCount(); row++) {
					const auto key = bigint_keys ? FlatVector::GetData<int64_t>(groups.columns[0])[row]
					                             : groups.GetValue(0, row).GetValue<int64_t>();
					if (!result.emplace(key, std::make_pair(counts[row], maxima[row])).second) {
						ADD_FAILURE() << "group in two partitions: " << key;
					}
				}
			}
		}
		return result;
	}

	//! Reads the finalized partitions through the table's source on `thread_count` threads,
	//! each with its own local source state, sharing one global source state.
	Model ScanThroughSource(GlobalSourceState &source, idx_t thread_count) {
		vector<Model> models(thread_count);
		vector<std::thread> threads;
		for (idx_t i = 0; i < thread_count; i++) {
			threads.emplace_back([&, i]() {
				try {
					ThreadContext thread(context);
					ExecutionContext execution(context, thread, nullptr);
					auto local_source = table->GetLocalSourceState(execution);
					while (ReadChunk(execution, source, *local_source, models[i]) != SourceResultType::FINISHED) {
					}
				} catch (std::exception &error) {
					ADD_FAILURE() << "source thread failed: " << error.what();
				}
			});
		}
		for (auto &thread : threads) {
			thread.join();
		}
		Model result;
		for (auto &model : models) {
			for (auto &entry : model) {
				if (!result.emplace(entry.first, entry.second).second) {
					ADD_FAILURE() << "group scanned twice: " << entry.first;
				}
			}
		}
		return result;
	}

	//! One GetData call; the rows it returns are added to the model (a NULL group as 42).
	SourceResultType ReadChunk(ExecutionContext &execution, GlobalSourceState &source, LocalSourceState &local_source,
	                           Model &model, InterruptState interrupt = InterruptState()) {
		DataChunk chunk;
		chunk.Initialize(Allocator::DefaultAllocator(),
		                 {data.group_types[0], LogicalType::BIGINT, LogicalType::BIGINT});
		OperatorSourceInput input {source, local_source, interrupt};
		auto result = table->GetData(execution, chunk, *global_state, input);
		for (idx_t row = 0; row < chunk.RowCount(); row++) {
			auto key = chunk.GetValue(0, row);
			auto maximum = chunk.GetValue(2, row);
			auto &entry = model[key.IsNull() ? 42 : key.GetValue<int64_t>()];
			if (entry.first != 0) {
				ADD_FAILURE() << "group returned twice: " << key.ToString();
			}
			entry.first = chunk.GetValue(1, row).GetValue<int64_t>();
			entry.second = maximum.IsNull() ? -1 : maximum.GetValue<int64_t>();
		}
		return result;
	}

	ClientContext &context;
	std::set<idx_t> grouping_set;
	TestAggregates aggregates;
	GroupedAggregateData data;
	unique_ptr<RadixPartitionedHashTable> table;
	unique_ptr<GlobalSinkState> global_state;
};

void SetThreads(DatabaseInstance &db, idx_t threads) {
	auto &scheduler = TaskScheduler::GetScheduler(db);
	scheduler.SetThreads(threads, 1);
	scheduler.RelaunchThreads();
}

Model MergeModels(const vector<Model> &models) {
	Model result;
	for (auto &model : models) {
		for (auto &entry : model) {
			auto &target = result[entry.first];
			target.first += entry.second.first;
			target.second = std::max(target.second, entry.second.second);
		}
	}
	return result;
}

TEST(RadixPartitionedHashTable, ConfigurationFollowsTheThreadCountAndRowWidth) {
	struct Case {
		idx_t threads;
		idx_t initial_bits;
		idx_t capacity;
	};
	for (auto &test : {Case {1, 0, 262144}, Case {2, 1, 262144}, Case {3, 2, 32768}, Case {4, 2, 32768},
	                   Case {8, 3, 32768}, Case {9, 4, 32768}, Case {64, 4, 32768}}) {
		SCOPED_TRACE(test.threads);
		EXPECT_EQ(RadixHTConfig::InitialSinkRadixBits(test.threads), test.initial_bits);
		EXPECT_EQ(RadixHTConfig::SinkCapacity(test.threads), test.capacity);
	}
	EXPECT_EQ(RadixHTConfig::MaximumSinkRadixBits(2, 24), 1u);
	EXPECT_EQ(RadixHTConfig::MaximumSinkRadixBits(16, 24), 8u);
	EXPECT_EQ(RadixHTConfig::MaximumSinkRadixBits(16, 40), 7u);
	EXPECT_EQ(RadixHTConfig::MaximumSinkRadixBits(16, 64), 6u);
}

TEST(RadixPartitionedHashTable, GroupingValuesMarkRolledUpGroups) {
	Vellum database;
	Connection connection(database);
	struct Case {
		std::set<idx_t> grouping_set;
		int64_t value;
	};
	for (auto &test : {Case {{0, 1}, 0}, Case {{0}, 1}, Case {{1}, 2}, Case {{}, 3}}) {
		TestAggregates aggregates;
		GroupedAggregateData data;
		for (idx_t i = 0; i < 2; i++) {
			data.groups.push_back(make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, i));
			data.group_types.push_back(LogicalType::BIGINT);
		}
		data.grouping_functions.push_back({0, 1});
		RadixPartitionedHashTable table(test.grouping_set, data);
		ASSERT_EQ(table.grouping_constants.size(), 1u);
		EXPECT_EQ(table.grouping_constants[0].GetValue<int64_t>(), test.value);
		EXPECT_EQ(table.missing_groups.size(), 2 - test.grouping_set.size());
	}
}

TEST(RadixPartitionedHashTable, OneThreadLeavesOneScanReadyPartition) {
	Vellum database;
	SetThreads(*database.instance, 1);
	Connection connection(database);
	RadixHarness harness(*connection.context, {0});
	Model model;
	harness.SinkThread(100, 150000, 1, model);
	auto result = harness.FinalizeAndScan();
	auto &global = harness.Global();
	ASSERT_EQ(global.partitions.size(), 1u);
	EXPECT_EQ(global.partitions[0]->state, AggregatePartitionState::SCAN_READY);
	EXPECT_EQ(global.sunk_row_count, model.size()) << "one thread stores every group once";
	EXPECT_TRUE(result == model);
	EXPECT_EQ(harness.table->MaxThreads(*harness.global_state), 1u);
}

TEST(RadixPartitionedHashTable, ParallelThreadTablesCombineIntoPartitions) {
	Vellum database;
	SetThreads(*database.instance, 4);
	Connection connection(database);
	RadixHarness harness(*connection.context, {0});
	vector<Model> models(4);
	vector<std::thread> threads;
	for (idx_t i = 0; i < 4; i++) {
		threads.emplace_back([&, i]() { harness.SinkThread(300, 400000, i + 10, models[i]); });
	}
	for (auto &thread : threads) {
		thread.join();
	}
	auto &global = harness.Global();
	EXPECT_EQ(global.sinking_threads, 4u);
	EXPECT_GE(global.config.GetRadixBits(), 2u);
	auto result = harness.FinalizeAndScan();
	EXPECT_EQ(global.partitions.size(), idx_t(1) << global.config.GetRadixBits());
	for (auto &partition : global.partitions) {
		EXPECT_EQ(partition->state, AggregatePartitionState::FINALIZE_PENDING);
	}
	EXPECT_TRUE(result == MergeModels(models));
	const auto max_threads = harness.table->MaxThreads(*harness.global_state);
	EXPECT_GE(max_threads, 1u);
	EXPECT_LE(max_threads, 4u);
}

TEST(RadixPartitionedHashTable, SmallMemoryLimitGoesExternal) {
	for (idx_t thread_count : {1, 2}) {
		SCOPED_TRACE(thread_count);
		DBConfig config;
		// Room for one table's rows and the first block of each of the 256 spill partitions
		// of every thread, but not for all groups.
		config.options.maximum_memory = (160ULL << 20) * thread_count;
		config.options.temporary_directory =
		    ::testing::TempDir() + "/vellum_radix_external_" + std::to_string(getpid());
		Vellum database(nullptr, &config);
		SetThreads(*database.instance, thread_count);
		Connection connection(database);
		RadixHarness harness(*connection.context, {0});
		vector<Model> models(thread_count);
		vector<std::thread> threads;
		const idx_t chunks = 1600 / thread_count;
		for (idx_t i = 0; i < thread_count; i++) {
			threads.emplace_back([&, i]() { harness.SinkThread(chunks, idx_t(1) << 40, i + 20, models[i]); });
		}
		for (auto &thread : threads) {
			thread.join();
		}
		auto &global = harness.Global();
		EXPECT_TRUE(global.external);
		EXPECT_EQ(global.config.GetRadixBits(), RadixHTConfig::GetExternalRadixBits());
		auto result = harness.FinalizeAndScan();
		EXPECT_EQ(global.partitions.size(), 256u);
		EXPECT_TRUE(result == MergeModels(models));
	}
}

TEST(RadixPartitionedHashTable, EmptyInputMakesNoPartitions) {
	Vellum database;
	Connection connection(database);
	RadixHarness harness(*connection.context, {0});
	ThreadContext thread(*connection.context);
	ExecutionContext execution(*connection.context, thread, nullptr);
	auto local_state = harness.table->GetLocalSinkState(execution);
	harness.table->Combine(execution, *harness.global_state, *local_state);
	auto result = harness.FinalizeAndScan();
	EXPECT_TRUE(result.empty());
	EXPECT_EQ(harness.Global().sunk_row_count, 0u);
	EXPECT_TRUE(harness.Global().partitions.empty());
	EXPECT_EQ(harness.table->MaxThreads(*harness.global_state), 0u);
}

TEST(RadixPartitionedHashTable, EmptyGroupingSetAggregatesEverythingInOneGroup) {
	Vellum database;
	Connection connection(database);
	RadixHarness harness(*connection.context, {});
	Model model;
	harness.SinkThread(5, 1000, 3, model);
	auto result = harness.FinalizeAndScan();
	ASSERT_EQ(model.size(), 1u);
	EXPECT_TRUE(result == model);
	EXPECT_EQ(harness.table->missing_groups, unsafe_vector<idx_t> {0});
}

TEST(RadixPartitionedHashTable, SourceFinalizesAndScansEveryPartitionOnce) {
	Vellum database;
	SetThreads(*database.instance, 4);
	Connection connection(database);
	RadixHarness harness(*connection.context, {0});
	vector<Model> models(4);
	vector<std::thread> threads;
	for (idx_t i = 0; i < 4; i++) {
		threads.emplace_back([&, i]() { harness.SinkThread(100, 200000, i + 30, models[i]); });
	}
	for (auto &thread : threads) {
		thread.join();
	}
	auto source = harness.table->GetGlobalSourceState(*connection.context);
	auto before = harness.table->GetProgress(*connection.context, *harness.global_state, *source);
	EXPECT_EQ(before.done, 0.0);
	EXPECT_EQ(before.total, 0.0);

	harness.table->Finalize(*connection.context, *harness.global_state);
	const auto partition_count = harness.Global().partitions.size();
	ASSERT_GT(partition_count, 1u);
	EXPECT_EQ(harness.ScanThroughSource(*source, 3), MergeModels(models));
	for (auto &partition : harness.Global().partitions) {
		EXPECT_EQ(partition->state, AggregatePartitionState::SCAN_READY);
		EXPECT_EQ(partition->data->Count(), 0u) << "a single scan frees the rows it has read";
	}
	auto after = harness.table->GetProgress(*connection.context, *harness.global_state, *source);
	EXPECT_EQ(after.done, 3.0 * double(partition_count));
	EXPECT_EQ(after.total, 3.0 * double(partition_count));
}

TEST(RadixPartitionedHashTable, MultiScanReadsTheResultAgainAndWaitsForARunningFinalize) {
	Vellum database;
	SetThreads(*database.instance, 4);
	Connection connection(database);
	RadixHarness harness(*connection.context, {0});
	vector<Model> models(2);
	vector<std::thread> threads;
	for (idx_t i = 0; i < 2; i++) {
		threads.emplace_back([&, i]() { harness.SinkThread(50, 100000, i + 40, models[i]); });
	}
	for (auto &thread : threads) {
		thread.join();
	}
	const auto expected = MergeModels(models);
	harness.table->Finalize(*connection.context, *harness.global_state);
	RadixPartitionedHashTable::SetMultiScan(*harness.global_state);
	auto first = harness.table->GetGlobalSourceState(*connection.context);
	EXPECT_EQ(harness.ScanThroughSource(*first, 2), expected);

	// a second scan that meets a partition still being finalized by another scan waits for it
	auto &partition = *harness.Global().partitions[0];
	partition.state = AggregatePartitionState::FINALIZE_RUNNING;
	auto second = harness.table->GetGlobalSourceState(*connection.context);
	ThreadContext thread(*connection.context);
	ExecutionContext execution(*connection.context, thread, nullptr);
	auto local_source = harness.table->GetLocalSourceState(execution);
	Model model;
	EXPECT_EQ(harness.ReadChunk(execution, *second, *local_source, model), SourceResultType::BLOCKED);
	EXPECT_TRUE(model.empty());
	EXPECT_EQ(partition.blocked_tasks.size(), 1u);
	partition.state = AggregatePartitionState::SCAN_READY;
	partition.blocked_tasks.clear();
	while (harness.ReadChunk(execution, *second, *local_source, model) != SourceResultType::FINISHED) {
	}
	// the rest of the partitions went to nobody else: this thread read everything
	EXPECT_EQ(model, expected);
}

TEST(RadixPartitionedHashTable, EmptyInputGivesOneRowOnlyForTheEmptyGroupingSet) {
	for (auto &grouping_set : {std::set<idx_t> {}, std::set<idx_t> {0}}) {
		SCOPED_TRACE(grouping_set.size());
		Vellum database;
		Connection connection(database);
		RadixHarness harness(*connection.context, grouping_set);
		ThreadContext thread(*connection.context);
		ExecutionContext execution(*connection.context, thread, nullptr);
		auto local_sink = harness.table->GetLocalSinkState(execution);
		harness.table->Combine(execution, *harness.global_state, *local_sink);
		harness.table->Finalize(*connection.context, *harness.global_state);
		auto source = harness.table->GetGlobalSourceState(*connection.context);
		auto local_source = harness.table->GetLocalSourceState(execution);
		Model model;
		EXPECT_EQ(harness.ReadChunk(execution, *source, *local_source, model), SourceResultType::FINISHED);
		EXPECT_EQ(harness.ReadChunk(execution, *source, *local_source, model), SourceResultType::FINISHED);
		if (grouping_set.empty()) {
			// count(*) over no rows is 0, max over no rows NULL; the group column is NULL
			EXPECT_EQ(model, (Model {{42, {0, -1}}}));
		} else {
			EXPECT_TRUE(model.empty());
		}
	}
}

} // namespace
} // namespace vellum
