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

void QueryProfiler::Initialize(const PhysicalOperator &root_op) {
	std::lock_guard<std::mutex> guard(lock);
	if (!IsEnabled()) {
		return;
	}
	root = &root_op;
	operator_infos.clear();
	blocked_thread_time = 0.0;
}

void QueryProfiler::Flush(OperatorProfiler &profiler) {
	std::lock_guard<std::mutex> guard(lock);
	if (!IsEnabled()) {
		return;
	}
	for (auto &entry : profiler.operator_infos) {
		auto &info = operator_infos[entry.first];
		info.time += entry.second.time;
		info.elements_returned += entry.second.elements_returned;
	}
	profiler.operator_infos.clear();
}

void QueryProfiler::SetInfo(const double &blocking_time) {
	std::lock_guard<std::mutex> guard(lock);
	if (!IsEnabled()) {
		return;
	}
	blocked_thread_time = blocking_time;
}

OperatorInformation QueryProfiler::GetOperatorInformation(const PhysicalOperator &op) {
	std::lock_guard<std::mutex> guard(lock);
	auto entry = operator_infos.find(op);
	return entry == operator_infos.end() ? OperatorInformation() : entry->second;
}

double QueryProfiler::GetBlockedThreadTime() {
	std::lock_guard<std::mutex> guard(lock);
	return blocked_thread_time;
}

QueryProfiler &QueryProfiler::Get(ClientContext &context) {
	return *ClientData::Get(context).profiler;
}

std::string PrettyPrintString(const std::string &text) {
	static constexpr const char *HEX_DIGITS = "0123456789abcdef";
	std::string result;
	for (auto c : text) {
		auto byte = static_cast<unsigned char>(c);
		bool printable = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
		                 byte == ' ' || byte == '-' || byte == '.' || byte == '_';
		if (printable) {
			result += c;
		} else {
			result += "\\x";
			result += HEX_DIGITS[byte >> 4];
			result += HEX_DIGITS[byte & 0x0F];
		}
	}
	return result;
}

} // namespace vellum
