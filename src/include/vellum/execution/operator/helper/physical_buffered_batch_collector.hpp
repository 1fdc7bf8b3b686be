#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/execution/operator/helper/physical_result_collector.hpp"

namespace vellum {

class BufferedData;

//! The global state of a buffered batch collector. No lock of its own: the batched buffer locks
//! itself for each operation.
class BufferedBatchCollectorGlobalState : public GlobalSinkState {
public:
	~BufferedBatchCollectorGlobalState() override;

	weak_ptr<ClientContext> context;
	shared_ptr<BufferedData> buffered_data;
};

class BufferedBatchCollectorLocalState : public LocalSinkState {
public:
	~BufferedBatchCollectorLocalState() override;

	//! The batch this thread has been sinking since its last NextBatch.
	idx_t current_batch = 0;
};

//! Streams the result in parallel while keeping the source order, through a
//! BatchedBufferedData: the chunks of the minimum batch index go to the client as they come,
//! later batches are held until the minimum batch index passes them.
class PhysicalBufferedBatchCollector : public PhysicalResultCollector {
public:
	PhysicalBufferedBatchCollector(PhysicalPlan &physical_plan, PreparedStatementData &data);

public:
	unique_ptr<QueryResult> GetResult(GlobalSinkState &state) const override;
	bool IsStreaming() const override;

	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override;
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	//! Completes the thread's batch and raises the buffer's minimum batch index.
	SinkNextBatchType NextBatch(ExecutionContext &context, OperatorSinkNextBatchInput &input) const override;
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const override;

	bool ParallelSink() const override;
	OperatorPartitionInfo RequiredPartitionInfo() const override;
};

} // namespace vellum
