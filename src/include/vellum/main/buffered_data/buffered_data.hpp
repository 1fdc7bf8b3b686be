#pragma once

#include "vellum/common/enums/stream_execution_result.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <cstdint>
#include <memory>
#include <mutex>

namespace vellum {

class ClientContext;
class ClientContextLock;
class StreamQueryResult;

//! The buffer between a streaming result collector, whose sinks push copies of their chunks into
//! it on worker threads, and the stream result that drains it on the client thread, running the
//! query's tasks itself whenever the buffer is short. Its bound (the connection's
//! `streaming_buffer_size` in bytes of chunk memory) holds a query back: sinks that find it full
//! are parked and resumed once the client has taken chunks out.
//!
//! Shared by the collector's global state and the stream result. Holds its context weakly and
//! drops it when the stream is exhausted or fails; every operation then reports the stream
//! cancelled or does nothing. `buffer_lock` guards the queues of the variants and is held while
//! parked sinks are called back.
class BufferedData {
public:
	enum class Type : uint8_t { SIMPLE = 0, BATCHED = 1 };

	BufferedData(Type type, weak_ptr<ClientContext> context);
	virtual ~BufferedData();

	BufferedData(const BufferedData &) = delete;
	BufferedData &operator=(const BufferedData &) = delete;

public:
	//! Runs task steps until a chunk is ready or the stream ended; waits in the context while
	//! every task is parked. EXECUTION_CANCELLED at once without a context.
	StreamExecutionResult ReplenishBuffer(StreamQueryResult &result, ClientContextLock &context_lock);
	//! One step: check the buffer, resume sinks that have room, run one task of the query.
	virtual StreamExecutionResult ExecuteTaskInternal(StreamQueryResult &result, ClientContextLock &context_lock) = 0;
	//! Removes and returns the next chunk; null (and the context dropped) when none is buffered.
	virtual unique_ptr<DataChunk> Scan() = 0;
	//! Resumes the parked sinks that have room again.
	virtual void UnblockSinks() = 0;

	shared_ptr<ClientContext> GetContext() { return context.lock(); }
	//! Drops the link to the context.
	void Close() { context.reset(); }
	Type GetType() const { return type; }

	//! The buffer as its variant; InternalException when it is another.
	template <class TARGET>
	TARGET &Cast() {
		if (type != TARGET::TYPE) {
			throw InternalException("Failed to cast buffered data to type - buffered data type mismatch");
		}
		return static_cast<TARGET &>(*this);
	}

protected:
	//! Runs one task of the query on the client thread and maps its outcome; drops the context
	//! when the result holds an error afterwards.
	StreamExecutionResult ExecuteQueryTask(StreamQueryResult &result, ClientContextLock &context_lock);
	//! A copy of the chunk in memory of its own, and the bytes it holds.
	static unique_ptr<DataChunk> CopyChunk(const DataChunk &chunk, idx_t &allocation_size);
	bool ContextIsGone() { return context.expired(); }
	//! Whether the result is the one the context runs; false without a context.
	bool IsActiveResult(StreamQueryResult &result, ClientContextLock &context_lock);

	Type type;
	weak_ptr<ClientContext> context;
	//! Bytes of chunk memory the buffer may hold, from the connection when it was made.
	idx_t buffer_limit;
	std::mutex buffer_lock;
};

} // namespace vellum
