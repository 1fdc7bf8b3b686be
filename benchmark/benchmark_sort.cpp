// Rows per second through the sort engine: 10 million rows of random integers or random
// strings, sunk by one or four threads (one sorted run each), merged and read back as chunks.

#include "vellum/common/sorting/sort.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/parallel/interrupt.hpp"
#include "vellum/parallel/thread_context.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"

#include <benchmark/benchmark.h>

#include <random>
#include <thread>

namespace vellum {

namespace {

constexpr idx_t ROWS = 10 * 1000 * 1000;

//! The input, generated once per type: full chunks of one column.
vector<unique_ptr<DataChunk>> &Input(const LogicalType &type) {
	static vector<unique_ptr<DataChunk>> integers;
	static vector<unique_ptr<DataChunk>> strings;
	auto &result = type.id() == LogicalTypeId::BIGINT ? integers : strings;
	if (!result.empty()) {
		return result;
	}
	std::mt19937_64 random(42);
	for (idx_t start = 0; start < ROWS; start += DEFAULT_VECTOR_CAPACITY) {
		auto chunk = make_uniq<DataChunk>();
		chunk->Initialize(Allocator::DefaultAllocator(), {type});
		auto count = std::min<idx_t>(DEFAULT_VECTOR_CAPACITY, ROWS - start);
		if (type.id() == LogicalTypeId::BIGINT) {
			auto data = FlatVector::GetData<int64_t>(chunk->columns[0]);
			for (idx_t i = 0; i < count; i++) {
				data[i] = static_cast<int64_t>(random());
			}
		} else {
			auto data = FlatVector::GetData<string_t>(chunk->columns[0]);
			char buffer[24];
			for (idx_t i = 0; i < count; i++) {
				// 8 to 23 characters: short and heap strings, long keys in the variable records
				auto length = 8 + random() % 16;
				for (idx_t c = 0; c < length; c++) {
					buffer[c] = static_cast<char>('a' + random() % 26);
				}
				data[i] = StringVector::AddString(chunk->columns[0], buffer, length);
			}
		}
		chunk->SetRowCount(count);
		result.push_back(std::move(chunk));
	}
	return result;
}

void RunSort(benchmark::State &state, const LogicalType &type) {
	const auto threads = static_cast<idx_t>(state.range(0));
	auto &input = Input(type);
	auto db = Vellum(nullptr).instance;
	Connection connection(*db);
	auto &context = *connection.context;
	vector<BoundOrderByNode> orders;
	orders.emplace_back(OrderType::ASCENDING, OrderByNullType::NULLS_LAST,
	                    make_uniq<BoundReferenceExpression>(type, 0));
	Sort sort(context, orders, {type}, {});
	for (auto _ : state) {
		auto gstate = sort.GetGlobalSinkState(context);
		vector<std::thread> workers;
		for (idx_t t = 0; t < threads; t++) {
			workers.emplace_back([&, t]() {
				ThreadContext thread(context);
				ExecutionContext execution(context, thread, nullptr);
				InterruptState interrupt;
				auto local = sort.GetLocalSinkState(execution);
				for (idx_t c = t; c < input.size(); c += threads) {
					OperatorSinkInput sink_input{*gstate, *local, interrupt};
					sort.Sink(execution, *input[c], sink_input);
				}
				OperatorSinkCombineInput combine{*gstate, *local, interrupt};
				sort.Combine(execution, combine);
			});
		}
		for (auto &worker : workers) {
			worker.join();
		}
		InterruptState interrupt;
		OperatorSinkFinalizeInput finalize{*gstate, interrupt};
		sort.Finalize(context, finalize);
		auto source = sort.GetGlobalSourceState(context, *gstate);
		workers.clear();
		std::atomic<idx_t> rows_read{0};
		for (idx_t t = 0; t < threads; t++) {
			workers.emplace_back([&]() {
				ThreadContext thread(context);
				ExecutionContext execution(context, thread, nullptr);
				InterruptState thread_interrupt;
				auto local = sort.GetLocalSourceState(execution, *source);
				DataChunk output;
				output.Initialize(Allocator::DefaultAllocator(), sort.output_types);
				while (true) {
					output.Reset();
					OperatorSourceInput source_input{*source, *local, thread_interrupt};
					if (sort.GetData(execution, output, source_input) == SourceResultType::FINISHED) {
						break;
					}
					rows_read += output.RowCount();
				}
			});
		}
		for (auto &worker : workers) {
			worker.join();
		}
		if (rows_read != ROWS) {
			state.SkipWithError("the sort lost rows");
			return;
		}
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * ROWS));
}

void BM_SortIntegers(benchmark::State &state) {
	RunSort(state, LogicalType::BIGINT);
}
void BM_SortStrings(benchmark::State &state) {
	RunSort(state, LogicalType::VARCHAR);
}

BENCHMARK(BM_SortIntegers)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_SortStrings)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

} // namespace vellum

BENCHMARK_MAIN();
