#include "vellum/parallel/pipeline_finish_event.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/executor_task.hpp"
#include "vellum/parallel/interrupt.hpp"
#include "vellum/parallel/pipeline.hpp"

namespace vellum {

namespace {

//! Finalizes the operators that ask for it, then the sink. Either may block; the task then
//! resumes at the operator that blocked, and operators already finalized are not asked again.
class PipelineFinishTask : public ExecutorTask {
public:
	PipelineFinishTask(Pipeline &pipeline, shared_ptr<Event> event)
	    : ExecutorTask(pipeline.executor, std::move(event)), pipeline(pipeline) {}

	TaskExecutionResult ExecuteTask(TaskExecutionMode mode) override {
		InterruptState interrupt_state{weak_ptr<Task>(shared_from_this())};
		auto &operators = pipeline.GetIntermediateOperators();
		for (; finalize_index < operators.size(); finalize_index++) {
			auto &op = operators[finalize_index].get();
			if (!op.RequiresOperatorFinalize()) {
				continue;
			}
			OperatorFinalizeInput op_finalize_input{*op.op_state, interrupt_state};
			auto op_state = op.OperatorFinalize(pipeline, *event, executor.context, op_finalize_input);
			if (op_state == OperatorFinalResultType::BLOCKED) {
				return TaskExecutionResult::TASK_BLOCKED;
			}
		}

		auto &sink = *pipeline.GetSink();
		OperatorSinkFinalizeInput finalize_input{*sink.sink_state, interrupt_state};
		auto sink_state = sink.Finalize(pipeline, *event, executor.context, finalize_input);
		if (sink_state == SinkFinalizeType::BLOCKED) {
			return TaskExecutionResult::TASK_BLOCKED;
		}
		sink.sink_state->state = sink_state;
		event->FinishTask();
		return TaskExecutionResult::TASK_FINISHED;
	}

	std::string TaskType() const override { return "PipelineFinishTask"; }

private:
	Pipeline &pipeline;
	idx_t finalize_index = 0;
};

} // namespace

PipelineFinishEvent::PipelineFinishEvent(shared_ptr<Pipeline> pipeline_p) : BasePipelineEvent(std::move(pipeline_p)) {}

void PipelineFinishEvent::Schedule() {
	vector<shared_ptr<Task>> tasks;
	tasks.push_back(make_shared_ptr<PipelineFinishTask>(*pipeline, shared_ptr<Event>(shared_from_this())));
	SetTasks(std::move(tasks));
}

void PipelineFinishEvent::FinishEvent() {}

} // namespace vellum
