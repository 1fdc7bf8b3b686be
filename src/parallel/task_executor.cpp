#include "vellum/parallel/task_executor.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parallel/task_notifier.hpp"
#include "vellum/parallel/task_scheduler.hpp"

namespace vellum {

TaskExecutor::TaskExecutor(TaskScheduler &scheduler)
    : scheduler(scheduler), producer_token(scheduler.CreateProducer()), completed_tasks(0), total_tasks(0) {}

TaskExecutor::TaskExecutor(ClientContext &context) : TaskExecutor(TaskScheduler::GetScheduler(context)) {
	this->context = &context;
}

TaskExecutor::~TaskExecutor() = default;

void TaskExecutor::ScheduleTask(unique_ptr<Task> task) {
	total_tasks++;
	scheduler.ScheduleTask(*producer_token, shared_ptr<Task>(std::move(task)));
}

bool TaskExecutor::GetTask(shared_ptr<Task> &task) {
	return scheduler.GetTaskFromProducer(*producer_token, task);
}

void TaskExecutor::WorkOnTasks() {
	shared_ptr<Task> task_from_producer;
	while (GetTask(task_from_producer)) {
		task_from_producer->Execute(TaskExecutionMode::PROCESS_ALL);
		task_from_producer.reset();
	}
	// Tasks that workers took end there; the caller must not go on (and destroy this
	// executor) before they have. They are short, so spinning beats sleeping here.
	while (completed_tasks != total_tasks) {
	}
	if (HasError()) {
		ThrowError();
	}
}

bool TaskExecutor::HasError() {
	return error_manager.HasError();
}

void TaskExecutor::ThrowError() {
	error_manager.ThrowException();
}

void TaskExecutor::PushError(ErrorData error) {
	error_manager.PushError(std::move(error));
}

void TaskExecutor::FinishTask() {
	completed_tasks++;
}

BaseExecutorTask::BaseExecutorTask(TaskExecutor &executor) : executor(executor) {}

TaskExecutionResult BaseExecutorTask::Execute(TaskExecutionMode mode) {
	if (executor.HasError()) {
		// Another task failed: the batch fails anyway, so the remaining work is skipped.
		executor.FinishTask();
		return TaskExecutionResult::TASK_FINISHED;
	}
	try {
		{
			// The stop notification must come before the task counts as ended: the thread
			// waiting in WorkOnTasks may then tear the context down.
			TaskNotifier task_notifier{executor.context};
			ExecuteTask();
		}
		executor.FinishTask();
		return TaskExecutionResult::TASK_FINISHED;
	} catch (std::exception &ex) {
		executor.PushError(ErrorData(ex));
	} catch (...) { // NOLINT: no error may escape a task
		executor.PushError(ErrorData("Unknown exception during Checkpoint!"));
	}
	executor.FinishTask();
	return TaskExecutionResult::TASK_ERROR;
}

} // namespace vellum
