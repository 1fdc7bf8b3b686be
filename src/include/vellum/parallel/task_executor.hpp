#pragma once

#include "vellum/common/error_data.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/parallel/producer_token.hpp"
#include "vellum/parallel/task.hpp"
#include "vellum/parallel/task_error_manager.hpp"

#include <atomic>

namespace vellum {

class ClientContext;
class TaskExecutor;
class TaskScheduler;

//! Runs a batch of independent tasks outside any query plan (checkpointing row groups,
//! inspecting files) on the worker threads and on the calling thread, then reports their first
//! error. Lives on the stack of the thread that uses it: make it, ScheduleTask each task, then
//! WorkOnTasks, which returns only once every task ended. Its tasks must never block.
class TaskExecutor {
public:
	explicit TaskExecutor(TaskScheduler &scheduler);
	explicit TaskExecutor(ClientContext &context);
	~TaskExecutor();

	TaskExecutor(const TaskExecutor &) = delete;
	TaskExecutor &operator=(const TaskExecutor &) = delete;

	//! Queues a task under this executor's own producer.
	void ScheduleTask(unique_ptr<Task> task);
	//! Runs queued tasks on this thread, waits for the rest, and throws the first error.
	void WorkOnTasks();
	//! Takes one task queued by this executor.
	bool GetTask(shared_ptr<Task> &task);

	bool HasError();
	[[noreturn]] void ThrowError();
	void PushError(ErrorData error);
	//! Counts one task as ended.
	void FinishTask();

private:
	TaskScheduler &scheduler;
	TaskErrorManager error_manager;
	unique_ptr<ProducerToken> producer_token;
	std::atomic<idx_t> completed_tasks;
	std::atomic<idx_t> total_tasks;
	friend class BaseExecutorTask;
	optional_ptr<ClientContext> context;
};

//! A task of a TaskExecutor. Once the executor holds an error, tasks that start skip their
//! work; every task counts as ended exactly once, whatever happens.
class BaseExecutorTask : public Task {
public:
	explicit BaseExecutorTask(TaskExecutor &executor);

	virtual void ExecuteTask() = 0;
	TaskExecutionResult Execute(TaskExecutionMode mode) override;

protected:
	TaskExecutor &executor;
};

} // namespace vellum
