#include "vellum/logging/log_manager.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/logging/logger.hpp"

namespace vellum {

LogManager::LogManager() = default;

LogManager::~LogManager() = default;

Logger &LogManager::GlobalLogger() {
	return *global_logger;
}

shared_ptr<Logger> LogManager::GlobalLoggerReference() {
	return global_logger;
}

unique_ptr<Logger> LogManager::CreateLogger(LoggingContext context, bool thread_safe, bool mutable_logger) {
	return make_uniq<NopLogger>(*this);
}

} // namespace vellum
