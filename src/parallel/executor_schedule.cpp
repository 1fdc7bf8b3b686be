// The event graph of a query: every pipeline gets a stack of events (initialize, run, prepare
// finish, finish, complete), wired so that each ordering the plan needs is a dependency.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/execution/operator/scan/physical_table_scan.hpp"
#include "vellum/execution/physical_operator.hpp"
#include "vellum/parallel/event.hpp"
#include "vellum/parallel/executor.hpp"
#include "vellum/parallel/meta_pipeline.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/pipeline_complete_event.hpp"
#include "vellum/parallel/pipeline_event.hpp"
#include "vellum/parallel/pipeline_finish_event.hpp"
#include "vellum/parallel/pipeline_initialize_event.hpp"
#include "vellum/parallel/pipeline_prepare_finish_event.hpp"

namespace vellum {

namespace {

// The global-initialization mode of table functions whose global state must be made when the
// pipeline is scheduled rather than when it starts.
constexpr uint32_t INITIALIZE_ON_SCHEDULE = 1;

} // namespace

//! The events one pipeline's execution involves. Only `pipeline_event` is always the
//! pipeline's own; the others may be shared with the base pipeline or a finish group.
struct PipelineEventStack {
	PipelineEventStack(Event &initialize_event, Event &pipeline_event, Event &prepare_finish_event, Event &finish_event,
	                   Event &complete_event)
	    : pipeline_initialize_event(initialize_event), pipeline_event(pipeline_event),
	      pipeline_prepare_finish_event(prepare_finish_event), pipeline_finish_event(finish_event),
	      pipeline_complete_event(complete_event) {}

	Event &pipeline_initialize_event;
	Event &pipeline_event;
	Event &pipeline_prepare_finish_event;
	Event &pipeline_finish_event;
	Event &pipeline_complete_event;
};

//! The working state of one scheduling run.
struct ScheduleEventData {
	ScheduleEventData(const vector<shared_ptr<MetaPipeline>> &meta_pipelines, vector<shared_ptr<Event>> &events,
	                  bool initial_schedule)
	    : meta_pipelines(meta_pipelines), events(events), initial_schedule(initial_schedule) {}

	const vector<shared_ptr<MetaPipeline>> &meta_pipelines;
	vector<shared_ptr<Event>> &events;
	bool initial_schedule;
	reference_map_t<Pipeline, PipelineEventStack> event_map;

	PipelineEventStack &GetStack(Pipeline &pipeline) {
		auto entry = event_map.find(pipeline);
		if (entry == event_map.end()) {
			throw InternalException("Pipeline without events in the event graph");
		}
		return entry->second;
	}
};

void Executor::SchedulePipeline(const shared_ptr<MetaPipeline> &meta_pipeline, ScheduleEventData &event_data) {
	auto &events = event_data.events;
	vector<shared_ptr<Pipeline>> pipelines;
	meta_pipeline->GetPipelines(pipelines, false);

	auto &base_pipeline = pipelines[0];
	auto base_initialize_event = make_shared_ptr<PipelineInitializeEvent>(base_pipeline);
	auto base_event = make_shared_ptr<PipelineEvent>(base_pipeline);
	auto base_prepare_finish_event = make_shared_ptr<PipelinePrepareFinishEvent>(base_pipeline);
	auto base_finish_event = make_shared_ptr<PipelineFinishEvent>(base_pipeline);
	auto base_complete_event =
	    make_shared_ptr<PipelineCompleteEvent>(base_pipeline->executor, event_data.initial_schedule);
	PipelineEventStack base_stack(*base_initialize_event, *base_event, *base_prepare_finish_event, *base_finish_event,
	                              *base_complete_event);
	events.push_back(base_initialize_event);
	events.push_back(base_event);
	events.push_back(base_prepare_finish_event);
	events.push_back(base_finish_event);
	events.push_back(base_complete_event);

	base_event->AddDependency(*base_initialize_event);
	base_prepare_finish_event->AddDependency(*base_event);
	base_finish_event->AddDependency(*base_prepare_finish_event);
	base_complete_event->AddDependency(*base_finish_event);

	for (idx_t i = 1; i < pipelines.size(); i++) {
		auto &pipeline = pipelines[i];
		auto pipeline_event = make_shared_ptr<PipelineEvent>(pipeline);

		auto finish_group = meta_pipeline->GetFinishGroup(*pipeline);
		if (finish_group) {
			// Runs after the base pipeline's sink was finalized, into the group's finish step.
			auto &group_stack = event_data.GetStack(*finish_group);
			pipeline_event->AddDependency(base_stack.pipeline_finish_event);
			group_stack.pipeline_prepare_finish_event.AddDependency(*pipeline_event);
			event_data.event_map.emplace(
			    *pipeline, PipelineEventStack(base_stack.pipeline_initialize_event, *pipeline_event,
			                                  group_stack.pipeline_prepare_finish_event,
			                                  group_stack.pipeline_finish_event, base_stack.pipeline_complete_event));
		} else if (meta_pipeline->HasFinishEvent(*pipeline)) {
			// Its own finish step after the base pipeline's; the meta-pipeline completes after both.
			auto prepare_finish_event = make_shared_ptr<PipelinePrepareFinishEvent>(pipeline);
			auto finish_event = make_shared_ptr<PipelineFinishEvent>(pipeline);
			events.push_back(prepare_finish_event);
			events.push_back(finish_event);
			pipeline_event->AddDependency(base_stack.pipeline_finish_event);
			prepare_finish_event->AddDependency(*pipeline_event);
			finish_event->AddDependency(*prepare_finish_event);
			base_stack.pipeline_complete_event.AddDependency(*finish_event);
			event_data.event_map.emplace(*pipeline,
			                             PipelineEventStack(base_stack.pipeline_initialize_event, *pipeline_event,
			                                                *prepare_finish_event, *finish_event,
			                                                base_stack.pipeline_complete_event));
		} else {
			// Runs alongside the base pipeline into the same sink; finalizing waits for both.
			pipeline_event->AddDependency(base_stack.pipeline_initialize_event);
			base_stack.pipeline_prepare_finish_event.AddDependency(*pipeline_event);
			event_data.event_map.emplace(
			    *pipeline, PipelineEventStack(base_stack.pipeline_initialize_event, *pipeline_event,
			                                  base_stack.pipeline_prepare_finish_event,
			                                  base_stack.pipeline_finish_event, base_stack.pipeline_complete_event));
		}
		events.push_back(std::move(pipeline_event));
	}
	event_data.event_map.emplace(*base_pipeline, base_stack);

	for (auto &pipeline : pipelines) {
		auto source = pipeline->GetSource();
		if (source && source->type == PhysicalOperatorType::TABLE_SCAN) {
			auto &table_scan = source->Cast<PhysicalTableScan>();
			if (table_scan.function.global_initialization == INITIALIZE_ON_SCHEDULE) {
				pipeline->ResetSource(true);
			}
		}
	}
}

void Executor::ScheduleEventsInternal(ScheduleEventData &event_data) {
	auto &events = event_data.events;
	for (auto &meta_pipeline : event_data.meta_pipelines) {
		SchedulePipeline(meta_pipeline, event_data);
	}

	// A pipeline that depends on a pipeline of another meta-pipeline waits for that whole
	// meta-pipeline, finalization included.
	for (auto &entry : event_data.event_map) {
		auto &pipeline = entry.first.get();
		for (auto &dependency : pipeline.GetDependencies()) {
			auto dependency_pipeline = dependency.lock();
			if (!dependency_pipeline) {
				throw InternalException("Attempted to dereference shared_ptr that is NULL!");
			}
			auto dependency_entry = event_data.event_map.find(*dependency_pipeline);
			if (dependency_entry == event_data.event_map.end()) {
				continue;
			}
			entry.second.pipeline_event.AddDependency(dependency_entry->second.pipeline_complete_event);
		}
	}

	// Dependencies between pipelines of one meta-pipeline.
	for (auto &meta_pipeline : event_data.meta_pipelines) {
		for (auto &entry : meta_pipeline->GetDependencies()) {
			auto &dependant_stack = event_data.GetStack(entry.first.get());
			for (auto &dependency : entry.second) {
				auto &dependency_stack = event_data.GetStack(dependency.get());
				dependant_stack.pipeline_event.AddDependency(dependency_stack.pipeline_event);
			}
		}
	}

	// The build sides of joins into one probe pipeline finish together: none prepares its
	// finalization before all have run, and none finalizes before all have prepared.
	for (auto &meta_pipeline : event_data.meta_pipelines) {
		vector<shared_ptr<MetaPipeline>> children;
		meta_pipeline->GetMetaPipelines(children, false, true);
		for (auto &first : children) {
			if (first->Type() != MetaPipelineType::JOIN_BUILD) {
				continue;
			}
			auto &first_parent = *first->GetParent();
			for (auto &second : children) {
				if (first.get() == second.get() || second->Type() != MetaPipelineType::JOIN_BUILD) {
					continue;
				}
				auto &second_parent = *second->GetParent();
				if (&first_parent != &second_parent) {
					continue;
				}
				auto &first_stack = event_data.GetStack(*first->GetBasePipeline());
				auto &second_stack = event_data.GetStack(*second->GetBasePipeline());
				first_stack.pipeline_prepare_finish_event.AddDependency(second_stack.pipeline_event);
				first_stack.pipeline_finish_event.AddDependency(second_stack.pipeline_prepare_finish_event);
			}
		}
	}

	VerifyScheduledEvents(event_data);

	// Only the initialize events have no dependencies: the global sink states of all
	// meta-pipelines are created at once, in parallel. Tasks may start before this loop ends;
	// the events it schedules can never become schedulable through a dependency.
	for (auto &event : events) {
		if (!event->HasDependencies()) {
			event->Schedule();
		}
	}
}

void Executor::VerifyScheduledEvents(const ScheduleEventData &event_data) {}

void Executor::ScheduleEvents(const vector<shared_ptr<MetaPipeline>> &meta_pipelines) {
	ScheduleEventData event_data(meta_pipelines, events, true);
	ScheduleEventsInternal(event_data);
}

void Executor::ReschedulePipelines(const vector<shared_ptr<MetaPipeline>> &pipelines_p,
                                   vector<shared_ptr<Event>> &events_p) {
	ScheduleEventData event_data(pipelines_p, events_p, false);
	ScheduleEventsInternal(event_data);
}

} // namespace vellum
