#include "vellum/parallel/pipeline_task.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parallel/event.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/pipeline_executor.hpp"

namespace vellum {

PipelineTask::PipelineTask(Pipeline &pipeline_p, shared_ptr<Event> event_p)
    : ExecutorTask(pipeline_p.executor, std::move(event_p)), pipeline(pipeline_p) {}

PipelineTask::~PipelineTask() = default;

TaskExecutionResult PipelineTask::ExecuteTask(TaskExecutionMode mode) {
	if (!pipeline_executor) {
		pipeline_executor = make_uniq<PipelineExecutor>(pipeline.GetClientContext(), pipeline);
	}
	pipeline_executor->SetTaskForInterrupts(weak_ptr<Task>(shared_from_this()));

	PipelineRunResult result;
	if (mode == TaskExecutionMode::PROCESS_PARTIAL) {
		result = pipeline_executor->Execute(PARTIAL_CHUNK_COUNT);
		if (result == PipelineRunResult::NOT_FINISHED) {
			return TaskExecutionResult::TASK_NOT_FINISHED;
		}
	} else {
		result = pipeline_executor->Execute();
		if (result == PipelineRunResult::NOT_FINISHED) {
			throw InternalException("Execute without limit should not return NOT_FINISHED");
		}
	}
	if (result == PipelineRunResult::INTERRUPTED) {
		return TaskExecutionResult::TASK_BLOCKED;
	}
	event->FinishTask();
	pipeline_executor.reset();
	return TaskExecutionResult::TASK_FINISHED;
}

bool PipelineTask::TaskBlockedOnResult() const {
	return pipeline_executor->RemainingSinkChunk();
}

std::string PipelineTask::TaskType() const {
	return "PipelineTask";
}

PipelineExecutor &PipelineTask::GetPipelineExecutor() {
	return *pipeline_executor;
}

} // namespace vellum
