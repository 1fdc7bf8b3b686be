#include "../helpers/error_capture.hpp"
#include "parallel_test_operators.hpp"
#include "vellum/parallel/interrupt.hpp"
#include "vellum/parallel/task.hpp"
#include "vellum/parallel/task_scheduler.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace vellum {

namespace {

//! Counts its runs; answers TASK_NOT_FINISHED for the first `unfinished_runs` of them.
class CountingTask : public Task {
public:
	explicit CountingTask(std::atomic<idx_t> &counter, idx_t unfinished_runs = 0)
	    : counter(counter), unfinished_runs(unfinished_runs) {}
	TaskExecutionResult Execute(TaskExecutionMode mode) override {
		counter++;
		{
			std::lock_guard<std::mutex> guard(threads_lock);
			threads.insert(std::this_thread::get_id());
		}
		if (runs++ < unfinished_runs) {
			return TaskExecutionResult::TASK_NOT_FINISHED;
		}
		return TaskExecutionResult::TASK_FINISHED;
	}

	std::atomic<idx_t> &counter;
	idx_t unfinished_runs;
	idx_t runs = 0;
	static std::mutex threads_lock;
	static std::set<std::thread::id> threads;
};

std::mutex CountingTask::threads_lock;
std::set<std::thread::id> CountingTask::threads;

//! Waits (bounded) until the counter reaches the target.
bool WaitForCount(std::atomic<idx_t> &counter, idx_t target) {
	auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	while (counter < target && std::chrono::steady_clock::now() < deadline) {
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	return counter >= target;
}

} // namespace

TEST(TaskScheduler, ThreadCountChangesAtRelaunch) {
	ParallelTestDatabase database(1);
	auto &scheduler = database.Scheduler();
	EXPECT_EQ(scheduler.NumberOfThreads(), 1);

	EXPECT_EQ(TypedErrorMessage(ExceptionType::SYNTAX, [&]() { scheduler.SetThreads(0, 0); }),
	          "Number of threads must be positive!");
	EXPECT_EQ(TypedErrorMessage(ExceptionType::SYNTAX, [&]() { scheduler.SetThreads(2, 3); }),
	          "Number of threads can't be smaller than number of external threads!");
	// A refused count leaves the recorded one as it was.
	scheduler.RelaunchThreads();
	EXPECT_EQ(scheduler.NumberOfThreads(), 1);

	struct Case {
		idx_t threads;
		int32_t expected;
	};
	for (auto &row : vector<Case>{{4, 4}, {8, 8}, {4, 4}, {4, 4}, {1, 1}, {3, 3}}) {
		SCOPED_TRACE(row.threads);
		scheduler.SetThreads(row.threads, 1);
		// Nothing changes before the relaunch.
		scheduler.RelaunchThreads();
		EXPECT_EQ(scheduler.NumberOfThreads(), row.expected);
	}
	// A changed external count alone is picked up by a relaunch too.
	DBConfig::GetConfig(*database.db).options.external_threads = 2;
	scheduler.RelaunchThreads();
	EXPECT_EQ(scheduler.NumberOfThreads(), 4);
}

TEST(TaskScheduler, WorkersRunQueuedTasks) {
	ParallelTestDatabase database(4);
	auto &scheduler = database.Scheduler();
	auto token = scheduler.CreateProducer();
	std::atomic<idx_t> counter{0};
	{
		std::lock_guard<std::mutex> guard(CountingTask::threads_lock);
		CountingTask::threads.clear();
	}
	constexpr idx_t TASK_COUNT = 2000;
	vector<shared_ptr<Task>> tasks;
	for (idx_t i = 0; i < TASK_COUNT; i++) {
		if (i % 2 == 0) {
			scheduler.ScheduleTask(*token, make_shared_ptr<CountingTask>(counter));
		} else {
			tasks.push_back(make_shared_ptr<CountingTask>(counter));
		}
	}
	scheduler.ScheduleTasks(*token, tasks);
	ASSERT_TRUE(WaitForCount(counter, TASK_COUNT));
	std::lock_guard<std::mutex> guard(CountingTask::threads_lock);
	EXPECT_EQ(CountingTask::threads.count(std::this_thread::get_id()), 0u);
	EXPECT_GE(CountingTask::threads.size(), 1u);
}

TEST(TaskScheduler, UnfinishedTaskIsQueuedAgainUnderItsProducer) {
	ParallelTestDatabase database(2);
	auto &scheduler = database.Scheduler();
	DBConfig::GetConfig(*database.db).options.scheduler_process_partial = true;
	auto token = scheduler.CreateProducer();
	std::atomic<idx_t> counter{0};
	auto task = make_shared_ptr<CountingTask>(counter, 5);
	scheduler.ScheduleTask(*token, task);
	ASSERT_TRUE(WaitForCount(counter, 6));
	EXPECT_EQ(task->token.get(), token.get());
	std::this_thread::sleep_for(std::chrono::milliseconds(5));
	EXPECT_EQ(counter, 6u);
	DBConfig::GetConfig(*database.db).options.scheduler_process_partial = false;
}

TEST(TaskScheduler, ProducerTakesBackOnlyItsOwnTasks) {
	// Without workers queued tasks stay put.
	ParallelTestDatabase database(1);
	auto &scheduler = database.Scheduler();
	auto first = scheduler.CreateProducer();
	auto second = scheduler.CreateProducer();
	EXPECT_GE(scheduler.GetProducerCount(), 2u);
	std::atomic<idx_t> first_counter{0};
	std::atomic<idx_t> second_counter{0};
	vector<shared_ptr<Task>> first_tasks;
	for (idx_t i = 0; i < 5; i++) {
		first_tasks.push_back(make_shared_ptr<CountingTask>(first_counter));
	}
	scheduler.ScheduleTasks(*first, first_tasks);
	scheduler.ScheduleTask(*second, make_shared_ptr<CountingTask>(second_counter));
	EXPECT_EQ(scheduler.GetNumberOfTasks(), 6u);
	EXPECT_EQ(scheduler.GetTaskCountForProducer(*first), 5u);
	EXPECT_EQ(scheduler.GetTaskCountForProducer(*second), 1u);

	shared_ptr<Task> task;
	idx_t taken = 0;
	while (scheduler.GetTaskFromProducer(*second, task)) {
		task->Execute(TaskExecutionMode::PROCESS_ALL);
		taken++;
	}
	EXPECT_EQ(taken, 1u);
	EXPECT_EQ(second_counter, 1u);
	EXPECT_EQ(first_counter, 0u);
	EXPECT_EQ(scheduler.GetNumberOfTasks(), 5u);

	// Any thread may run the rest; a lent thread returns once the queue is empty.
	std::atomic<bool> marker{true};
	EXPECT_EQ(scheduler.ExecuteTasks(&marker, 3), 3u);
	EXPECT_EQ(scheduler.ExecuteTasks(&marker, 100), 2u);
	EXPECT_EQ(scheduler.ExecuteTasks(&marker, 100), 0u);
	EXPECT_EQ(first_counter, 5u);
	EXPECT_EQ(scheduler.GetNumberOfTasks(), 0u);

	// Tasks stay in the queue when their producer goes away.
	scheduler.ScheduleTask(*second, make_shared_ptr<CountingTask>(second_counter));
	second.reset();
	EXPECT_EQ(scheduler.ExecuteTasks(&marker, 100), 1u);
	EXPECT_EQ(second_counter, 2u);
}

TEST(TaskScheduler, LentThreadsRejectUnfinishedTasks) {
	ParallelTestDatabase database(1);
	auto &scheduler = database.Scheduler();
	auto token = scheduler.CreateProducer();
	std::atomic<idx_t> counter{0};
	std::atomic<bool> marker{true};

	scheduler.ScheduleTask(*token, make_shared_ptr<CountingTask>(counter, 1));
	EXPECT_EQ(TypedErrorMessage(ExceptionType::INTERNAL, [&]() { scheduler.ExecuteTasks(&marker, 10); }),
	          "Task should not return TASK_NOT_FINISHED in PROCESS_ALL mode");

	// The bounded form ends quietly instead, and waits only briefly on an empty queue.
	scheduler.ScheduleTask(*token, make_shared_ptr<CountingTask>(counter, 1));
	scheduler.ScheduleTask(*token, make_shared_ptr<CountingTask>(counter));
	scheduler.ExecuteTasks(10);
	EXPECT_EQ(counter, 2u);
	EXPECT_EQ(scheduler.GetNumberOfTasks(), 1u);
	scheduler.ExecuteTasks(10);
	EXPECT_EQ(counter, 3u);
	auto start = std::chrono::steady_clock::now();
	scheduler.ExecuteTasks(10);
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

	// A stopped marker runs nothing.
	marker = false;
	scheduler.ScheduleTask(*token, make_shared_ptr<CountingTask>(counter));
	EXPECT_EQ(scheduler.ExecuteTasks(&marker, 10), 0u);
	EXPECT_EQ(scheduler.GetNumberOfTasks(), 1u);
}

TEST(Task, BaseTaskCannotBlock) {
	std::atomic<idx_t> counter{0};
	auto task = make_shared_ptr<CountingTask>(counter);
	EXPECT_EQ(ErrorMessage([&]() { task->Deschedule(); }), "Cannot deschedule task of base Task class");
	EXPECT_EQ(ErrorMessage([&]() { task->Reschedule(); }), "Cannot reschedule task of base Task class");
	EXPECT_EQ(task->TaskType(), "UnnamedTask");
	EXPECT_FALSE(task->TaskBlockedOnResult());
}

TEST(InterruptState, CallbacksReachTheirTargetIfItStillExists) {
	InterruptState no_interrupts;
	EXPECT_EQ(no_interrupts.GetMode(), InterruptMode::NO_INTERRUPTS);
	EXPECT_EQ(ErrorMessage([&]() { no_interrupts.Callback(); }),
	          "Callback made on InterruptState without valid interrupt mode specified");

	// A task that is gone is not called back.
	weak_ptr<Task> gone;
	{
		std::atomic<idx_t> counter{0};
		auto task = make_shared_ptr<CountingTask>(counter);
		gone = task;
	}
	InterruptState for_gone_task(gone);
	EXPECT_EQ(for_gone_task.GetMode(), InterruptMode::TASK);
	for_gone_task.Callback();

	// A live task is rescheduled, which the base class refuses.
	std::atomic<idx_t> counter{0};
	auto task = make_shared_ptr<CountingTask>(counter);
	InterruptState for_task{weak_ptr<Task>(task)};
	EXPECT_EQ(ErrorMessage([&]() { for_task.Callback(); }), "Cannot reschedule task of base Task class");

	// A signal given before the wait is not lost, and the state can be awaited again.
	auto signal = make_shared_ptr<InterruptDoneSignalState>();
	InterruptState blocking{weak_ptr<InterruptDoneSignalState>(signal)};
	EXPECT_EQ(blocking.GetMode(), InterruptMode::BLOCKING);
	blocking.Callback();
	signal->Await();
	std::thread signaller([&]() {
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
		blocking.Callback();
	});
	signal->Await();
	signaller.join();
	signal.reset();
	blocking.Callback();
}

} // namespace vellum
