// The DISTINCT side of the hash aggregate. The rows of every DISTINCT aggregate, after its
// FILTER, are de-duplicated in distinct tables keyed by all groups and the arguments. After
// the sink, parallel tasks scan those tables and sink every distinct row once into the main
// table of its grouping set, updating only that aggregate; then a single task finalizes the
// main tables, which the operator's source reads as for any other aggregate.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/operator/aggregate/hash_aggregate_sink_state.hpp"
#include "vellum/execution/operator/aggregate/physical_hash_aggregate.hpp"
#include "vellum/parallel/base_pipeline_event.hpp"
#include "vellum/parallel/executor_task.hpp"
#include "vellum/parallel/interrupt.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/parallel/thread_context.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/planner/expression/bound_reference_expression.hpp"

#include <algorithm>

namespace vellum {

//===--------------------------------------------------------------------===//
// Sink and combine
//===--------------------------------------------------------------------===//
void PhysicalHashAggregate::SinkDistinct(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const {
	for (idx_t i = 0; i < groupings.size(); i++) {
		SinkDistinctGrouping(context, chunk, input, i);
	}
}

void PhysicalHashAggregate::SinkDistinctGrouping(ExecutionContext &context, DataChunk &chunk,
                                                 OperatorSinkInput &input, idx_t grouping_idx) const {
	auto &gstate = input.global_state.Cast<HashAggregateGlobalSinkState>();
	auto &lstate = input.local_state.Cast<HashAggregateLocalSinkState>();
	auto &distinct_data = *groupings[grouping_idx].distinct_data;
	auto &distinct_state = *gstate.grouping_states[grouping_idx].distinct_state;
	auto &local_states = lstate.grouping_states[grouping_idx].distinct_states;
	auto &info = *distinct_collection_info;

	// a distinct table keeps no aggregate states: nothing to update
	DataChunk empty_payload;
	const unsafe_vector<idx_t> empty_filter;
	for (auto index : info.Indices()) {
		const auto table = info.table_map.at(index);
		if (!distinct_data.radix_tables[table]) {
			continue;
		}
		auto &radix_table = *distinct_data.radix_tables[table];
		// the distinct sink never waits
		InterruptState interrupt_state;
		OperatorSinkInput sink_input {*distinct_state.radix_states[table], *local_states[table], interrupt_state};

		auto &aggregate = grouped_aggregate_data.aggregates[index]->Cast<BoundAggregateExpression>();
		if (!aggregate.filter) {
			radix_table.Sink(context, chunk, sink_input, empty_payload, empty_filter);
			continue;
		}
		// The filter reads its own payload column; make that column the input's filter column.
		auto &filter_data = lstate.filter_set.GetFilterData(index);
		auto &filter_reference = aggregate.filter->Cast<BoundReferenceExpression>();
		DataChunk filter_chunk;
		filter_chunk.InitializeEmpty(filter_data.filtered_payload.GetTypes());
		filter_chunk.columns[filter_reference.index].Reference(
		    chunk.columns[filter_indexes.at(aggregate.filter.get())]);
		filter_chunk.SetRowCount(chunk.RowCount());
		auto &selection = filter_data.true_sel;
		const auto count = filter_data.filter_executor.SelectExpression(filter_chunk, selection);
		if (count == 0) {
			continue;
		}

		// only the columns the table reads: every group of the operator and the arguments
		DataChunk filtered_input;
		filtered_input.InitializeEmpty(chunk.GetTypes());
		auto slice_column = [&](const unique_ptr<Expression> &expression) {
			const auto column = expression->Cast<BoundReferenceExpression>().index;
			filtered_input.columns[column].Slice(chunk.columns[column], selection, count);
		};
		for (auto &group : grouped_aggregate_data.groups) {
			slice_column(group);
		}
		for (auto &child : aggregate.children) {
			slice_column(child);
		}
		filtered_input.SetRowCount(count);
		radix_table.Sink(context, filtered_input, sink_input, empty_payload, empty_filter);
	}
}

void PhysicalHashAggregate::CombineDistinct(ExecutionContext &context, OperatorSinkCombineInput &input) const {
	if (!distinct_collection_info) {
		return;
	}
	auto &gstate = input.global_state.Cast<HashAggregateGlobalSinkState>();
	auto &lstate = input.local_state.Cast<HashAggregateLocalSinkState>();
	for (idx_t i = 0; i < groupings.size(); i++) {
		auto &distinct_data = *groupings[i].distinct_data;
		auto &distinct_state = *gstate.grouping_states[i].distinct_state;
		auto &local_states = lstate.grouping_states[i].distinct_states;
		for (idx_t table = 0; table < distinct_data.radix_tables.size(); table++) {
			if (distinct_data.radix_tables[table]) {
				distinct_data.radix_tables[table]->Combine(context, *distinct_state.radix_states[table],
				                                           *local_states[table]);
			}
		}
	}
}

//===--------------------------------------------------------------------===//
// Finalize of the main tables
//===--------------------------------------------------------------------===//
namespace {

//! Finalizes the main tables once the distinct tables have been fed into them. Finalizing only
//! sets up the partitions, so one task is enough.
class HashAggregateFinalizeEvent : public BasePipelineEvent {
public:
	HashAggregateFinalizeEvent(ClientContext &context_p, Pipeline &pipeline_p, const PhysicalHashAggregate &op_p,
	                           HashAggregateGlobalSinkState &gstate_p)
	    : BasePipelineEvent(pipeline_p), context(context_p), op(op_p), gstate(gstate_p) {}

	void Schedule() override;

	ClientContext &context;
	const PhysicalHashAggregate &op;
	HashAggregateGlobalSinkState &gstate;
};

class HashAggregateFinalizeTask : public ExecutorTask {
public:
	HashAggregateFinalizeTask(ClientContext &context_p, Pipeline &pipeline_p, shared_ptr<Event> event_p,
	                          const PhysicalHashAggregate &op_p, HashAggregateGlobalSinkState &gstate_p)
	    : ExecutorTask(pipeline_p.executor, std::move(event_p)), pipeline(pipeline_p), op(op_p), gstate(gstate_p) {}

	TaskExecutionResult ExecuteTask(TaskExecutionMode mode) override {
		op.FinalizeInternal(pipeline, *event, context, gstate, false);
		event->FinishTask();
		return TaskExecutionResult::TASK_FINISHED;
	}
	std::string TaskType() const override { return "HashAggregateFinalizeTask"; }

private:
	Pipeline &pipeline;
	const PhysicalHashAggregate &op;
	HashAggregateGlobalSinkState &gstate;
};

void HashAggregateFinalizeEvent::Schedule() {
	vector<shared_ptr<Task>> tasks;
	tasks.push_back(make_shared_ptr<HashAggregateFinalizeTask>(context, *pipeline, shared_from_this(), op, gstate));
	SetTasks(std::move(tasks));
}

//===--------------------------------------------------------------------===//
// Finalize of the distinct tables
//===--------------------------------------------------------------------===//
//! Scans the finalized distinct tables on parallel tasks into the main tables; runs after the
//! event that finalized the sink and before the events that waited for it.
class HashAggregateDistinctFinalizeEvent : public BasePipelineEvent {
public:
	HashAggregateDistinctFinalizeEvent(ClientContext &context_p, Pipeline &pipeline_p,
	                                   const PhysicalHashAggregate &op_p, HashAggregateGlobalSinkState &gstate_p)
	    : BasePipelineEvent(pipeline_p), context(context_p), op(op_p), gstate(gstate_p) {}

	void Schedule() override;
	//! Puts the finalize of the main tables between this event and its parents.
	void FinishEvent() override;

	ClientContext &context;
	const PhysicalHashAggregate &op;
	HashAggregateGlobalSinkState &gstate;
	//! Per grouping set, per aggregate: the scan of its distinct table; null when not DISTINCT.
	//! Shared by all tasks, so that every distinct row is sunk by exactly one of them.
	vector<vector<unique_ptr<GlobalSourceState>>> global_source_states;

private:
	//! Creates the scans; returns how many threads they can keep busy (at least 1).
	idx_t CreateGlobalSources();
};

//! One feeding task. All tasks walk the same grouping sets and aggregates in the same order;
//! a task whose scan blocks returns TASK_BLOCKED and resumes at the same place.
class HashAggregateDistinctFinalizeTask : public ExecutorTask {
public:
	HashAggregateDistinctFinalizeTask(Pipeline &pipeline_p, shared_ptr<Event> event_p,
	                                  const PhysicalHashAggregate &op_p, HashAggregateGlobalSinkState &gstate_p)
	    : ExecutorTask(pipeline_p.executor, std::move(event_p)), pipeline(pipeline_p), op(op_p), gstate(gstate_p) {}

	TaskExecutionResult ExecuteTask(TaskExecutionMode mode) override;
	std::string TaskType() const override { return "HashAggregateDistinctFinalizeTask"; }

private:
	TaskExecutionResult AggregateDistinctGrouping(idx_t grouping_idx);

	Pipeline &pipeline;
	const PhysicalHashAggregate &op;
	HashAggregateGlobalSinkState &gstate;

	// the task's position, kept across a blocked return
	unique_ptr<LocalSinkState> local_sink_state;
	idx_t grouping_idx = 0;
	unique_ptr<LocalSourceState> radix_table_lstate;
	bool blocked = false;
	idx_t aggregation_idx = 0;
	idx_t payload_idx = 0;
	idx_t next_payload_idx = 0;
};

idx_t HashAggregateDistinctFinalizeEvent::CreateGlobalSources() {
	auto &aggregates = op.grouped_aggregate_data.aggregates;
	auto &info = *op.distinct_collection_info;
	global_source_states.reserve(op.groupings.size());
	idx_t thread_count = 0;
	for (idx_t grouping_idx = 0; grouping_idx < op.groupings.size(); grouping_idx++) {
		auto &distinct_data = *op.groupings[grouping_idx].distinct_data;
		auto &distinct_state = *gstate.grouping_states[grouping_idx].distinct_state;
		vector<unique_ptr<GlobalSourceState>> aggregate_sources;
		for (idx_t aggregate_idx = 0; aggregate_idx < aggregates.size(); aggregate_idx++) {
			if (!distinct_data.IsDistinct(aggregate_idx)) {
				aggregate_sources.push_back(nullptr);
				continue;
			}
			const auto table = info.table_map.at(aggregate_idx);
			auto &radix_table = *distinct_data.radix_tables[table];
			thread_count += radix_table.MaxThreads(*distinct_state.radix_states[table]);
			aggregate_sources.push_back(radix_table.GetGlobalSourceState(context));
		}
		global_source_states.push_back(std::move(aggregate_sources));
	}
	return std::max<idx_t>(thread_count, 1);
}

void HashAggregateDistinctFinalizeEvent::Schedule() {
	auto thread_count = CreateGlobalSources();
	const auto scheduler_threads = NumericCast<idx_t>(TaskScheduler::GetScheduler(context).NumberOfThreads());
	thread_count = std::min(thread_count, scheduler_threads);
	vector<shared_ptr<Task>> tasks;
	for (idx_t i = 0; i < thread_count; i++) {
		tasks.push_back(make_shared_ptr<HashAggregateDistinctFinalizeTask>(*pipeline, shared_from_this(), op, gstate));
	}
	SetTasks(std::move(tasks));
}

void HashAggregateDistinctFinalizeEvent::FinishEvent() {
	InsertEvent(make_shared_ptr<HashAggregateFinalizeEvent>(context, *pipeline, op, gstate));
}

TaskExecutionResult HashAggregateDistinctFinalizeTask::ExecuteTask(TaskExecutionMode) {
	for (; grouping_idx < op.groupings.size(); grouping_idx++) {
		const auto result = AggregateDistinctGrouping(grouping_idx);
		if (result == TaskExecutionResult::TASK_BLOCKED) {
			return result;
		}
		aggregation_idx = 0;
		payload_idx = 0;
		next_payload_idx = 0;
		local_sink_state.reset();
	}
	event->FinishTask();
	return TaskExecutionResult::TASK_FINISHED;
}

TaskExecutionResult HashAggregateDistinctFinalizeTask::AggregateDistinctGrouping(idx_t grouping) {
	auto &grouping_data = op.groupings[grouping];
	auto &main_table = grouping_data.table_data;
	auto &distinct_data = *grouping_data.distinct_data;
	auto &distinct_state = *gstate.grouping_states[grouping].distinct_state;
	auto &main_sink_state = *gstate.grouping_states[grouping].table_state;
	auto &finalize_event = static_cast<HashAggregateDistinctFinalizeEvent &>(*event);
	auto &info = *op.distinct_collection_info;
	auto &aggregates = op.grouped_aggregate_data.aggregates;

	ThreadContext thread_context(context);
	ExecutionContext execution_context(context, thread_context, &pipeline);
	InterruptState interrupt_state(shared_from_this());
	if (!local_sink_state) {
		local_sink_state = main_table.GetLocalSinkState(execution_context);
	}
	OperatorSinkInput sink_input {main_sink_state, *local_sink_state, interrupt_state};

	// Shaped like the operator's input, every group at its own input column. Both chunks only
	// reference the scanned vectors, so they own no buffers.
	DataChunk group_chunk;
	group_chunk.InitializeEmpty(op.input_group_types);
	const auto group_count = op.grouped_aggregate_data.GroupCount();
	// shaped like the regular sink's payload
	DataChunk aggregate_input_chunk;
	aggregate_input_chunk.InitializeEmpty(gstate.payload_types);

	for (; aggregation_idx < aggregates.size(); aggregation_idx++) {
		if (!blocked) {
			// the aggregate's arguments sit where the regular sink puts them
			payload_idx = next_payload_idx;
			next_payload_idx = payload_idx + aggregates[aggregation_idx]->Cast<BoundAggregateExpression>().children.size();
		}
		if (!distinct_data.IsDistinct(aggregation_idx)) {
			continue;
		}
		const auto table = info.table_map.at(aggregation_idx);
		auto &radix_table = *distinct_data.radix_tables[table];
		auto &radix_state = *distinct_state.radix_states[table];
		auto &table_groups = distinct_data.grouped_aggregate_data[table]->groups;
		if (!blocked) {
			radix_table_lstate = radix_table.GetLocalSourceState(execution_context);
		}
		OperatorSourceInput source_input {*finalize_event.global_source_states[grouping][aggregation_idx],
		                                  *radix_table_lstate, interrupt_state};
		DataChunk output_chunk;
		output_chunk.Initialize(context, distinct_state.distinct_output_chunks[table]->GetTypes());
		const unsafe_vector<idx_t> filter {aggregation_idx};
		while (true) {
			output_chunk.Reset();
			group_chunk.Reset();
			aggregate_input_chunk.Reset();
			const auto result = radix_table.GetData(execution_context, output_chunk, radix_state, source_input);
			if (result == SourceResultType::FINISHED) {
				break;
			}
			if (result == SourceResultType::BLOCKED) {
				blocked = true;
				return TaskExecutionResult::TASK_BLOCKED;
			}
			for (idx_t group = 0; group < group_count; group++) {
				const auto column = table_groups[group]->Cast<BoundReferenceExpression>().index;
				group_chunk.columns[column].Reference(output_chunk.columns[group]);
			}
			group_chunk.SetRowCount(output_chunk.RowCount());
			for (idx_t child = 0; child < table_groups.size() - group_count; child++) {
				aggregate_input_chunk.columns[payload_idx + child].Reference(output_chunk.columns[group_count + child]);
			}
			aggregate_input_chunk.SetRowCount(output_chunk.RowCount());
			// the rows passed the FILTER before they entered the distinct table
			main_table.Sink(execution_context, group_chunk, sink_input, aggregate_input_chunk, filter);
		}
		blocked = false;
	}
	main_table.Combine(execution_context, main_sink_state, *local_sink_state);
	return TaskExecutionResult::TASK_FINISHED;
}

} // namespace

SinkFinalizeType PhysicalHashAggregate::FinalizeDistinct(Pipeline &pipeline, Event &event, ClientContext &context,
                                                         GlobalSinkState &gstate_p) const {
	auto &gstate = gstate_p.Cast<HashAggregateGlobalSinkState>();
	for (idx_t i = 0; i < groupings.size(); i++) {
		auto &distinct_data = *groupings[i].distinct_data;
		auto &distinct_state = *gstate.grouping_states[i].distinct_state;
		for (idx_t table = 0; table < distinct_data.radix_tables.size(); table++) {
			if (distinct_data.radix_tables[table]) {
				distinct_data.radix_tables[table]->Finalize(context, *distinct_state.radix_states[table]);
			}
		}
	}
	event.InsertEvent(make_shared_ptr<HashAggregateDistinctFinalizeEvent>(context, pipeline, *this, gstate));
	return SinkFinalizeType::READY;
}

} // namespace vellum
