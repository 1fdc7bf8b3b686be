#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/parallel/task.hpp"

namespace vellum {

class ClientContext;
class Event;
class Executor;
class PhysicalOperator;
class ThreadContext;

//! A task of one query's executor. Execute is the error boundary of all query work: every
//! error is caught, handed to the executor and answered with TASK_ERROR. Keeps its event (and
//! through it the pipeline) alive; counts itself among the executor's live tasks from
//! construction to destruction, so the executor can wait until none exists.
class ExecutorTask : public Task {
public:
	//! A task without its own thread context (the pipeline tasks).
	ExecutorTask(Executor &executor, shared_ptr<Event> event);
	//! A task an operator makes for itself, on the context's active executor, with a profiled
	//! thread context.
	ExecutorTask(ClientContext &context, shared_ptr<Event> event, const PhysicalOperator &op);
	~ExecutorTask() override;

	TaskExecutionResult Execute(TaskExecutionMode mode) override;
	//! Parks the task with its executor until an operator calls it back.
	void Deschedule() override;
	//! Queues the parked task again.
	void Reschedule() override;

	//! The task's work; errors may escape, Execute catches them.
	virtual TaskExecutionResult ExecuteTask(TaskExecutionMode mode) = 0;

	Executor &executor;
	shared_ptr<Event> event;
	unique_ptr<ThreadContext> thread_context;
	optional_ptr<const PhysicalOperator> op;

protected:
	ClientContext &context;
};

} // namespace vellum
