// Scheduling overhead of the parallel execution layer: how many tasks per second the task
// scheduler runs, how long a query over an empty pipeline takes from Initialize to its end,
// and how fast chunks move through a pipeline of trivial operators.

#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/execution/physical_plan.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/task_executor.hpp"
#include "vellum/parallel/task_scheduler.hpp"

#include <benchmark/benchmark.h>

#include <atomic>

namespace vellum {

namespace {

shared_ptr<DatabaseInstance> MakeDatabase(idx_t threads) {
	auto db = Vellum(nullptr).instance;
	auto &scheduler = TaskScheduler::GetScheduler(*db);
	scheduler.SetThreads(threads, 1);
	scheduler.RelaunchThreads();
	return db;
}

class EmptyTask : public BaseExecutorTask {
public:
	using BaseExecutorTask::BaseExecutorTask;
	void ExecuteTask() override {}
};

//! Hands out `chunk_count` chunks of full vectors; the values are left as they are.
class ChunkSource : public PhysicalOperator {
public:
	ChunkSource(PhysicalPlan &plan, idx_t chunk_count)
	    : PhysicalOperator(plan, PhysicalOperatorType::COLUMN_DATA_SCAN, {LogicalType(LogicalTypeId::BIGINT)},
	                       chunk_count * DEFAULT_VECTOR_CAPACITY),
	      chunk_count(chunk_count) {}
	struct State : public GlobalSourceState {
		idx_t MaxThreads() override { return 64; }
		std::atomic<idx_t> next{0};
	};
	idx_t chunk_count;

	bool IsSource() const override { return true; }
	bool ParallelSource() const override { return true; }
	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const override {
		return make_uniq<State>();
	}
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override {
		if (input.global_state.Cast<State>().next++ >= chunk_count) {
			return SourceResultType::FINISHED;
		}
		chunk.SetRowCount(DEFAULT_VECTOR_CAPACITY);
		return SourceResultType::HAVE_MORE_OUTPUT;
	}
};

class PassOperator : public PhysicalOperator {
public:
	PassOperator(PhysicalPlan &plan, PhysicalOperator &child)
	    : PhysicalOperator(plan, PhysicalOperatorType::PROJECTION, child.types, child.estimated_cardinality) {
		children.push_back(child);
	}
	bool ParallelOperator() const override { return true; }
	OperatorResultType Execute(ExecutionContext &context, DataChunk &input, DataChunk &chunk,
	                           GlobalOperatorState &gstate, OperatorState &state) const override {
		chunk.Reference(input);
		return OperatorResultType::NEED_MORE_INPUT;
	}
};

//! Counts rows; a source too, so that it can be the root of a plan.
class CountSink : public PhysicalOperator {
public:
	CountSink(PhysicalPlan &plan, PhysicalOperator &child)
	    : PhysicalOperator(plan, PhysicalOperatorType::UNGROUPED_AGGREGATE, child.types, 1) {
		children.push_back(child);
	}
	struct State : public GlobalSinkState {
		std::atomic<idx_t> rows{0};
	};
	struct Local : public LocalSinkState {
		idx_t rows = 0;
	};
	bool IsSink() const override { return true; }
	bool IsSource() const override { return true; }
	bool ParallelSink() const override { return true; }
	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override { return make_uniq<State>(); }
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override {
		return make_uniq<Local>();
	}
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override {
		input.local_state.Cast<Local>().rows += chunk.RowCount();
		return SinkResultType::NEED_MORE_INPUT;
	}
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const override {
		input.global_state.Cast<State>().rows += input.local_state.Cast<Local>().rows;
		return SinkCombineResultType::FINISHED;
	}
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override {
		return SourceResultType::FINISHED;
	}
};

void RunQuery(ClientContext &context, PhysicalOperator &root) {
	Executor executor(context);
	executor.Initialize(root);
	while (true) {
		auto result = executor.ExecuteTask();
		if (result == PendingExecutionResult::EXECUTION_FINISHED) {
			break;
		}
		if (result == PendingExecutionResult::BLOCKED) {
			executor.WaitForTask();
		}
	}
	executor.CancelTasks();
}

} // namespace

//! Batches of empty tasks through a task executor: the cost of queuing, taking and counting.
void BM_TasksPerSecond(benchmark::State &state) {
	auto db = MakeDatabase(state.range(0));
	constexpr idx_t BATCH = 10000;
	for (auto _ : state) {
		TaskExecutor executor(TaskScheduler::GetScheduler(*db));
		for (idx_t i = 0; i < BATCH; i++) {
			executor.ScheduleTask(make_uniq<EmptyTask>(executor));
		}
		executor.WorkOnTasks();
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * BATCH));
}
BENCHMARK(BM_TasksPerSecond)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->UseRealTime();

//! A whole query whose only pipeline reads an empty source into a sink: building pipelines,
//! the five events, the tasks and the client's loop.
void BM_EmptyPipelineLatency(benchmark::State &state) {
	auto db = MakeDatabase(state.range(0));
	ClientContext context(db);
	PhysicalPlan plan(Allocator::DefaultAllocator());
	auto &source = plan.Make<ChunkSource>(0);
	auto &sink = plan.Make<CountSink>(source);
	for (auto _ : state) {
		RunQuery(context, sink);
	}
}
BENCHMARK(BM_EmptyPipelineLatency)->Arg(1)->Arg(4)->Arg(16)->UseRealTime();

//! Chunks of 2048 rows through a source, one operator and a sink, on all threads.
void BM_PipelineChunks(benchmark::State &state) {
	auto db = MakeDatabase(state.range(0));
	ClientContext context(db);
	constexpr idx_t CHUNKS = 20000;
	PhysicalPlan plan(Allocator::DefaultAllocator());
	auto &source = plan.Make<ChunkSource>(CHUNKS);
	auto &pass = plan.Make<PassOperator>(source);
	auto &sink = plan.Make<CountSink>(pass);
	for (auto _ : state) {
		RunQuery(context, sink);
	}
	state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * CHUNKS));
}
BENCHMARK(BM_PipelineChunks)->Arg(1)->Arg(4)->Arg(16)->UseRealTime();

} // namespace vellum

BENCHMARK_MAIN();
