#include "vellum/main/client_config.hpp"

#include "vellum/common/file_system.hpp"
#include "vellum/main/client_context.hpp"

namespace vellum {

namespace {

//! Every metric below ALL_OPTIMIZERS: no phase timings and no optimizer metrics.
profiler_settings_t DefaultProfilerMetrics() {
	profiler_settings_t result;
	for (uint8_t metric = 0; metric < static_cast<uint8_t>(MetricsType::ALL_OPTIMIZERS); metric++) {
		result.insert(static_cast<MetricsType>(metric));
	}
	return result;
}

} // namespace

ClientConfig::ClientConfig() : profiler_metrics(DefaultProfilerMetrics()) {}

ClientConfig &ClientConfig::GetConfig(ClientContext &context) {
	return context.config;
}

const ClientConfig &ClientConfig::GetConfig(const ClientContext &context) {
	return context.config;
}

bool ClientConfig::AnyVerification() const {
	return query_verification_enabled || verify_external || verify_serializer || verify_fetch_row;
}

bool ClientConfig::GetUserVariable(const std::string &name, Value &result) const {
	auto entry = user_variables.find(name);
	if (entry == user_variables.end()) {
		return false;
	}
	result = entry->second;
	return true;
}

void ClientConfig::SetUserVariable(const std::string &name, Value value) {
	user_variables[name] = std::move(value);
}

void ClientConfig::ResetUserVariable(const std::string &name) {
	user_variables.erase(name);
}

void ClientConfig::SetDefaultStreamingBufferSize() {
	constexpr idx_t DEFAULT_STREAMING_BUFFER_SIZE = 1000000;
	auto memory = FileSystem::GetAvailableMemory();
	streaming_buffer_size = DEFAULT_STREAMING_BUFFER_SIZE;
	if (memory.IsValid()) {
		streaming_buffer_size = std::min(memory.GetIndex(), DEFAULT_STREAMING_BUFFER_SIZE);
	}
}

} // namespace vellum
