#include "vellum/parallel/pipeline_prepare_finish_event.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/executor_task.hpp"
#include "vellum/parallel/pipeline.hpp"

namespace vellum {

namespace {

class PipelinePreFinishTask : public ExecutorTask {
public:
	PipelinePreFinishTask(Pipeline &pipeline, shared_ptr<Event> event)
	    : ExecutorTask(pipeline.executor, std::move(event)), pipeline(pipeline) {}

	TaskExecutionResult ExecuteTask(TaskExecutionMode mode) override {
		pipeline.PrepareFinalize();
		event->FinishTask();
		return TaskExecutionResult::TASK_FINISHED;
	}

	std::string TaskType() const override { return "PipelinePreFinishTask"; }

private:
	Pipeline &pipeline;
};

} // namespace

PipelinePrepareFinishEvent::PipelinePrepareFinishEvent(shared_ptr<Pipeline> pipeline_p)
    : BasePipelineEvent(std::move(pipeline_p)) {}

void PipelinePrepareFinishEvent::Schedule() {
	vector<shared_ptr<Task>> tasks;
	tasks.push_back(make_shared_ptr<PipelinePreFinishTask>(*pipeline, shared_ptr<Event>(shared_from_this())));
	SetTasks(std::move(tasks));
}

void PipelinePrepareFinishEvent::FinishEvent() {}

} // namespace vellum
