// Rows per second through a large hash join: a build side of 1M rows with unique keys and a
// probe side of 4M rows that each find one partner (INNER) or are tested for one (SEMI),
// from parallel table functions to the materialized result, on one and on several threads;
// with keys spread over a wide range (pointer table) and over a dense one (directly indexed),
// and with the join held to its minimum memory reservation (partitions in passes, probe rows
// spilled).

#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/physical_plan_generator.hpp"
#include "vellum/function/table_function.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/pending_query_parameters.hpp"
#include "vellum/main/prepared_statement_data.hpp"
#include "vellum/main/query_result.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"
#include "vellum/planner/operator/logical_get.hpp"

#include <benchmark/benchmark.h>

#include <atomic>

namespace vellum {

namespace {

constexpr idx_t BUILD_ROWS = 1024 * 1024;
constexpr idx_t PROBE_ROWS = 4 * 1024 * 1024;

//! key BIGINT (a scrambled i mod `modulo`, times `stride`) and value BIGINT (i), full vectors,
//! any threads.
struct KeysBindData : public TableFunctionData {
	idx_t rows = 0;
	idx_t modulo = 1;
	idx_t stride = 1;
	unique_ptr<FunctionData> Copy() const override {
		auto result = make_uniq<KeysBindData>();
		result->rows = rows;
		result->modulo = modulo;
		result->stride = stride;
		return std::move(result);
	}
	bool Equals(const FunctionData &other) const override { return false; }
};

struct KeysGlobalState : public GlobalTableFunctionState {
	idx_t MaxThreads() const override { return 64; }
	idx_t chunk_count = 0;
	std::atomic<idx_t> next_chunk {0};
};

struct KeysLocalState : public LocalTableFunctionState {
	idx_t chunk_index = 0;
};

unique_ptr<LocalTableFunctionState> KeysInitLocal(ExecutionContext &context, TableFunctionInitInput &input,
                                                  GlobalTableFunctionState *global_state) {
	return make_uniq<KeysLocalState>();
}

//! Batch indexes let the result keep the probe order while the probe runs on every thread.
OperatorPartitionData KeysPartitionData(ClientContext &context, TableFunctionGetPartitionInput &input) {
	return OperatorPartitionData(input.local_state->Cast<KeysLocalState>().chunk_index);
}

unique_ptr<GlobalTableFunctionState> KeysInitGlobal(ClientContext &context, TableFunctionInitInput &input) {
	auto result = make_uniq<KeysGlobalState>();
	auto rows = input.bind_data->Cast<KeysBindData>().rows;
	result->chunk_count = (rows + DEFAULT_VECTOR_CAPACITY - 1) / DEFAULT_VECTOR_CAPACITY;
	return std::move(result);
}

void KeysScan(ClientContext &context, TableFunctionInput &input, DataChunk &output) {
	auto &gstate = input.global_state->Cast<KeysGlobalState>();
	auto &bind_data = input.bind_data->Cast<KeysBindData>();
	auto chunk_index = gstate.next_chunk++;
	if (chunk_index >= gstate.chunk_count) {
		output.SetRowCount(0);
		return;
	}
	input.local_state->Cast<KeysLocalState>().chunk_index = chunk_index;
	auto start = chunk_index * DEFAULT_VECTOR_CAPACITY;
	auto count = std::min<idx_t>(DEFAULT_VECTOR_CAPACITY, bind_data.rows - start);
	auto keys = FlatVector::GetData<int64_t>(output.columns[0]);
	auto values = FlatVector::GetData<int64_t>(output.columns[1]);
	for (idx_t row = 0; row < count; row++) {
		auto i = start + row;
		// a bijection of [0, modulo) for a power-of-two modulo: the probe order is random
		keys[row] = static_cast<int64_t>((i * 2654435761ULL) % bind_data.modulo * bind_data.stride);
		values[row] = static_cast<int64_t>(i);
	}
	output.SetRowCount(count);
}

unique_ptr<LogicalOperator> KeysGet(idx_t table_index, idx_t rows, idx_t modulo, idx_t stride) {
	TableFunction function("bench_keys", {}, KeysScan, nullptr, KeysInitGlobal, KeysInitLocal);
	function.get_partition_data = KeysPartitionData;
	auto bind_data = make_uniq<KeysBindData>();
	bind_data->rows = rows;
	bind_data->modulo = modulo;
	bind_data->stride = stride;
	auto get = make_uniq<LogicalGet>(table_index, std::move(function), std::move(bind_data),
	                                 vector<LogicalType> {LogicalType::BIGINT, LogicalType::BIGINT},
	                                 vector<std::string> {"key", "value"});
	get->AddColumnId(0);
	get->AddColumnId(1);
	get->SetEstimatedCardinality(rows);
	return std::move(get);
}

//! A stride of 1 gives a dense key range (the directly indexed table); a stride of 8 a range
//! too wide for it (the pointer table).
unique_ptr<LogicalOperator> MakeJoin(JoinType type, idx_t stride) {
	auto join = make_uniq<LogicalComparisonJoin>(type);
	join->conditions.emplace_back(
	    make_uniq<BoundColumnRefExpression>(LogicalType::BIGINT, ColumnBinding(1, 0), 0),
	    make_uniq<BoundColumnRefExpression>(LogicalType::BIGINT, ColumnBinding(2, 0), 0), ExpressionType::COMPARE_EQUAL);
	join->children.push_back(KeysGet(1, PROBE_ROWS, BUILD_ROWS, stride));
	join->children.push_back(KeysGet(2, BUILD_ROWS, BUILD_ROWS, stride));
	join->SetEstimatedCardinality(PROBE_ROWS);
	return std::move(join);
}

void RunJoin(benchmark::State &state, JoinType type, idx_t stride, bool force_external = false) {
	auto threads = static_cast<idx_t>(state.range(0));
	auto db = Vellum(nullptr).instance;
	auto &scheduler = TaskScheduler::GetScheduler(*db);
	scheduler.SetThreads(threads, 1);
	scheduler.RelaunchThreads();
	Connection connection(*db);
	auto &context = *connection.context;
	// granted only its minimum reservation, the join runs in passes over its partitions
	ClientConfig::GetConfig(context).force_external = force_external;
	for (auto _ : state) {
		auto prepared = make_shared_ptr<PreparedStatementData>(StatementType::SELECT_STATEMENT);
		prepared->parsed_statement = make_uniq<SelectStatement>();
		PhysicalPlanGenerator generator(context);
		prepared->physical_plan = generator.Plan(MakeJoin(type, stride));
		prepared->types = prepared->physical_plan->Root().types;
		for (idx_t i = 0; i < prepared->types.size(); i++) {
			prepared->names.push_back("c" + std::to_string(i));
		}
		PendingQueryParameters parameters;
		auto result = context.Execute("benchmark plan", prepared, parameters);
		if (result->HasError()) {
			state.SkipWithError(result->GetError().c_str());
			return;
		}
		benchmark::DoNotOptimize(result);
	}
	// rows of both inputs per second
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * (BUILD_ROWS + PROBE_ROWS)));
}

void BM_HashJoinInner(benchmark::State &state) {
	RunJoin(state, JoinType::INNER, 8);
}
void BM_HashJoinSemi(benchmark::State &state) {
	RunJoin(state, JoinType::SEMI, 8);
}
void BM_HashJoinInnerPerfect(benchmark::State &state) {
	RunJoin(state, JoinType::INNER, 1);
}
void BM_HashJoinInnerExternal(benchmark::State &state) {
	RunJoin(state, JoinType::INNER, 8, true);
}

BENCHMARK(BM_HashJoinInner)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HashJoinSemi)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HashJoinInnerPerfect)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->UseRealTime();
// one thread only: the probe partitioning memory set aside for more threads exceeds this build
// side, which then stays in memory
BENCHMARK(BM_HashJoinInnerExternal)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

} // namespace vellum

BENCHMARK_MAIN();
