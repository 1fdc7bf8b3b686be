#include "vellum/parallel/base_pipeline_event.hpp"

#include "vellum/parallel/pipeline.hpp"

namespace vellum {

BasePipelineEvent::BasePipelineEvent(shared_ptr<Pipeline> pipeline_p)
    : Event(pipeline_p->executor), pipeline(std::move(pipeline_p)) {}

BasePipelineEvent::BasePipelineEvent(Pipeline &pipeline_p)
    : Event(pipeline_p.executor), pipeline(shared_ptr<Pipeline>(pipeline_p.shared_from_this())) {}

void BasePipelineEvent::PrintPipeline() {
	pipeline->Print();
}

} // namespace vellum
