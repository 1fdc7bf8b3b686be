#include "vellum/main/query_profiler.hpp"

#include "vellum/main/client_config.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_data.hpp"

namespace vellum {

QueryProfiler::QueryProfiler(ClientContext &context) : context(context) {}

bool QueryProfiler::IsEnabled() const {
	return ClientConfig::GetConfig(context).enable_profiler;
}

void QueryProfiler::StartQuery(const std::string &query_p, bool is_explain_analyze_p, bool start_at_optimizer) {
	std::lock_guard<std::mutex> guard(lock);
	if (is_explain_analyze_p) {
		is_explain_analyze = true;
	}
	if (!IsEnabled() && !is_explain_analyze) {
		return;
	}
	if (running) {
		return;
	}
	running = true;
	query = query_p;
	query_metrics.bytes_read = 0;
	query_metrics.bytes_written = 0;
}

void QueryProfiler::EndQuery() {
	std::lock_guard<std::mutex> guard(lock);
	running = false;
	is_explain_analyze = false;
}

void QueryProfiler::StartPhase(MetricsType phase_metric) {}

void QueryProfiler::EndPhase() {}

bool QueryProfiler::IsRunning() const {
	std::lock_guard<std::mutex> guard(lock);
	return running;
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
