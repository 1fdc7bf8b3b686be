// The loops in which threads take tasks from the database's queue and run them.

#include "concurrent_queue.hpp"
#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/parallel/task_scheduler.hpp"

namespace vellum {

namespace {

// An idle worker flushes its allocator caches after this long without a task.
constexpr int64_t FLUSH_WAIT_USECS = 500000;
// ExecuteTasks(max_tasks) waits this long for each task.
constexpr int64_t BOUNDED_WAIT_USECS = 5000;

[[noreturn]] void ThrowNotFinishedInProcessAll() {
	throw InternalException("Task should not return TASK_NOT_FINISHED in PROCESS_ALL mode");
}

} // namespace

void TaskScheduler::ExecuteForever(std::atomic<bool> *marker) {
	auto &config = DBConfig::GetConfig(db);
	shared_ptr<Task> task;
	while (*marker) {
		if (Allocator::SupportsFlush()) {
			// Return memory in two steps while idle: flush the thread's caches after half a
			// second, and mark the thread idle once the allocator's decay delay has passed.
			if (!queue->semaphore.wait(FLUSH_WAIT_USECS)) {
				Allocator::ThreadFlush(background_threads, flush_threshold,
				                       NumericCast<idx_t>(requested_thread_count.load()));
				auto decay_delay = Allocator::DecayDelay();
				if (!decay_delay.IsValid()) {
					queue->semaphore.wait();
				} else {
					auto remaining = static_cast<int64_t>(decay_delay.GetIndex()) * 1000000 - FLUSH_WAIT_USECS;
					if (remaining <= 0 || !queue->semaphore.wait(remaining)) {
						Allocator::ThreadIdle();
						queue->semaphore.wait();
					}
				}
			}
		} else {
			queue->semaphore.wait();
		}
		if (!queue->Dequeue(task)) {
			// The signal we consumed belonged to a task another thread took first, or was
			// meant for a worker that is stopping; pass it on while tasks are still counted.
			if (queue->GetTasksInQueue() > 0) {
				queue->semaphore.signal(1);
			}
			continue;
		}
		auto mode = config.options.scheduler_process_partial ? TaskExecutionMode::PROCESS_PARTIAL
		                                                     : TaskExecutionMode::PROCESS_ALL;
		auto result = task->Execute(mode);
		switch (result) {
		case TaskExecutionResult::TASK_NOT_FINISHED: {
			auto &token = *task->token;
			queue->Enqueue(token, std::move(task));
			break;
		}
		case TaskExecutionResult::TASK_BLOCKED:
			task->Deschedule();
			break;
		case TaskExecutionResult::TASK_FINISHED:
		case TaskExecutionResult::TASK_ERROR:
			break;
		}
		task.reset();
	}
	if (Allocator::SupportsFlush()) {
		Allocator::ThreadFlush(background_threads, 0, NumericCast<idx_t>(requested_thread_count.load()));
		Allocator::ThreadIdle();
	}
}

idx_t TaskScheduler::ExecuteTasks(std::atomic<bool> *marker, idx_t max_tasks) {
	idx_t completed_tasks = 0;
	shared_ptr<Task> task;
	while (*marker && completed_tasks < max_tasks) {
		if (!queue->Dequeue(task)) {
			return completed_tasks;
		}
		auto result = task->Execute(TaskExecutionMode::PROCESS_ALL);
		switch (result) {
		case TaskExecutionResult::TASK_FINISHED:
		case TaskExecutionResult::TASK_ERROR:
			completed_tasks++;
			break;
		case TaskExecutionResult::TASK_BLOCKED:
			task->Deschedule();
			break;
		case TaskExecutionResult::TASK_NOT_FINISHED:
			ThrowNotFinishedInProcessAll();
		}
		task.reset();
	}
	return completed_tasks;
}

void TaskScheduler::ExecuteTasks(idx_t max_tasks) {
	shared_ptr<Task> task;
	for (idx_t i = 0; i < max_tasks; i++) {
		queue->semaphore.wait(BOUNDED_WAIT_USECS);
		if (!queue->Dequeue(task)) {
			return;
		}
		try {
			auto result = task->Execute(TaskExecutionMode::PROCESS_ALL);
			if (result == TaskExecutionResult::TASK_BLOCKED) {
				task->Deschedule();
			} else if (result == TaskExecutionResult::TASK_NOT_FINISHED) {
				ThrowNotFinishedInProcessAll();
			}
			task.reset();
		} catch (...) { // NOLINT: a lent thread must come back to its owner; errors end the call
			return;
		}
	}
}

} // namespace vellum
