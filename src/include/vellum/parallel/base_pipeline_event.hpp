#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/parallel/event.hpp"

namespace vellum {

class Pipeline;

//! An event bound to one pipeline, which it keeps alive.
class BasePipelineEvent : public Event {
public:
	explicit BasePipelineEvent(shared_ptr<Pipeline> pipeline);
	//! Takes shared ownership from the pipeline itself.
	explicit BasePipelineEvent(Pipeline &pipeline);

	void PrintPipeline() override;

	shared_ptr<Pipeline> pipeline;
};

} // namespace vellum
