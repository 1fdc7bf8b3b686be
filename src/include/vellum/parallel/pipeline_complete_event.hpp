#pragma once

#include "vellum/parallel/event.hpp"

namespace vellum {

//! Marks a meta-pipeline complete. Has no tasks: it finishes as soon as its dependencies have.
//! Only the events of the initial schedule count towards the executor's completed
//! meta-pipelines; those of a rescheduled run do not.
class PipelineCompleteEvent : public Event {
public:
	PipelineCompleteEvent(Executor &executor, bool complete_pipeline);

	void Schedule() override;
	void FinalizeFinish() override;

private:
	bool complete_pipeline;
};

} // namespace vellum
