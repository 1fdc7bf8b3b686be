#include "../helpers/error_capture.hpp"
#include "parallel_test_operators.hpp"
#include "vellum/logging/logger.hpp"
#include "vellum/main/client_context_state.hpp"
#include "vellum/parallel/task_error_manager.hpp"
#include "vellum/parallel/task_executor.hpp"
#include "vellum/parallel/task_notifier.hpp"
#include "vellum/parallel/thread_context.hpp"

#include <gtest/gtest.h>

#include <atomic>

namespace vellum {

namespace {

//! Adds to a counter; the task numbered `fail_at` fails.
class AddingTask : public BaseExecutorTask {
public:
	AddingTask(TaskExecutor &executor, std::atomic<idx_t> &sum, idx_t number, idx_t fail_at)
	    : BaseExecutorTask(executor), sum(sum), number(number), fail_at(fail_at) {}
	void ExecuteTask() override {
		if (number == fail_at) {
			throw IOException("could not read part %d", number);
		}
		sum += number;
	}
	std::atomic<idx_t> &sum;
	idx_t number;
	idx_t fail_at;
};

//! Counts the task starts and stops it is told about.
class CountingState : public ClientContextState {
public:
	void OnTaskStart(ClientContext &context) override { starts++; }
	void OnTaskStop(ClientContext &context) override { stops++; }
	std::atomic<idx_t> starts{0};
	std::atomic<idx_t> stops{0};
};

} // namespace

TEST(TaskExecutor, RunsABatchOnWorkersAndTheCallingThread) {
	ParallelTestDatabase database(4);
	ClientContext context(database.db);
	auto state = make_shared_ptr<CountingState>();
	context.registered_state->Insert("counting", state);

	{
		// Nothing scheduled: returns at once.
		TaskExecutor executor(context);
		executor.WorkOnTasks();
	}

	std::atomic<idx_t> sum{0};
	TaskExecutor executor(context);
	constexpr idx_t TASK_COUNT = 500;
	for (idx_t i = 1; i <= TASK_COUNT; i++) {
		executor.ScheduleTask(make_uniq<AddingTask>(executor, sum, i, DConstants::INVALID_INDEX));
	}
	executor.WorkOnTasks();
	EXPECT_EQ(sum, TASK_COUNT * (TASK_COUNT + 1) / 2);
	EXPECT_FALSE(executor.HasError());
	EXPECT_EQ(state->starts, TASK_COUNT);
	EXPECT_EQ(state->stops, TASK_COUNT);
}

TEST(TaskExecutor, ReportsTheFirstErrorAfterAllTasksEnded) {
	ParallelTestDatabase database(1);
	std::atomic<idx_t> sum{0};
	TaskExecutor executor(database.Scheduler());
	// Without workers the calling thread runs the tasks in order: the fourth fails and the ones
	// after it skip their work, but still count as ended.
	for (idx_t i = 1; i <= 10; i++) {
		executor.ScheduleTask(make_uniq<AddingTask>(executor, sum, i, 4));
	}
	EXPECT_EQ(TypedErrorMessage(ExceptionType::IO, [&]() { executor.WorkOnTasks(); }), "could not read part 4");
	EXPECT_EQ(sum, 1u + 2u + 3u);
	EXPECT_TRUE(executor.HasError());
}

TEST(TaskErrorManager, KeepsEveryErrorAndReportsTheFirst) {
	TaskErrorManager manager;
	EXPECT_FALSE(manager.HasError());
	EXPECT_EQ(ErrorMessage([&]() { manager.ThrowException(); }), "Attempted to access index 0 within vector of size 0");
	manager.PushError(ErrorData(ExceptionType::CONVERSION, "first"));
	manager.PushError(ErrorData(ExceptionType::INTERRUPT, "Interrupted!"));
	EXPECT_TRUE(manager.HasError());
	EXPECT_EQ(manager.GetErrors().size(), 2u);
	EXPECT_EQ(manager.GetError().RawMessage(), "first");
	EXPECT_EQ(TypedErrorMessage(ExceptionType::CONVERSION, [&]() { manager.ThrowException(); }), "first");
	manager.Reset();
	EXPECT_FALSE(manager.HasError());
	EXPECT_TRUE(manager.GetErrors().empty());
}

TEST(TaskNotifier, TellsRegisteredStatesOnlyForAContext) {
	ParallelTestDatabase database(1);
	ClientContext context(database.db);
	auto state = make_shared_ptr<CountingState>();
	context.registered_state->Insert("counting", state);
	{ TaskNotifier notifier(nullptr); }
	EXPECT_EQ(state->starts, 0u);
	{
		TaskNotifier notifier(&context);
		EXPECT_EQ(state->starts, 1u);
		EXPECT_EQ(state->stops, 0u);
	}
	EXPECT_EQ(state->stops, 1u);
	context.registered_state->Remove("counting");
	{ TaskNotifier notifier(&context); }
	EXPECT_EQ(state->starts, 1u);
}

TEST(ThreadContext, GivesEachTaskAProfilerAndALogger) {
	ParallelTestDatabase database(1);
	ClientContext context(database.db);
	ThreadContext thread(context);
	ASSERT_TRUE(thread.logger);
	// Logging cannot be switched on yet, so the logger writes nothing.
	EXPECT_FALSE(thread.logger->ShouldLog("QueryLog", LogLevel::LOG_ERROR));
	EXPECT_FALSE(thread.profiler.IsEnabled());
	// A disabled profiler accepts any sequence of calls.
	thread.profiler.EndOperator(nullptr);

	context.config.enable_profiler = true;
	ThreadContext profiled(context);
	EXPECT_EQ(ErrorMessage([&]() { profiled.profiler.EndOperator(nullptr); }),
	          "OperatorProfiler: Attempting to call EndOperator while no operator is active");
	profiled.profiler.StartOperator(nullptr);
	EXPECT_EQ(ErrorMessage([&]() { profiled.profiler.StartOperator(nullptr); }),
	          "OperatorProfiler: Attempting to call StartOperator while another operator is active");
	profiled.profiler.EndOperator(nullptr);

	// With a transaction running, the thread's context is made just the same.
	context.transaction.BeginTransaction();
	context.transaction.SetActiveQuery(7);
	EXPECT_EQ(context.transaction.GetActiveQuery(), 7u);
	ThreadContext in_transaction(context);
	context.transaction.ResetActiveQuery();
	context.transaction.Rollback();
	EXPECT_EQ(ErrorMessage([&]() { context.transaction.GetActiveQuery(); }),
	          "GetActiveQuery called without active transaction");
}

} // namespace vellum
