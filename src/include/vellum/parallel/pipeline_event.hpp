#pragma once

#include "vellum/parallel/base_pipeline_event.hpp"

namespace vellum {

//! Runs a pipeline: its tasks push the source's chunks through the operators into the sink.
class PipelineEvent : public BasePipelineEvent {
public:
	explicit PipelineEvent(shared_ptr<Pipeline> pipeline);

	//! Creates the pipeline's tasks; an error while doing so is handed to the executor and the
	//! event then finishes without tasks.
	void Schedule() override;
	void FinishEvent() override;
};

} // namespace vellum
