#include "vellum/parallel/pipeline_event.hpp"

#include "vellum/common/error_data.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/pipeline.hpp"

namespace vellum {

PipelineEvent::PipelineEvent(shared_ptr<Pipeline> pipeline_p) : BasePipelineEvent(std::move(pipeline_p)) {}

void PipelineEvent::Schedule() {
	auto event = shared_ptr<Event>(shared_from_this());
	try {
		pipeline->Schedule(event);
	} catch (std::exception &ex) {
		executor.PushError(ErrorData(ex));
	} catch (...) { // NOLINT: the error must reach the executor, whatever it is
		executor.PushError(ErrorData("Unknown exception while calling pipeline->Schedule(event)!"));
	}
}

void PipelineEvent::FinishEvent() {}

} // namespace vellum
