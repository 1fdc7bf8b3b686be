#include "vellum/parallel/executor_task.hpp"

#include "vellum/common/error_data.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/operator_profiler.hpp"
#include "vellum/parallel/event.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/task_notifier.hpp"
#include "vellum/parallel/thread_context.hpp"

namespace vellum {

ExecutorTask::ExecutorTask(Executor &executor_p, shared_ptr<Event> event_p)
    : executor(executor_p), event(std::move(event_p)), context(executor_p.context) {
	executor.RegisterTask();
}

ExecutorTask::ExecutorTask(ClientContext &context_p, shared_ptr<Event> event_p, const PhysicalOperator &op_p)
    : executor(Executor::Get(context_p)), event(std::move(event_p)), op(&op_p), context(context_p) {
	thread_context = make_uniq<ThreadContext>(context_p);
	executor.RegisterTask();
}

ExecutorTask::~ExecutorTask() {
	if (thread_context) {
		executor.Flush(*thread_context);
	}
	// Everything that may reach the query's operators goes before the count drops: once it
	// reaches zero, the client thread may tear the plan down.
	thread_context.reset();
	event.reset();
	executor.UnregisterTask();
}

void ExecutorTask::Deschedule() {
	auto this_ptr = shared_ptr<Task>(shared_from_this());
	executor.AddToBeRescheduled(this_ptr);
}

void ExecutorTask::Reschedule() {
	auto this_ptr = shared_ptr<Task>(shared_from_this());
	executor.RescheduleTask(this_ptr);
}

TaskExecutionResult ExecutorTask::Execute(TaskExecutionMode mode) {
	try {
		if (thread_context) {
			// Profiled tasks always work in slices, so that their profile is flushed regularly.
			TaskExecutionResult result;
			do {
				TaskNotifier task_notifier{&context};
				thread_context->profiler.StartOperator(op);
				result = ExecuteTask(TaskExecutionMode::PROCESS_PARTIAL);
				thread_context->profiler.EndOperator(nullptr);
				executor.Flush(*thread_context);
			} while (mode == TaskExecutionMode::PROCESS_ALL && result == TaskExecutionResult::TASK_NOT_FINISHED);
			return result;
		}
		TaskNotifier task_notifier{&context};
		return ExecuteTask(mode);
	} catch (std::exception &ex) {
		executor.PushError(ErrorData(ex));
	} catch (...) { // NOLINT: no error may escape a task
		executor.PushError(ErrorData("Unknown exception in ExecutorTask::Execute"));
	}
	return TaskExecutionResult::TASK_ERROR;
}

} // namespace vellum
