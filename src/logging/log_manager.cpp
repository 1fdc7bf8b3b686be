#include "vellum/logging/log_manager.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/logging/logger.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"

namespace vellum {

namespace {

//! Decides by the settings whether an entry is kept. No log storage exists yet, so an entry
//! that would be kept cannot be written.
class SettingsLogger : public Logger {
public:
	SettingsLogger(LogManager &manager, LogConfig config, bool mutable_settings)
	    : Logger(manager), config(std::move(config)), mutable_settings(mutable_settings) {}

	bool ShouldLog(const char *log_type, LogLevel level) override {
		auto current = mutable_settings ? manager.GetConfig() : config;
		if (!current.enabled || level < current.level) {
			return false;
		}
		switch (current.mode) {
		case LogMode::ENABLE_SELECTED:
			return current.enabled_log_types.count(log_type) > 0;
		case LogMode::DISABLE_SELECTED:
			return current.disabled_log_types.count(log_type) == 0;
		case LogMode::LEVEL_ONLY:
			break;
		}
		return true;
	}

	void WriteLog(const char *log_type, LogLevel level, const char *message) override {
		throw NotImplementedException("Writing log entries is not implemented yet: no log storage exists");
	}

private:
	LogConfig config;
	bool mutable_settings;
};

} // namespace

LogManager::LogManager(DatabaseInstance &db, LogConfig config) : db(db), config(std::move(config)) {}

LogManager::~LogManager() = default;

void LogManager::Initialize() {
	global_logger = CreateLogger(LoggingContext(LogContextScope::DATABASE), true, true);
}

unique_ptr<Logger> LogManager::CreateLogger(LoggingContext context, bool thread_safe, bool mutable_logger) {
	auto current = GetConfig();
	if (!mutable_logger && !current.enabled) {
		return make_uniq<NopLogger>(*this);
	}
	return make_uniq<SettingsLogger>(*this, std::move(current), mutable_logger);
}

LogConfig LogManager::GetConfig() {
	std::lock_guard<std::mutex> guard(lock);
	return config;
}

Logger &LogManager::GlobalLogger() {
	return *global_logger;
}

shared_ptr<Logger> LogManager::GlobalLoggerReference() {
	return global_logger;
}

LogManager &LogManager::Get(ClientContext &context) {
	return DatabaseInstance::GetDatabase(context).GetLogManager();
}

} // namespace vellum
