#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/execution/operator/helper/physical_result_collector.hpp"

#include <mutex>

namespace vellum {

class BufferedData;

//! The global state of a buffered collector: the buffer shared with the stream result.
class BufferedCollectorGlobalState : public GlobalSinkState {
public:
	~BufferedCollectorGlobalState() override;

	//! Serialises Sink and GetResult, so that the test for a full buffer and the append or
	//! block that follows happen together.
	std::mutex glock;
	weak_ptr<ClientContext> context;
	shared_ptr<BufferedData> buffered_data;
};

class BufferedCollectorLocalState : public LocalSinkState {
public:
	~BufferedCollectorLocalState() override;
};

//! Streams the result in arrival order through a SimpleBufferedData: sinks copy their chunks
//! into the buffer and park while it is full, until the client has read. With `parallel` false
//! one thread runs the pipeline, so the rows arrive in source order.
class PhysicalBufferedCollector : public PhysicalResultCollector {
public:
	PhysicalBufferedCollector(PhysicalPlan &physical_plan, PreparedStatementData &data, bool parallel);

	bool parallel;

public:
	//! A stream result over the state's buffer; may be asked before the pipelines finished.
	unique_ptr<QueryResult> GetResult(GlobalSinkState &state) const override;
	bool IsStreaming() const override;

	unique_ptr<GlobalSinkState> GetGlobalSinkState(ClientContext &context) const override;
	unique_ptr<LocalSinkState> GetLocalSinkState(ExecutionContext &context) const override;
	//! BLOCKED, without taking the chunk, while the buffer is full.
	SinkResultType Sink(ExecutionContext &context, DataChunk &chunk, OperatorSinkInput &input) const override;
	SinkCombineResultType Combine(ExecutionContext &context, OperatorSinkCombineInput &input) const override;

	bool ParallelSink() const override;
	bool SinkOrderDependent() const override;
};

} // namespace vellum
