#pragma once

#include "vellum/main/buffered_data/buffered_data.hpp"
#include "vellum/parallel/interrupt.hpp"

#include <atomic>
#include <queue>

namespace vellum {

//! The buffer of a streaming result without a required order: one queue of chunk copies in
//! arrival order. Sinks park when the bytes held reach the limit.
class SimpleBufferedData : public BufferedData {
public:
	static constexpr const BufferedData::Type TYPE = BufferedData::Type::SIMPLE;

	explicit SimpleBufferedData(weak_ptr<ClientContext> context);
	~SimpleBufferedData() override;

public:
	//! Whether the bytes held reached the limit; a snapshot read without the lock.
	bool BufferIsFull();
	//! Queues a copy of the chunk.
	void Append(const DataChunk &chunk);
	//! Parks a sink until the client has made room.
	void BlockSink(const InterruptState &blocked_sink);

	StreamExecutionResult ExecuteTaskInternal(StreamQueryResult &result, ClientContextLock &context_lock) override;
	unique_ptr<DataChunk> Scan() override;
	void UnblockSinks() override;

private:
	//! Parked sinks, oldest first.
	std::queue<InterruptState> waiting_sinks;
	std::queue<unique_ptr<DataChunk>> chunk_queue;
	//! The allocation sizes of the queued chunks.
	std::atomic<idx_t> buffered_bytes;
	idx_t byte_limit;
};

} // namespace vellum
