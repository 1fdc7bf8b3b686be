#include "vellum/main/buffered_data/buffered_data.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/enum_util.hpp"
#include "vellum/common/enums/pending_execution_result.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/client_config.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/stream_query_result.hpp"

namespace vellum {

BufferedData::BufferedData(Type type, weak_ptr<ClientContext> context_p)
    : type(type), context(std::move(context_p)), buffer_limit(0) {
	auto client = context.lock();
	if (client) {
		buffer_limit = ClientConfig::GetConfig(*client).streaming_buffer_size;
	}
}

BufferedData::~BufferedData() = default;

StreamExecutionResult BufferedData::ReplenishBuffer(StreamQueryResult &result, ClientContextLock &context_lock) {
	if (ContextIsGone()) {
		return StreamExecutionResult::EXECUTION_CANCELLED;
	}
	StreamExecutionResult execution_result;
	while (true) {
		execution_result = ExecuteTaskInternal(result, context_lock);
		if (StreamQueryResult::IsChunkReady(execution_result)) {
			break;
		}
		if (execution_result == StreamExecutionResult::BLOCKED) {
			// Every task is parked: let the sinks that have room go on, then sleep until one
			// of them is rescheduled.
			UnblockSinks();
			auto client = context.lock();
			if (!client) {
				return StreamExecutionResult::EXECUTION_CANCELLED;
			}
			client->WaitForTask(context_lock, result);
		}
	}
	if (result.HasError()) {
		Close();
	}
	return execution_result;
}

StreamExecutionResult BufferedData::ExecuteQueryTask(StreamQueryResult &result, ClientContextLock &context_lock) {
	auto client = context.lock();
	if (!client) {
		return StreamExecutionResult::EXECUTION_CANCELLED;
	}
	auto execution_result = client->ExecuteTaskInternal(context_lock, result, false);
	if (result.HasError()) {
		Close();
	}
	switch (execution_result) {
	case PendingExecutionResult::BLOCKED:
	case PendingExecutionResult::RESULT_READY:
		return StreamExecutionResult::BLOCKED;
	case PendingExecutionResult::EXECUTION_ERROR:
		return StreamExecutionResult::EXECUTION_ERROR;
	case PendingExecutionResult::RESULT_NOT_READY:
	case PendingExecutionResult::NO_TASKS_AVAILABLE:
		return StreamExecutionResult::CHUNK_NOT_READY;
	case PendingExecutionResult::EXECUTION_FINISHED:
		return StreamExecutionResult::EXECUTION_FINISHED;
	default:
		throw InternalException("No conversion from PendingExecutionResult (%s) -> StreamExecutionResult",
		                        EnumUtil::ToString(execution_result));
	}
}

bool BufferedData::IsActiveResult(StreamQueryResult &result, ClientContextLock &context_lock) {
	auto client = context.lock();
	return client && client->IsActiveResult(context_lock, result);
}

unique_ptr<DataChunk> BufferedData::CopyChunk(const DataChunk &chunk, idx_t &allocation_size) {
	auto copy = make_uniq<DataChunk>();
	copy->Initialize(Allocator::DefaultAllocator(), chunk.GetTypes(), DEFAULT_VECTOR_CAPACITY);
	chunk.Copy(*copy);
	allocation_size = copy->GetAllocationSize();
	return copy;
}

} // namespace vellum
