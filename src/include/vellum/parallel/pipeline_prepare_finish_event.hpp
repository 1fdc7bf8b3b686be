#pragma once

#include "vellum/parallel/base_pipeline_event.hpp"

namespace vellum {

//! Lets a pipeline's sink prepare its finalization, in one task.
class PipelinePrepareFinishEvent : public BasePipelineEvent {
public:
	explicit PipelinePrepareFinishEvent(shared_ptr<Pipeline> pipeline);

	void Schedule() override;
	void FinishEvent() override;
};

} // namespace vellum
