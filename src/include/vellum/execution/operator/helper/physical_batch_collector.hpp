#pragma once

#include "vellum/common/types/batched_data_collection.hpp"
#include "vellum/execution/operator/helper/physical_result_collector.hpp"
#include "vellum/main/query_result.hpp"

#include <mutex>

namespace vellum {

class PhysicalBatchCollector;

//! The global state of a batch collector: the batches of every thread that combined so far,
//! then the finished result. Collectors deriving from the batch collector derive their global
//! state from this one.
class BatchCollectorGlobalState : public GlobalSinkState {
public:
	BatchCollectorGlobalState(ClientContext &context, const PhysicalBatchCollector &op);
	~BatchCollectorGlobalState() override;

	//! Guards `batches`.
	std::mutex lock;
	BatchedDataCollection batches;
	//! Null until Finalize.
	unique_ptr<QueryResult> result;
};

//! One thread's batches, appended without a lock under the batch index the pipeline executor
//! keeps in the inherited partition information.
class BatchCollectorLocalState : public LocalSinkState {
public:
	BatchCollectorLocalState(ClientContext &context, const PhysicalBatchCollector &op);
	~BatchCollectorLocalState() override;

	BatchedDataCollection batches;
};

//! Materializes the whole result in parallel and restores the source order: every chunk comes
//! with a batch index that grows with its source position, each thread's batches are disjoint,
//! and Finalize concatenates the batches in ascending batch index.
class PhysicalBatchCollector : public PhysicalResultCollector {
public:
	PhysicalBatchCollector(PhysicalPlan &physical_plan, PreparedStatementData &data);

public:
	unique_ptr<QueryResult> GetResult(GlobalSinkState &state) const override;

	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override;
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const override;
	SinkFinalizeType Finalize(Pipeline &pipeline, Event &event, ClientContext &context,
	                          OperatorSinkFinalizeInput &input) const override;

	bool ParallelSink() const override;
	OperatorPartitionInfo RequiredPartitionInfo() const override;
};

} // namespace vellum
