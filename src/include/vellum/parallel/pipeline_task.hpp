#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/parallel/executor_task.hpp"

namespace vellum {

class Pipeline;
class PipelineExecutor;

//! Runs one pipeline executor over its pipeline: in partial mode at most 50 chunks per call,
//! otherwise to the end. A task that blocked or ran out of budget keeps its pipeline executor
//! and continues where it stopped.
class PipelineTask : public ExecutorTask {
public:
	//! Chunks one partial call may process.
	static constexpr idx_t PARTIAL_CHUNK_COUNT = 50;

	PipelineTask(Pipeline &pipeline, shared_ptr<Event> event);
	~PipelineTask() override;

	TaskExecutionResult ExecuteTask(TaskExecutionMode mode) override;
	//! Whether the pipeline executor holds a chunk its sink did not take.
	bool TaskBlockedOnResult() const override;
	std::string TaskType() const override;
	PipelineExecutor &GetPipelineExecutor();

	Pipeline &pipeline;

private:
	unique_ptr<PipelineExecutor> pipeline_executor;
};

} // namespace vellum
