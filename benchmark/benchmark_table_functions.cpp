// Generator table functions through the whole query path: rows per second of range (sequence
// vectors, no values written) and repeat (constant vectors) under an ungrouped count, and of
// range when its values are read by a sum.

#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/query_result.hpp"

#include <benchmark/benchmark.h>

#include <string>

namespace vellum {

namespace {

void RunQuery(benchmark::State &state, const std::string &sql) {
	Vellum database(nullptr);
	Connection connection(database);
	for (auto _ : state) {
		auto result = connection.Query(sql);
		if (result->HasError()) {
			state.SkipWithError(result->GetError().c_str());
			return;
		}
		benchmark::DoNotOptimize(result);
	}
	state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_RangeCount(benchmark::State &state) {
	RunQuery(state, "SELECT count(*) FROM range(" + std::to_string(state.range(0)) + ")");
}
BENCHMARK(BM_RangeCount)->Arg(1 << 20)->Arg(1 << 24)->Unit(benchmark::kMillisecond);

void BM_RangeSum(benchmark::State &state) {
	RunQuery(state, "SELECT sum(range) FROM range(" + std::to_string(state.range(0)) + ")");
}
BENCHMARK(BM_RangeSum)->Arg(1 << 20)->Arg(1 << 24)->Unit(benchmark::kMillisecond);

void BM_RepeatCount(benchmark::State &state) {
	RunQuery(state, "SELECT count(*) FROM repeat('abc', " + std::to_string(state.range(0)) + ")");
}
BENCHMARK(BM_RepeatCount)->Arg(1 << 20)->Arg(1 << 24)->Unit(benchmark::kMillisecond);

} // namespace

} // namespace vellum

BENCHMARK_MAIN();
