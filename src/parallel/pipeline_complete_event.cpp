#include "vellum/parallel/pipeline_complete_event.hpp"

#include "vellum/parallel/executor.hpp"

namespace vellum {

PipelineCompleteEvent::PipelineCompleteEvent(Executor &executor, bool complete_pipeline)
    : Event(executor), complete_pipeline(complete_pipeline) {}

void PipelineCompleteEvent::Schedule() {}

void PipelineCompleteEvent::FinalizeFinish() {
	if (complete_pipeline) {
		executor.CompletePipeline();
	}
}

} // namespace vellum
