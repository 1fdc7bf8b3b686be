#include "vellum/execution/operator/helper/physical_batch_collector.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/execution/execution_context.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/materialized_query_result.hpp"

namespace vellum {

BatchCollectorGlobalState::BatchCollectorGlobalState(ClientContext &context, const PhysicalBatchCollector &op)
    : batches(context, op.types, false) {}

BatchCollectorGlobalState::~BatchCollectorGlobalState() = default;

BatchCollectorLocalState::BatchCollectorLocalState(ClientContext &context, const PhysicalBatchCollector &op)
    : batches(context, op.types, false) {}

BatchCollectorLocalState::~BatchCollectorLocalState() = default;

PhysicalBatchCollector::PhysicalBatchCollector(PhysicalPlan &physical_plan, PreparedStatementData &data)
    : PhysicalResultCollector(physical_plan, data) {}

unique_ptr<GlobalSinkState> PhysicalBatchCollector::GetGlobalSinkState(ClientContext &context) const {
	return make_uniq<BatchCollectorGlobalState>(context, *this);
}

unique_ptr<LocalSinkState> PhysicalBatchCollector::GetLocalSinkState(ExecutionContext &context) const {
	return make_uniq<BatchCollectorLocalState>(context.client, *this);
}

SinkResultType PhysicalBatchCollector::Sink(ExecutionContext &context, DataChunk &chunk,
                                            OperatorSinkInput &input) const {
	auto &lstate = input.local_state.Cast<BatchCollectorLocalState>();
	lstate.batches.Append(chunk, lstate.partition_info.batch_index.GetIndex());
	return SinkResultType::NEED_MORE_INPUT;
}

SinkCombineResultType PhysicalBatchCollector::Combine(ExecutionContext &context,
                                                      OperatorSinkCombineInput &input) const {
	auto &gstate = input.global_state.Cast<BatchCollectorGlobalState>();
	auto &lstate = input.local_state.Cast<BatchCollectorLocalState>();
	std::lock_guard<std::mutex> guard(gstate.lock);
	gstate.batches.Merge(lstate.batches);
	return SinkCombineResultType::FINISHED;
}

SinkFinalizeType PhysicalBatchCollector::Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
                                                  OperatorSinkFinalizeInput &input) const {
	auto &gstate = input.global_state.Cast<BatchCollectorGlobalState>();
	auto collection = gstate.batches.FetchCollection();
	gstate.result = make_uniq<MaterializedQueryResult>(statement_type, properties, names, std::move(collection),
	                                                   context.GetClientProperties());
	return SinkFinalizeType::READY;
}

unique_ptr<QueryResult> PhysicalBatchCollector::GetResult(GlobalSinkState &state) const {
	auto &gstate = state.Cast<BatchCollectorGlobalState>();
	return std::move(gstate.result);
}

bool PhysicalBatchCollector::ParallelSink() const {
	return true;
}

OperatorPartitionInfo PhysicalBatchCollector::RequiredPartitionInfo() const {
	return OperatorPartitionInfo::BatchIndex();
}

} // namespace vellum
