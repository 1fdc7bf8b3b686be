#include "vellum/logging/log_manager.hpp"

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

} // namespace vellum
