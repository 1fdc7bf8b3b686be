#include "vellum/parallel/pipeline_initialize_event.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/executor_task.hpp"
#include "vellum/parallel/pipeline.hpp"

namespace vellum {

namespace {

class PipelineInitializeTask : public ExecutorTask {
public:
	PipelineInitializeTask(Pipeline &pipeline, shared_ptr<Event> event)
	    : ExecutorTask(pipeline.executor, std::move(event)), pipeline(pipeline) {}

	TaskExecutionResult ExecuteTask(TaskExecutionMode mode) override {
		pipeline.ResetSink();
		event->FinishTask();
		return TaskExecutionResult::TASK_FINISHED;
	}

	std::string TaskType() const override { return "PipelineInitializeTask"; }

private:
	Pipeline &pipeline;
};

} // namespace

PipelineInitializeEvent::PipelineInitializeEvent(shared_ptr<Pipeline> pipeline_p)
    : BasePipelineEvent(std::move(pipeline_p)) {}

void PipelineInitializeEvent::Schedule() {
	vector<shared_ptr<Task>> tasks;
	tasks.push_back(make_shared_ptr<PipelineInitializeTask>(*pipeline, shared_ptr<Event>(shared_from_this())));
	SetTasks(std::move(tasks));
}

void PipelineInitializeEvent::FinishEvent() {}

} // namespace vellum
