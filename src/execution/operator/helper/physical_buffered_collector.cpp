#include "vellum/execution/operator/helper/physical_buffered_collector.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/main/buffered_data/simple_buffered_data.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/stream_query_result.hpp"

namespace vellum {

BufferedCollectorGlobalState::~BufferedCollectorGlobalState() = default;

BufferedCollectorLocalState::~BufferedCollectorLocalState() = default;

PhysicalBufferedCollector::PhysicalBufferedCollector(PhysicalPlan &physical_plan, PreparedStatementData &data,
                                                     bool parallel)
    : PhysicalResultCollector(physical_plan, data), parallel(parallel) {}

unique_ptr<GlobalSinkState> PhysicalBufferedCollector::GetGlobalSinkState(ClientContext &context) const {
	auto state = make_uniq<BufferedCollectorGlobalState>();
	state->context = context.shared_from_this();
	state->buffered_data = make_shared_ptr<SimpleBufferedData>(state->context);
	return std::move(state);
}

unique_ptr<LocalSinkState> PhysicalBufferedCollector::GetLocalSinkState(ExecutionContext &context) const {
	return make_uniq<BufferedCollectorLocalState>();
}

SinkResultType PhysicalBufferedCollector::Sink(ExecutionContext &context, DataChunk &chunk,
                                               OperatorSinkInput &input) const {
	auto &gstate = input.global_state.Cast<BufferedCollectorGlobalState>();
	std::lock_guard<std::mutex> guard(gstate.glock);
	auto &buffered_data = gstate.buffered_data->Cast<SimpleBufferedData>();
	if (buffered_data.BufferIsFull()) {
		// The chunk stays with the pipeline, which offers it again once the reader made room.
		buffered_data.BlockSink(input.interrupt_state);
		return SinkResultType::BLOCKED;
	}
	buffered_data.Append(chunk);
	return SinkResultType::NEED_MORE_INPUT;
}

SinkCombineResultType PhysicalBufferedCollector::Combine(ExecutionContext &context,
                                                         OperatorSinkCombineInput &input) const {
	return SinkCombineResultType::FINISHED;
}

unique_ptr<QueryResult> PhysicalBufferedCollector::GetResult(GlobalSinkState &state) const {
	auto &gstate = state.Cast<BufferedCollectorGlobalState>();
	std::lock_guard<std::mutex> guard(gstate.glock);
	// a checked pointer: a context that is gone is an internal error, not a crash
	shared_ptr<ClientContext> context = gstate.context.lock();
	return make_uniq<StreamQueryResult>(statement_type, properties, types, names, context->GetClientProperties(),
	                                    gstate.buffered_data);
}

bool PhysicalBufferedCollector::IsStreaming() const {
	return true;
}

bool PhysicalBufferedCollector::ParallelSink() const {
	return parallel;
}

bool PhysicalBufferedCollector::SinkOrderDependent() const {
	return true;
}

} // namespace vellum
