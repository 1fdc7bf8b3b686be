#include "vellum/execution/operator/helper/physical_buffered_batch_collector.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/main/buffered_data/batched_buffered_data.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/stream_query_result.hpp"

namespace vellum {

BufferedBatchCollectorGlobalState::~BufferedBatchCollectorGlobalState() = default;

BufferedBatchCollectorLocalState::~BufferedBatchCollectorLocalState() = default;

PhysicalBufferedBatchCollector::PhysicalBufferedBatchCollector(PhysicalPlan &physical_plan,
                                                               PreparedStatementData &data)
    : PhysicalResultCollector(physical_plan, data) {}

unique_ptr<GlobalSinkState> PhysicalBufferedBatchCollector::GetGlobalSinkState(ClientContext &context) const {
	auto state = make_uniq<BufferedBatchCollectorGlobalState>();
	state->context = context.shared_from_this();
	state->buffered_data = make_shared_ptr<BatchedBufferedData>(state->context);
	return std::move(state);
}

unique_ptr<LocalSinkState> PhysicalBufferedBatchCollector::GetLocalSinkState(ExecutionContext &context) const {
	return make_uniq<BufferedBatchCollectorLocalState>();
}

SinkResultType PhysicalBufferedBatchCollector::Sink(ExecutionContext &context, DataChunk &chunk,
                                                    OperatorSinkInput &input) const {
	auto &gstate = input.global_state.Cast<BufferedBatchCollectorGlobalState>();
	auto &lstate = input.local_state.Cast<BufferedBatchCollectorLocalState>();
	auto batch = lstate.partition_info.batch_index.GetIndex();
	auto min_batch_index = lstate.partition_info.min_batch_index.GetIndex();
	lstate.current_batch = batch;
	auto &buffered_data = gstate.buffered_data->Cast<BatchedBufferedData>();
	buffered_data.UpdateMinBatchIndex(min_batch_index);
	if (buffered_data.ShouldBlockBatch(batch)) {
		buffered_data.BlockSink(input.interrupt_state, batch);
		return SinkResultType::BLOCKED;
	}
	buffered_data.Append(chunk, batch);
	return SinkResultType::NEED_MORE_INPUT;
}

SinkNextBatchType PhysicalBufferedBatchCollector::NextBatch(ExecutionContext &context,
                                                            OperatorSinkNextBatchInput &input) const {
	auto &gstate = input.global_state.Cast<BufferedBatchCollectorGlobalState>();
	auto &lstate = input.local_state.Cast<BufferedBatchCollectorLocalState>();
	auto min_batch_index = lstate.partition_info.min_batch_index.GetIndex();
	auto new_index = lstate.partition_info.batch_index.GetIndex();
	auto &buffered_data = gstate.buffered_data->Cast<BatchedBufferedData>();
	buffered_data.CompleteBatch(lstate.current_batch);
	lstate.current_batch = new_index;
	buffered_data.UpdateMinBatchIndex(min_batch_index);
	return SinkNextBatchType::READY;
}

SinkCombineResultType PhysicalBufferedBatchCollector::Combine(ExecutionContext &context,
                                                              OperatorSinkCombineInput &input) const {
	auto &gstate = input.global_state.Cast<BufferedBatchCollectorGlobalState>();
	auto &lstate = input.local_state.Cast<BufferedBatchCollectorLocalState>();
	auto min_batch_index = lstate.partition_info.min_batch_index.GetIndex();
	gstate.buffered_data->Cast<BatchedBufferedData>().UpdateMinBatchIndex(min_batch_index);
	return SinkCombineResultType::FINISHED;
}

unique_ptr<QueryResult> PhysicalBufferedBatchCollector::GetResult(GlobalSinkState &state) const {
	auto &gstate = state.Cast<BufferedBatchCollectorGlobalState>();
	// a checked pointer: a context that is gone is an internal error, not a crash
	shared_ptr<ClientContext> context = gstate.context.lock();
	return make_uniq<StreamQueryResult>(statement_type, properties, types, names, context->GetClientProperties(),
	                                    gstate.buffered_data);
}

bool PhysicalBufferedBatchCollector::IsStreaming() const {
	return true;
}

bool PhysicalBufferedBatchCollector::ParallelSink() const {
	return true;
}

OperatorPartitionInfo PhysicalBufferedBatchCollector::RequiredPartitionInfo() const {
	return OperatorPartitionInfo::BatchIndex();
}

} // namespace vellum
