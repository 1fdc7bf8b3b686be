#pragma once

#include "vellum/common/enums/stream_execution_result.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <memory>

namespace vellum {

class ClientContext;
class ClientContextLock;
class StreamQueryResult;

//! The buffer between a streaming result collector and the stream result that drains it. Holds
//! its context weakly: a closed connection cancels the stream.
//!
//! Least form: the context link; running the query's tasks and scanning buffered chunks raise
//! NotImplementedException until streaming collectors exist.
class BufferedData {
public:
	explicit BufferedData(weak_ptr<ClientContext> context) : context(std::move(context)) {}
	virtual ~BufferedData() = default;

	//! Runs task steps until a chunk is ready; EXECUTION_CANCELLED at once without a context.
	StreamExecutionResult ReplenishBuffer(StreamQueryResult &result, ClientContextLock &context_lock) {
		if (context.expired()) {
			return StreamExecutionResult::EXECUTION_CANCELLED;
		}
		throw NotImplementedException("Streaming query results are not implemented yet");
	}
	//! The next buffered chunk, or null.
	unique_ptr<DataChunk> Scan() { throw NotImplementedException("Streaming query results are not implemented yet"); }
	void UnblockSinks() {}
	StreamExecutionResult ExecuteTaskInternal(StreamQueryResult &result, ClientContextLock &context_lock) {
		if (context.expired()) {
			return StreamExecutionResult::EXECUTION_CANCELLED;
		}
		throw NotImplementedException("Streaming query results are not implemented yet");
	}
	shared_ptr<ClientContext> GetContext() { return context.lock(); }
	//! Drops the link to the context.
	void Close() { context.reset(); }

private:
	weak_ptr<ClientContext> context;
};

} // namespace vellum
