#pragma once

#include "vellum/common/typedefs.hpp"

#include <atomic>

namespace vellum {

class ClientContext;

//! The profiler of one connection's queries.
//!
//! This holds only what the code built so far uses: the byte counters that file handles
//! feed.
class QueryProfiler {
public:
	explicit QueryProfiler(ClientContext &context);

	struct QueryMetrics {
		std::atomic<idx_t> bytes_read {0};
		std::atomic<idx_t> bytes_written {0};
	};

	//! Whether the connection's queries are profiled.
	bool IsEnabled() const;
	//! Adds to the bytes read or written when profiling is enabled; lock-free.
	void AddBytesRead(idx_t bytes);
	void AddBytesWritten(idx_t bytes);

	//! The profiler of the context's client data; InternalException when there is none.
	static QueryProfiler &Get(ClientContext &context);

	QueryMetrics query_metrics;

private:
	ClientContext &context;
};

} // namespace vellum
