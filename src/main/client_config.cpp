#include "vellum/main/client_config.hpp"

#include "vellum/main/client_context.hpp"

namespace vellum {

ClientConfig &ClientConfig::GetConfig(ClientContext &context) {
	return context.config;
}

const ClientConfig &ClientConfig::GetConfig(const ClientContext &context) {
	return context.config;
}

} // namespace vellum
