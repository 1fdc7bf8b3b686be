#pragma once

#include "vellum/parallel/base_pipeline_event.hpp"

namespace vellum {

//! Finalizes a pipeline's operators and sink, in one task that may block and resume.
class PipelineFinishEvent : public BasePipelineEvent {
public:
	explicit PipelineFinishEvent(shared_ptr<Pipeline> pipeline);

	void Schedule() override;
	void FinishEvent() override;
};

} // namespace vellum
