#include "vellum/main/buffered_data/simple_buffered_data.hpp"

#include "vellum/main/stream_query_result.hpp"

namespace vellum {

SimpleBufferedData::SimpleBufferedData(weak_ptr<ClientContext> context)
    : BufferedData(Type::SIMPLE, std::move(context)), buffered_bytes(0) {
	byte_limit = buffer_limit;
}

SimpleBufferedData::~SimpleBufferedData() = default;

bool SimpleBufferedData::BufferIsFull() {
	return buffered_bytes >= byte_limit;
}

void SimpleBufferedData::Append(const DataChunk &chunk) {
	idx_t allocation_size;
	auto copy = CopyChunk(chunk, allocation_size);
	std::lock_guard<std::mutex> guard(buffer_lock);
	buffered_bytes += allocation_size;
	chunk_queue.push(std::move(copy));
}

void SimpleBufferedData::BlockSink(const InterruptState &blocked_sink) {
	std::lock_guard<std::mutex> guard(buffer_lock);
	waiting_sinks.push(blocked_sink);
}

void SimpleBufferedData::UnblockSinks() {
	if (ContextIsGone()) {
		return;
	}
	if (buffered_bytes >= byte_limit) {
		return;
	}
	std::lock_guard<std::mutex> guard(buffer_lock);
	while (!waiting_sinks.empty() && buffered_bytes < byte_limit) {
		auto &blocked_sink = waiting_sinks.front();
		blocked_sink.Callback();
		waiting_sinks.pop();
	}
}

StreamExecutionResult SimpleBufferedData::ExecuteTaskInternal(StreamQueryResult &result,
                                                              ClientContextLock &context_lock) {
	if (ContextIsGone() || !IsActiveResult(result, context_lock)) {
		return StreamExecutionResult::EXECUTION_CANCELLED;
	}
	if (BufferIsFull()) {
		return StreamExecutionResult::CHUNK_READY;
	}
	UnblockSinks();
	auto execution_result = ExecuteQueryTask(result, context_lock);
	// A failed query has nothing more to read, even when the buffer is full.
	if (execution_result != StreamExecutionResult::EXECUTION_ERROR && BufferIsFull()) {
		return StreamExecutionResult::CHUNK_READY;
	}
	return execution_result;
}

unique_ptr<DataChunk> SimpleBufferedData::Scan() {
	if (ContextIsGone()) {
		return nullptr;
	}
	std::lock_guard<std::mutex> guard(buffer_lock);
	if (chunk_queue.empty()) {
		Close();
		return nullptr;
	}
	auto chunk = std::move(chunk_queue.front());
	chunk_queue.pop();
	buffered_bytes -= chunk->GetAllocationSize();
	return chunk;
}

} // namespace vellum
