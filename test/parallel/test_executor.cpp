#include "../helpers/error_capture.hpp"
#include "parallel_test_operators.hpp"
#include "vellum/execution/operator/scan/physical_table_scan.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/query_profiler.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/pipeline_executor.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace vellum {

namespace {

constexpr idx_t ROWS_PER_CHUNK = 100;

int64_t SumOfRows(idx_t rows) {
	return static_cast<int64_t>(rows * (rows - 1) / 2);
}

//! A plan of two dependent pipelines: a parallel source through an operator into a
//! materializing sink, which is read again through an operator into the result collector.
struct TwoPipelinePlan {
	TwoPipelinePlan(idx_t chunks, idx_t source_threads, TestSinkOptions sink_options = TestSinkOptions())
	    : plan(Allocator::DefaultAllocator()) {
		TestSourceOptions options;
		options.chunk_count = chunks;
		options.max_threads = source_threads;
		options.batch_index = true;
		auto &source_op = plan.Make<TestSource>(options);
		auto &first_pass = plan.Make<PassThroughOperator>(source_op);
		sink_options.materialize = true;
		sink = &plan.Make<TestSink>(first_pass, sink_options).Cast<TestSink>();
		auto &second_pass = plan.Make<PassThroughOperator>(*sink);
		collector = &plan.Make<TestResultCollector>(second_pass).Cast<TestResultCollector>();
		plan.SetRoot(*collector);
	}

	PhysicalPlan plan;
	optional_ptr<TestSink> sink;
	optional_ptr<TestResultCollector> collector;
};

//! Runs the plan with a new executor and returns the collector's result.
unique_ptr<TestQueryResult> RunPlan(ClientContext &context, PhysicalPlan &plan) {
	Executor executor(context);
	executor.Initialize(plan.Root());
	EXPECT_EQ(RunToCompletion(executor), PendingExecutionResult::EXECUTION_FINISHED);
	auto result = executor.GetResult();
	executor.CancelTasks();
	return unique_ptr<TestQueryResult>(static_cast<TestQueryResult *>(result.release()));
}

//! A table scan whose function asks for its global state when the pipeline is scheduled; it
//! records the thread that made the state and then reads nothing.
class ScheduleInitializedScan : public PhysicalTableScan {
public:
	ScheduleInitializedScan(PhysicalPlan &plan, TableFunction function)
	    : PhysicalTableScan(plan, {LogicalType(LogicalTypeId::BIGINT)}, std::move(function), nullptr, {}, {}, {}, {},
	                        nullptr, 1, ExtraOperatorInfo(), {}, {}) {}
	unique_ptr<GlobalSourceState> GetGlobalSourceState(ClientContext &context) const override {
		states_made++;
		state_thread = std::this_thread::get_id();
		return make_uniq<GlobalSourceState>();
	}
	SourceResultType GetData(ExecutionContext &context, DataChunk &chunk, OperatorSourceInput &input) const override {
		return SourceResultType::FINISHED;
	}
	mutable std::atomic<idx_t> states_made{0};
	mutable std::thread::id state_thread;
};

} // namespace

TEST(Executor, ScanInitializedAtSchedulingGetsItsStateOnTheSchedulingThread) {
	// Without workers, only scheduling can have made the state when Initialize returns.
	ParallelTestDatabase database(1);
	ClientContext context(database.db);
	for (uint32_t mode : {0u, 1u}) {
		SCOPED_TRACE(mode);
		PhysicalPlan plan(Allocator::DefaultAllocator());
		TableFunction function("scheduled_scan", {});
		function.global_initialization = mode;
		auto &scan = plan.Make<ScheduleInitializedScan>(function).Cast<ScheduleInitializedScan>();
		auto &sink = plan.Make<TestSink>(scan);
		Executor executor(context);
		executor.Initialize(sink);
		EXPECT_EQ(scan.states_made, mode);
		EXPECT_EQ(RunToCompletion(executor), PendingExecutionResult::EXECUTION_FINISHED);
		// Running the pipeline keeps a state made at scheduling.
		EXPECT_EQ(scan.states_made, 1u);
		EXPECT_EQ(scan.state_thread, std::this_thread::get_id());
		executor.CancelTasks();
	}
}

TEST(Executor, RunsDependentPipelinesToTheirResult) {
	ParallelTestDatabase database(4);
	ClientContext context(database.db);
	TwoPipelinePlan plan(200, 8);
	Executor executor(context);
	executor.Initialize(plan.plan.Root());
	EXPECT_EQ(executor.GetTotalMetaPipelines(), 2u);
	EXPECT_EQ(executor.GetTypes().size(), 1u);
	EXPECT_TRUE(executor.HasResultCollector());
	EXPECT_FALSE(executor.HasStreamingResultCollector());

	EXPECT_EQ(RunToCompletion(executor), PendingExecutionResult::EXECUTION_FINISHED);
	EXPECT_TRUE(executor.ExecutionIsFinished());
	EXPECT_EQ(executor.GetCompletedMetaPipelines(), 2u);
	ASSERT_TRUE(executor.GetRootExecutor());
	// A finished query keeps answering so without doing more.
	EXPECT_EQ(executor.ExecuteTask(), PendingExecutionResult::EXECUTION_FINISHED);

	auto result = executor.GetResult();
	auto &test_result = static_cast<TestQueryResult &>(*result);
	EXPECT_EQ(test_result.rows, 200 * ROWS_PER_CHUNK);
	EXPECT_EQ(test_result.sum, SumOfRows(200 * ROWS_PER_CHUNK));
	executor.CancelTasks();
	EXPECT_EQ(executor.GetLiveTaskCount(), 0u);

	// The same plan runs again with a fresh executor.
	auto again = RunPlan(context, plan.plan);
	EXPECT_EQ(again->rows, 200 * ROWS_PER_CHUNK);
}

TEST(Executor, PlanWithoutSinksFinishesAtOnce) {
	ParallelTestDatabase database(2);
	ClientContext context(database.db);
	PhysicalPlan plan(Allocator::DefaultAllocator());
	auto &source = plan.Make<TestSource>(TestSourceOptions());
	Executor executor(context);
	executor.Initialize(source);
	EXPECT_EQ(executor.GetTotalMetaPipelines(), 0u);
	EXPECT_EQ(executor.ExecuteTask(), PendingExecutionResult::EXECUTION_FINISHED);
	EXPECT_EQ(executor.ExecuteTask(), PendingExecutionResult::EXECUTION_FINISHED);
	EXPECT_FALSE(executor.HasResultCollector());
	EXPECT_EQ(ErrorMessage([&]() { executor.GetResult(); }),
	          "Failed to cast physical operator to type - physical operator type mismatch");
	// The root pipeline's executor is ready for the client thread.
	EXPECT_TRUE(executor.GetRootExecutor());
}

TEST(Executor, DryRunReportsWithoutWorking) {
	// Without workers nothing runs unless the client thread runs it.
	ParallelTestDatabase database(1);
	ClientContext context(database.db);
	TwoPipelinePlan plan(10, 1);
	Executor executor(context);
	executor.Initialize(plan.plan.Root());
	EXPECT_EQ(executor.ExecuteTask(true), PendingExecutionResult::NO_TASKS_AVAILABLE);
	EXPECT_EQ(executor.ExecuteTask(true), PendingExecutionResult::NO_TASKS_AVAILABLE);
	EXPECT_EQ(executor.GetCompletedMetaPipelines(), 0u);
	EXPECT_EQ(RunToCompletion(executor), PendingExecutionResult::EXECUTION_FINISHED);
	executor.CancelTasks();
}

TEST(Executor, ManyExecutorsShareTheWorkers) {
	ParallelTestDatabase database(4);
	constexpr idx_t CLIENTS = 6;
	constexpr idx_t QUERIES = 8;
	std::atomic<idx_t> correct{0};
	vector<std::thread> clients;
	for (idx_t client = 0; client < CLIENTS; client++) {
		clients.emplace_back([&, client]() {
			ClientContext context(database.db);
			for (idx_t query = 0; query < QUERIES; query++) {
				auto chunks = 20 + client * 7 + query;
				TwoPipelinePlan plan(chunks, 4);
				auto result = RunPlan(context, plan.plan);
				if (result->rows == chunks * ROWS_PER_CHUNK && result->sum == SumOfRows(chunks * ROWS_PER_CHUNK)) {
					correct++;
				}
			}
		});
	}
	for (auto &client : clients) {
		client.join();
	}
	EXPECT_EQ(correct, CLIENTS * QUERIES);
}

TEST(Executor, FailingTaskCancelsItsSiblingsAndReachesTheClientOnce) {
	for (idx_t threads : {1, 4, 8}) {
		SCOPED_TRACE(threads);
		ParallelTestDatabase database(threads);
		ClientContext context(database.db);
		PhysicalPlan plan(Allocator::DefaultAllocator());
		TestSourceOptions options;
		options.chunk_count = 2000;
		options.max_threads = 16;
		auto &source = plan.Make<TestSource>(options);
		auto &failing = plan.Make<ThrowingOperator>(source, 1234);
		auto &collector = plan.Make<TestResultCollector>(failing);

		Executor executor(context);
		executor.Initialize(collector);
		auto error = CaptureError([&]() { RunToCompletion(executor); });
		EXPECT_EQ(error.Type(), ExceptionType::INVALID_INPUT);
		EXPECT_EQ(error.RawMessage(), "test operator refused row 1234");
		EXPECT_TRUE(executor.HasError());
		EXPECT_EQ(executor.GetError().RawMessage(), "test operator refused row 1234");
		// Other tasks stopped at their next interrupt check; their errors are kept, not shown.
		EXPECT_TRUE(context.interrupted);
		auto errors = executor.GetErrors();
		ASSERT_GE(errors.size(), 1u);
		for (idx_t i = 1; i < errors.size(); i++) {
			EXPECT_EQ(errors[i].Type(), ExceptionType::INTERRUPT);
		}
		// The failure was raised once; later calls only report it.
		EXPECT_EQ(executor.ExecuteTask(), PendingExecutionResult::EXECUTION_ERROR);
		EXPECT_EQ(executor.GetLiveTaskCount(), 0u);
		EXPECT_LT(collector.sink_state->Cast<TestResultCollector::GlobalState>().rows, 2000 * ROWS_PER_CHUNK);
	}
}

TEST(Executor, UserInterruptIsReportedAsAnInterrupt) {
	ParallelTestDatabase database(4);
	ClientContext context(database.db);
	TwoPipelinePlan plan(100000, 8);
	Executor executor(context);
	executor.Initialize(plan.plan.Root());
	executor.ExecuteTask();
	context.Interrupt();
	EXPECT_EQ(TypedErrorMessage(ExceptionType::INTERRUPT, [&]() { RunToCompletion(executor); }), "Interrupted!");
	EXPECT_EQ(executor.GetError().Type(), ExceptionType::INTERRUPT);
	EXPECT_EQ(executor.GetLiveTaskCount(), 0u);
}

TEST(Executor, CancellingMidRunLeavesNoTask) {
	ParallelTestDatabase database(8);
	ClientContext context(database.db);
	TestSinkOptions sink_options;
	sink_options.block_every = 3;
	TwoPipelinePlan plan(100000, 8, sink_options);
	{
		Executor executor(context);
		executor.Initialize(plan.plan.Root());
		for (idx_t i = 0; i < 20; i++) {
			executor.ExecuteTask();
		}
		executor.CancelTasks();
		EXPECT_EQ(executor.GetLiveTaskCount(), 0u);
		// Nothing is parked or queued again after cancellation.
		EXPECT_EQ(executor.ExecuteTask(true), PendingExecutionResult::NO_TASKS_AVAILABLE);
	}
	// The plan's states go away only after the executor, with nothing left referring to them.
	EXPECT_LT(plan.sink->State().rows, 100000 * ROWS_PER_CHUNK);
}

TEST(Executor, BlockedTasksAreParkedAndResumedByCallbacks) {
	for (idx_t threads : {1, 4}) {
		SCOPED_TRACE(threads);
		ParallelTestDatabase database(threads);
		ClientContext context(database.db);
		PhysicalPlan plan(Allocator::DefaultAllocator());
		TestSourceOptions options;
		options.chunk_count = 300;
		options.max_threads = 4;
		options.block_every = 7;
		auto &source = plan.Make<TestSource>(options);
		auto &pass = plan.Make<PassThroughOperator>(source, 1);
		TestSinkOptions sink_options;
		sink_options.block_every = 5;
		sink_options.block_combine = true;
		sink_options.block_finalize = true;
		auto &sink = plan.Make<TestSink>(pass, sink_options);

		Executor executor(context);
		executor.Initialize(sink);
		idx_t blocked = 0;
		while (true) {
			auto result = executor.ExecuteTask();
			if (result == PendingExecutionResult::EXECUTION_FINISHED) {
				break;
			}
			if (result == PendingExecutionResult::BLOCKED) {
				blocked++;
				executor.WaitForTask();
			}
		}
		auto &state = sink.Cast<TestSink>().State();
		// Every row arrives once, through the repeating operator twice.
		EXPECT_EQ(state.rows, 2 * 300 * 100u);
		EXPECT_EQ(state.sum, 2 * SumOfRows(300 * 100));
		EXPECT_EQ(state.finalizes, 1u);
		if (threads == 1) {
			// Only the client thread works: it must have found everything parked at times.
			EXPECT_GT(blocked, 0u);
			EXPECT_GT(executor.GetWaitCount(), 0u);
		}
		executor.CancelTasks();
	}
}

TEST(Executor, CallbackBeforeParkingWaitsForTheTask) {
	ParallelTestDatabase database(4);
	ClientContext context(database.db);
	PhysicalPlan plan(Allocator::DefaultAllocator());
	TestSourceOptions options;
	options.chunk_count = 50;
	auto &source = plan.Make<TestSource>(options);
	TestSinkOptions sink_options;
	sink_options.early_callback = true;
	auto &sink = plan.Make<TestSink>(source, sink_options);
	Executor executor(context);
	executor.Initialize(sink);
	EXPECT_EQ(RunToCompletion(executor), PendingExecutionResult::EXECUTION_FINISHED);
	EXPECT_EQ(sink.Cast<TestSink>().State().rows, 5000u);
	executor.CancelTasks();
}

TEST(Executor, ThreadCountChangesBetweenQueries) {
	ParallelTestDatabase database(1);
	ClientContext context(database.db);
	for (idx_t threads : {1, 4, 8, 2, 16}) {
		SCOPED_TRACE(threads);
		database.SetThreads(threads);
		TwoPipelinePlan plan(64, 16);
		auto result = RunPlan(context, plan.plan);
		EXPECT_EQ(result->rows, 64 * ROWS_PER_CHUNK);
		// One local sink state per pipeline task: as many as threads, up to the source's 16.
		EXPECT_EQ(plan.sink->State().combines, std::min<idx_t>(threads, 16));
	}
}

TEST(Executor, BatchIndexesRestoreTheSourceOrder) {
	for (idx_t threads : {1, 3, 8}) {
		SCOPED_TRACE(threads);
		ParallelTestDatabase database(threads);
		ClientContext context(database.db);
		PhysicalPlan plan(Allocator::DefaultAllocator());
		TestSourceOptions options;
		options.chunk_count = 500;
		options.rows_per_chunk = 37;
		options.max_threads = 8;
		options.batch_index = true;
		options.block_every = 11;
		auto &source = plan.Make<TestSource>(options);
		auto &pass = plan.Make<PassThroughOperator>(source);
		TestSinkOptions sink_options;
		sink_options.batch_index = true;
		auto &sink = plan.Make<TestSink>(pass, sink_options);
		Executor executor(context);
		executor.Initialize(sink);
		EXPECT_EQ(RunToCompletion(executor), PendingExecutionResult::EXECUTION_FINISHED);
		auto &values = sink.Cast<TestSink>().State().values;
		ASSERT_EQ(values.size(), 500u * 37u);
		bool in_order = true;
		for (idx_t i = 0; i < values.size(); i++) {
			in_order = in_order && values[i] == static_cast<int64_t>(i);
		}
		EXPECT_TRUE(in_order);
		executor.CancelTasks();
	}
}

TEST(Executor, SchedulingErrorsReachTheClient) {
	ParallelTestDatabase database(4);
	ClientContext context(database.db);
	PhysicalPlan plan(Allocator::DefaultAllocator());
	TestSourceOptions options;
	options.max_threads = 4;
	auto &source = plan.Make<TestSource>(options);
	TestSinkOptions sink_options;
	sink_options.batch_index = true;
	auto &sink = plan.Make<TestSink>(source, sink_options);
	Executor executor(context);
	executor.Initialize(sink);
	EXPECT_EQ(TypedErrorMessage(ExceptionType::INTERNAL, [&]() { RunToCompletion(executor); }),
	          "Attempting to schedule a pipeline where the sink requires batch index but source does not support it");
}

TEST(Executor, StreamingResultIsReadyWhileTheCollectorWaitsForTheClient) {
	ParallelTestDatabase database(1);
	ClientContext context(database.db);
	PhysicalPlan plan(Allocator::DefaultAllocator());
	TestSourceOptions options;
	options.chunk_count = 20;
	auto &source = plan.Make<TestSource>(options);
	auto &collector = plan.Make<TestResultCollector>(source, false, true, 2).Cast<TestResultCollector>();
	Executor executor(context);
	executor.Initialize(collector);
	EXPECT_TRUE(executor.HasStreamingResultCollector());
	idx_t reads = 0;
	while (true) {
		auto result = RunToCompletion(executor);
		if (result == PendingExecutionResult::EXECUTION_FINISHED) {
			break;
		}
		ASSERT_EQ(result, PendingExecutionResult::RESULT_READY);
		EXPECT_TRUE(executor.ResultCollectorIsBlocked());
		// Nothing to wait for: only the client can unblock the collector.
		auto waits = executor.GetWaitCount();
		executor.WaitForTask();
		EXPECT_EQ(executor.GetWaitCount(), waits);
		collector.ReadAll();
		reads++;
	}
	EXPECT_GE(reads, 9u);
	auto result = executor.GetResult();
	EXPECT_EQ(static_cast<TestQueryResult &>(*result).rows, 2000u);
	executor.CancelTasks();
}

TEST(Executor, ProgressAndProfileOfARun) {
	// No worker threads until the estimate was read: a worker that starts a pipeline first
	// replaces its estimate by the source's own report.
	ParallelTestDatabase database(1);
	ClientContext context(database.db);
	context.config.enable_profiler = true;
	TwoPipelinePlan plan(100, 4);
	Executor executor(context);
	ProgressData progress;
	progress.done = 5;
	EXPECT_EQ(executor.GetPipelinesProgress(progress), 0u);
	EXPECT_EQ(progress.done, 0.0);
	EXPECT_EQ(progress.total, 0.0);

	executor.Initialize(plan.plan.Root());
	executor.GetPipelinesProgress(progress);
	EXPECT_GE(progress.total, 100.0 * ROWS_PER_CHUNK);
	database.SetThreads(4);
	EXPECT_EQ(RunToCompletion(executor), PendingExecutionResult::EXECUTION_FINISHED);
	executor.CancelTasks();

	auto &profiler = QueryProfiler::Get(context);
	auto &first_source = plan.sink->children[0].get().children[0].get();
	EXPECT_EQ(profiler.GetOperatorInformation(first_source).elements_returned, 100 * ROWS_PER_CHUNK);
	EXPECT_EQ(profiler.GetOperatorInformation(*plan.sink).elements_returned, 100 * ROWS_PER_CHUNK);
}

} // namespace vellum
