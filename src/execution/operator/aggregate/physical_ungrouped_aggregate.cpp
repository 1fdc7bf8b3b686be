#include "vellum/execution/operator/aggregate/physical_ungrouped_aggregate.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/execution/operator/aggregate/distinct_aggregate_data.hpp"
#include "vellum/execution/operator/aggregate/ungrouped_aggregate_state.hpp"
#include "vellum/main/query_profiler.hpp"
#include "vellum/parallel/base_pipeline_event.hpp"
#include "vellum/parallel/executor_task.hpp"
#include "vellum/parallel/interrupt.hpp"
#include "vellum/parallel/pipeline.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/parallel/thread_context.hpp"
#include "vellum/planner/expression/bound_aggregate_expression.hpp"
#include "vellum/storage/buffer_manager.hpp"

namespace vellum {

namespace {

class UngroupedAggregateGlobalSinkState : public GlobalSinkState {
public:
	UngroupedAggregateGlobalSinkState(const PhysicalUngroupedAggregate &op, ClientContext &client)
	    : state(BufferAllocator::Get(client), op.aggregates) {
		if (op.distinct_data) {
			distinct_state = make_uniq<DistinctAggregateState>(*op.distinct_data, client);
		}
	}

	GlobalUngroupedAggregateState state;
	unique_ptr<DistinctAggregateState> distinct_state;
};

class UngroupedAggregateLocalSinkState : public LocalSinkState {
public:
	UngroupedAggregateLocalSinkState(const PhysicalUngroupedAggregate &op, const vector<LogicalType> &child_types,
	                                 UngroupedAggregateGlobalSinkState &gstate, ExecutionContext &context)
	    : state(gstate.state), execute_state(context.client, op.aggregates, child_types) {
		if (!op.distinct_data) {
			return;
		}
		auto &distinct_data = *op.distinct_data;
		radix_states.resize(gstate.distinct_state->radix_states.size());
		for (auto index : op.distinct_collection_info->Indices()) {
			auto table = op.distinct_collection_info->table_map.at(index);
			if (distinct_data.radix_tables[table]) {
				radix_states[table] = distinct_data.radix_tables[table]->GetLocalSinkState(context);
			}
		}
	}

	LocalUngroupedAggregateState state;
	UngroupedAggregateExecuteState execute_state;
	//! The thread's sink state of each distinct table; empty without DISTINCT aggregates.
	vector<unique_ptr<LocalSinkState>> radix_states;
};

} // namespace

PhysicalUngroupedAggregate::PhysicalUngroupedAggregate(PhysicalPlan &physical_plan, vector<LogicalType> types,
                                                       vector<unique_ptr<Expression>> expressions,
                                                       idx_t estimated_cardinality,
                                                       TupleDataValidityType distinct_validity)
    : PhysicalOperator(physical_plan, PhysicalOperatorType::UNGROUPED_AGGREGATE, std::move(types),
                       estimated_cardinality),
      aggregates(std::move(expressions)) {
	distinct_collection_info = DistinctAggregateCollectionInfo::Create(aggregates);
	if (distinct_collection_info) {
		distinct_data = make_uniq<DistinctAggregateData>(*distinct_collection_info, distinct_validity);
	}
}

PhysicalUngroupedAggregate::~PhysicalUngroupedAggregate() {
}

//===--------------------------------------------------------------------===//
// Sink
//===--------------------------------------------------------------------===//
unique_ptr<GlobalSinkState> PhysicalUngroupedAggregate::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<UngroupedAggregateGlobalSinkState>(*this, context);
}

unique_ptr<LocalSinkState> PhysicalUngroupedAggregate::GetLocalSinkState(ExecutionContext &context) const {
	auto &gstate = sink_state->Cast<UngroupedAggregateGlobalSinkState>();
	return make_uniq<UngroupedAggregateLocalSinkState>(*this, children[0].get().types, gstate, context);
}

SinkResultType PhysicalUngroupedAggregate::Sink(ExecutionContext &context, DataChunk &chunk,
                                                OperatorSinkInput &input) const {
	auto &lstate = input.local_state.Cast<UngroupedAggregateLocalSinkState>();
	lstate.execute_state.Reset();
	if (distinct_data) {
		SinkDistinct(context, chunk, input);
	}
	lstate.execute_state.Sink(lstate.state, chunk);
	return SinkResultType::NEED_MORE_INPUT;
}

SinkCombineResultType PhysicalUngroupedAggregate::Combine(ExecutionContext &context,
                                                          OperatorSinkCombineInput &input) const {
	auto &gstate = input.global_state.Cast<UngroupedAggregateGlobalSinkState>();
	auto &lstate = input.local_state.Cast<UngroupedAggregateLocalSinkState>();
	CombineDistinct(context, input);
	gstate.state.Combine(lstate.state);
	context.thread.profiler.Flush(*this);
	QueryProfiler::Get(context.client).Flush(context.thread.profiler);
	return SinkCombineResultType::FINISHED;
}

SinkFinalizeType PhysicalUngroupedAggregate::Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
                                                      OperatorSinkFinalizeInput &input) const {
	if (distinct_data) {
		return FinalizeDistinct(pipeline, event, context, input.global_state);
	}
	// the global states are final once every thread has combined
	return SinkFinalizeType::READY;
}

bool PhysicalUngroupedAggregate::SinkOrderDependent() const {
	for (auto &expression : aggregates) {
		auto &aggregate = expression->Cast<BoundAggregateExpression>();
		if (aggregate.function.order_dependent == AggregateOrderDependent::ORDER_DEPENDENT) {
			return true;
		}
	}
	return false;
}

//===--------------------------------------------------------------------===//
// Distinct aggregates
//===--------------------------------------------------------------------===//
void PhysicalUngroupedAggregate::SinkDistinct(ExecutionContext &context, DataChunk &chunk,
                                              OperatorSinkInput &input) const {
	auto &gstate = input.global_state.Cast<UngroupedAggregateGlobalSinkState>();
	auto &lstate = input.local_state.Cast<UngroupedAggregateLocalSinkState>();
	auto &distinct_state = *gstate.distinct_state;
	auto &distinct_indices = distinct_collection_info->Indices();
	unsafe_vector<idx_t> filter(distinct_indices.begin(), distinct_indices.end());
	DataChunk empty_payload;
	for (auto index : distinct_indices) {
		auto table = distinct_collection_info->table_map.at(index);
		if (!distinct_data->radix_tables[table]) {
			continue;
		}
		auto &radix_table = *distinct_data->radix_tables[table];
		OperatorSinkInput sink_input {*distinct_state.radix_states[table], *lstate.radix_states[table],
		                              input.interrupt_state};
		auto &aggregate = aggregates[index]->Cast<BoundAggregateExpression>();
		if (aggregate.filter) {
			// only the passing rows enter the table, also when none passes
			auto &filter_data = lstate.execute_state.filter_set.GetFilterData(index);
			auto count = filter_data.ApplyFilter(chunk);
			filter_data.filtered_payload.SetRowCount(count);
			radix_table.Sink(context, filter_data.filtered_payload, sink_input, empty_payload, filter);
		} else {
			radix_table.Sink(context, chunk, sink_input, empty_payload, filter);
		}
	}
}

void PhysicalUngroupedAggregate::CombineDistinct(ExecutionContext &context, OperatorSinkCombineInput &input) const {
	if (!distinct_data) {
		return;
	}
	auto &gstate = input.global_state.Cast<UngroupedAggregateGlobalSinkState>();
	auto &lstate = input.local_state.Cast<UngroupedAggregateLocalSinkState>();
	for (idx_t table = 0; table < distinct_data->radix_tables.size(); table++) {
		if (!distinct_data->radix_tables[table]) {
			continue;
		}
		distinct_data->radix_tables[table]->Combine(context, *gstate.distinct_state->radix_states[table],
		                                            *lstate.radix_states[table]);
	}
}

namespace {

//! Scans the finalized distinct tables on parallel tasks; runs after the sink's finalize and
//! before the events that waited for it.
class UngroupedDistinctAggregateFinalizeEvent : public BasePipelineEvent {
public:
	UngroupedDistinctAggregateFinalizeEvent(ClientContext &context_p, const PhysicalUngroupedAggregate &op_p,
	                                        UngroupedAggregateGlobalSinkState &gstate_p, Pipeline &pipeline_p)
	    : BasePipelineEvent(pipeline_p), context(context_p), op(op_p), gstate(gstate_p) {}

	void Schedule() override;

	ClientContext &context;
	const PhysicalUngroupedAggregate &op;
	UngroupedAggregateGlobalSinkState &gstate;
	//! Per aggregate, the scan state of its distinct table; null for the others.
	vector<unique_ptr<GlobalSourceState>> global_source_states;
};

//! One scanning task: reads its share of every distinct table into its own states and merges
//! them into the global state at the end. A blocked scan resumes at the same aggregate with
//! the same scan state.
class UngroupedDistinctAggregateFinalizeTask : public ExecutorTask {
public:
	UngroupedDistinctAggregateFinalizeTask(Executor &executor, shared_ptr<Event> event_p,
	                                       const PhysicalUngroupedAggregate &op_p,
	                                       UngroupedAggregateGlobalSinkState &gstate_p)
	    : ExecutorTask(executor, std::move(event_p)), op(op_p), gstate(gstate_p),
	      state(make_uniq<LocalUngroupedAggregateState>(gstate.state)) {}

	TaskExecutionResult ExecuteTask(TaskExecutionMode mode) override;
	std::string TaskType() const override { return "UngroupedDistinctAggregateFinalizeTask"; }

private:
	TaskExecutionResult AggregateDistinct();

	const PhysicalUngroupedAggregate &op;
	UngroupedAggregateGlobalSinkState &gstate;
	unique_ptr<LocalUngroupedAggregateState> state;
	idx_t aggregation_idx = 0;
	unique_ptr<LocalSourceState> radix_table_lstate;
	bool blocked = false;
};

void UngroupedDistinctAggregateFinalizeEvent::Schedule() {
	auto &distinct_data = *op.distinct_data;
	auto &distinct_state = *gstate.distinct_state;
	idx_t n_threads = 0;
	for (idx_t i = 0; i < op.aggregates.size(); i++) {
		if (!distinct_data.IsDistinct(i)) {
			global_source_states.push_back(nullptr);
			continue;
		}
		auto table = op.distinct_collection_info->table_map.at(i);
		auto &radix_table = *distinct_data.radix_tables[table];
		n_threads += radix_table.MaxThreads(*distinct_state.radix_states[table]);
		global_source_states.push_back(radix_table.GetGlobalSourceState(context));
	}
	n_threads = std::max<idx_t>(n_threads, 1);
	n_threads = std::min<idx_t>(n_threads, static_cast<idx_t>(TaskScheduler::GetScheduler(context).NumberOfThreads()));
	vector<shared_ptr<Task>> tasks;
	for (idx_t i = 0; i < n_threads; i++) {
		tasks.push_back(
		    make_shared_ptr<UngroupedDistinctAggregateFinalizeTask>(pipeline->executor, shared_from_this(), op, gstate));
	}
	SetTasks(std::move(tasks));
}

TaskExecutionResult UngroupedDistinctAggregateFinalizeTask::ExecuteTask(TaskExecutionMode mode) {
	auto result = AggregateDistinct();
	if (result == TaskExecutionResult::TASK_BLOCKED) {
		return result;
	}
	event->FinishTask();
	return TaskExecutionResult::TASK_FINISHED;
}

TaskExecutionResult UngroupedDistinctAggregateFinalizeTask::AggregateDistinct() {
	auto &distinct_state = *gstate.distinct_state;
	auto &distinct_data = *op.distinct_data;
	auto &finalize_event = static_cast<UngroupedDistinctAggregateFinalizeEvent &>(*event);
	ThreadContext thread_context(context);
	ExecutionContext execution_context(context, thread_context, nullptr);

	for (; aggregation_idx < op.aggregates.size(); aggregation_idx++) {
		if (!distinct_data.IsDistinct(aggregation_idx)) {
			continue;
		}
		auto table = op.distinct_collection_info->table_map.at(aggregation_idx);
		auto &radix_table = *distinct_data.radix_tables[table];
		if (!blocked) {
			radix_table_lstate = radix_table.GetLocalSourceState(execution_context);
		}
		InterruptState interrupt_state(shared_from_this());
		OperatorSourceInput source_input {*finalize_event.global_source_states[aggregation_idx], *radix_table_lstate,
		                                  interrupt_state};

		DataChunk output_chunk;
		output_chunk.Initialize(context, distinct_state.distinct_output_chunks[table]->GetTypes());
		DataChunk payload_chunk;
		payload_chunk.InitializeEmpty(distinct_data.grouped_aggregate_data[table]->group_types);
		payload_chunk.SetRowCount(0);

		auto &aggregate = op.aggregates[aggregation_idx]->Cast<BoundAggregateExpression>();
		while (true) {
			output_chunk.Reset();
			auto result =
			    radix_table.GetData(execution_context, output_chunk, *distinct_state.radix_states[table], source_input);
			if (result == SourceResultType::FINISHED) {
				break;
			}
			if (result == SourceResultType::BLOCKED) {
				blocked = true;
				return TaskExecutionResult::TASK_BLOCKED;
			}
			// the table's rows are the arguments; FILTERs were applied before they entered it
			for (idx_t child = 0; child < aggregate.children.size(); child++) {
				payload_chunk.columns[child].Reference(output_chunk.columns[child]);
			}
			payload_chunk.SetRowCount(output_chunk.RowCount());
			state->Sink(payload_chunk, 0, aggregation_idx);
		}
		blocked = false;
	}
	gstate.state.CombineDistinct(*state, distinct_data);
	return TaskExecutionResult::TASK_FINISHED;
}

} // namespace

SinkFinalizeType PhysicalUngroupedAggregate::FinalizeDistinct(Pipeline &pipeline, Event &event,
                                                              ClientContext &context,
                                                              GlobalSinkState &gstate_p) const {
	auto &gstate = gstate_p.Cast<UngroupedAggregateGlobalSinkState>();
	for (idx_t table = 0; table < distinct_data->radix_tables.size(); table++) {
		if (distinct_data->radix_tables[table]) {
			distinct_data->radix_tables[table]->Finalize(context, *gstate.distinct_state->radix_states[table]);
		}
	}
	auto new_event = make_shared_ptr<UngroupedDistinctAggregateFinalizeEvent>(context, *this, gstate, pipeline);
	event.InsertEvent(std::move(new_event));
	return SinkFinalizeType::READY;
}

//===--------------------------------------------------------------------===//
// Source
//===--------------------------------------------------------------------===//
SourceResultType PhysicalUngroupedAggregate::GetData(ExecutionContext &context, DataChunk &chunk,
                                                     OperatorSourceInput &input) const {
	auto &gstate = sink_state->Cast<UngroupedAggregateGlobalSinkState>();
	gstate.state.Finalize(chunk);
	return SourceResultType::FINISHED;
}

InsertionOrderPreservingMap<std::string> PhysicalUngroupedAggregate::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	std::string aggregate_info;
	for (idx_t i = 0; i < aggregates.size(); i++) {
		auto &aggregate = aggregates[i]->Cast<BoundAggregateExpression>();
		if (i > 0) {
			aggregate_info += "\n";
		}
		aggregate_info += aggregates[i]->GetName();
		if (aggregate.filter) {
			aggregate_info += " Filter: " + aggregate.filter->GetName();
		}
	}
	result["Aggregates"] = aggregate_info;
	return result;
}

} // namespace vellum
