#include "vellum/main/query_profiler.hpp"

#include "vellum/main/client_config.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_data.hpp"

namespace vellum {

QueryProfiler::QueryProfiler(ClientContext &context) : context(context) {
}

bool QueryProfiler::IsEnabled() const {
	return ClientConfig::GetConfig(context).enable_profiler;
}

void QueryProfiler::AddBytesRead(idx_t bytes) {
	if (IsEnabled()) {
		query_metrics.bytes_read += bytes;
	}
}

void QueryProfiler::AddBytesWritten(idx_t bytes) {
	if (IsEnabled()) {
		query_metrics.bytes_written += bytes;
	}
}

QueryProfiler &QueryProfiler::Get(ClientContext &context) {
	return *ClientData::Get(context).profiler;
}

} // namespace vellum
