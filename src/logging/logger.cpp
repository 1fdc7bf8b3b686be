#include "vellum/logging/logger.hpp"

#include "vellum/logging/log_manager.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"

namespace vellum {

Logger::Logger(LogManager &manager) : manager(manager) {}

Logger::~Logger() = default;

void Logger::Flush() {}

void Logger::WriteLog(const char *log_type, LogLevel level, const std::string &message) {
	WriteLog(log_type, level, message.c_str());
}

Logger &Logger::Get(const ClientContext &context) {
	return *context.logger;
}

Logger &Logger::Get(const DatabaseInstance &db) {
	return db.GetLogManager().GlobalLogger();
}

Logger &Logger::Get(const shared_ptr<Logger> &logger) {
	return *logger;
}

} // namespace vellum
