// High-cardinality GROUP BY over BIGINT keys with count(*) and max(BIGINT): rows per second
// through one GroupedAggregateHashTable, and through the RadixPartitionedHashTable sink on
// four threads followed by combine, finalize and the re-aggregation of every partition.

#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/row/tuple_data_collection.hpp"
#include "vellum/execution/aggregate_hashtable.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/operator/aggregate/grouped_aggregate_data.hpp"
#include "vellum/execution/radix_partitioned_hashtable.hpp"
#include "vellum/function/aggregate/count.hpp"
#include "vellum/function/aggregate/minmax.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/parallel/interrupt.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/parallel/thread_context.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <thread>

namespace vellum {
namespace {

constexpr idx_t CHUNKS = 2000; // about 4.1 million rows

struct Fixture {
	Fixture() : connection(database), context(*connection.context) {
		vector<unique_ptr<Expression>> no_children;
		expressions.push_back(make_uniq<BoundAggregateExpression>(CountStarFun::GetFunction(), std::move(no_children),
		                                                          nullptr, nullptr, AggregateType::NON_DISTINCT));
		auto max = MaxFunction::GetFunction();
		vector<unique_ptr<Expression>> arguments;
		arguments.push_back(make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, 0));
		auto bind_data = max.bind(context, max, arguments);
		expressions.push_back(make_uniq<BoundAggregateExpression>(std::move(max), std::move(arguments), nullptr,
		                                                          std::move(bind_data), AggregateType::NON_DISTINCT));
		for (auto &expression : expressions) {
			data.bindings.push_back(expression.get());
		}
		data.groups.push_back(make_uniq<BoundReferenceExpression>(LogicalType::BIGINT, 0));
		data.group_types = {LogicalType::BIGINT};
		data.payload_types = {LogicalType::BIGINT};
	}

	//! CHUNKS chunks of random keys below `groups` and random values.
	void MakeInput(idx_t groups) {
		std::mt19937_64 random(42);
		keys.clear();
		values.clear();
		for (idx_t chunk = 0; chunk < CHUNKS; chunk++) {
			keys.push_back(make_uniq<DataChunk>());
			values.push_back(make_uniq<DataChunk>());
			keys.back()->Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
			values.back()->Initialize(Allocator::DefaultAllocator(), {LogicalType::BIGINT});
			auto key_data = FlatVector::GetData<int64_t>(keys.back()->columns[0]);
			auto value_data = FlatVector::GetData<int64_t>(values.back()->columns[0]);
			for (idx_t row = 0; row < DEFAULT_VECTOR_CAPACITY; row++) {
				key_data[row] = int64_t(random() % groups);
				value_data[row] = int64_t(random());
			}
			keys.back()->SetRowCount(DEFAULT_VECTOR_CAPACITY);
			values.back()->SetRowCount(DEFAULT_VECTOR_CAPACITY);
		}
	}

	Vellum database;
	Connection connection;
	ClientContext &context;
	vector<unique_ptr<BoundAggregateExpression>> expressions;
	GroupedAggregateData data;
	vector<unique_ptr<DataChunk>> keys;
	vector<unique_ptr<DataChunk>> values;
};

void BM_GroupedAggregateHashTableAddChunk(benchmark::State &state) {
	Fixture fixture;
	fixture.MakeInput(idx_t(state.range(0)));
	const unsafe_vector<idx_t> filter {0, 1};
	for (auto _ : state) {
		GroupedAggregateHashTable table(fixture.context, Allocator::DefaultAllocator(), {LogicalType::BIGINT},
		                                {LogicalType::BIGINT}, fixture.data.bindings);
		for (idx_t chunk = 0; chunk < CHUNKS; chunk++) {
			table.AddChunk(*fixture.keys[chunk], *fixture.values[chunk], filter);
		}
		benchmark::DoNotOptimize(table.Count());
	}
	state.SetItemsProcessed(int64_t(state.iterations() * CHUNKS * DEFAULT_VECTOR_CAPACITY));
}
BENCHMARK(BM_GroupedAggregateHashTableAddChunk)->Arg(1000)->Arg(1 << 20)->Arg(1LL << 40)->Unit(benchmark::kMillisecond);

void BM_RadixPartitionedGroupBy(benchmark::State &state) {
	Fixture fixture;
	const idx_t thread_count = idx_t(state.range(1));
	auto &scheduler = TaskScheduler::GetScheduler(*fixture.database.instance);
	scheduler.SetThreads(thread_count, 1);
	scheduler.RelaunchThreads();
	fixture.MakeInput(idx_t(state.range(0)));
	std::set<idx_t> grouping_set {0};
	RadixPartitionedHashTable radix_table(grouping_set, fixture.data);
	const unsafe_vector<idx_t> filter {0, 1};
	for (auto _ : state) {
		auto global_state = radix_table.GetGlobalSinkState(fixture.context);
		vector<std::thread> threads;
		for (idx_t t = 0; t < thread_count; t++) {
			threads.emplace_back([&, t]() {
				ThreadContext thread(fixture.context);
				ExecutionContext execution(fixture.context, thread, nullptr);
				auto local_state = radix_table.GetLocalSinkState(execution);
				InterruptState interrupt;
				OperatorSinkInput input {*global_state, *local_state, interrupt};
				for (idx_t chunk = t; chunk < CHUNKS; chunk += thread_count) {
					radix_table.Sink(execution, *fixture.keys[chunk], input, *fixture.values[chunk], filter);
				}
				radix_table.Combine(execution, *global_state, *local_state);
			});
		}
		for (auto &thread : threads) {
			thread.join();
		}
		radix_table.Finalize(fixture.context, *global_state);
		// re-aggregate the partitions on the same threads, as the source would
		auto &partitions = global_state->Cast<RadixHTGlobalSinkState>().partitions;
		std::atomic<idx_t> next(0);
		std::atomic<idx_t> groups(0);
		threads.clear();
		for (idx_t t = 0; t < thread_count; t++) {
			threads.emplace_back([&]() {
				for (idx_t index = next++; index < partitions.size(); index = next++) {
					auto &rows = *partitions[index]->data;
					auto table = radix_table.CreateHT(
					    fixture.context, GroupedAggregateHashTable::GetCapacityForCount(rows.Count()), 0);
					table->Combine(rows);
					groups += table->Count();
				}
			});
		}
		for (auto &thread : threads) {
			thread.join();
		}
		benchmark::DoNotOptimize(groups.load());
	}
	state.SetItemsProcessed(int64_t(state.iterations() * CHUNKS * DEFAULT_VECTOR_CAPACITY));
}
BENCHMARK(BM_RadixPartitionedGroupBy)
    ->Args({1 << 20, 1})
    ->Args({1 << 20, 4})
    ->Args({1LL << 40, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace vellum

BENCHMARK_MAIN();
