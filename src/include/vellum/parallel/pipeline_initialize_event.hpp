#pragma once

#include "vellum/parallel/base_pipeline_event.hpp"

namespace vellum {

//! Creates the global state of a pipeline's sink, in one task.
class PipelineInitializeEvent : public BasePipelineEvent {
public:
	explicit PipelineInitializeEvent(shared_ptr<Pipeline> pipeline);

	void Schedule() override;
	void FinishEvent() override;
};

} // namespace vellum
