#pragma once

#include "vellum/common/exception.hpp"
#include "vellum/common/file_opener.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/logging/log_manager.hpp"
#include "vellum/logging/logger.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database.hpp"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace vellum {

//! A logger that records what it is asked to write; it logs "FileSystem" at TRACE only
//! when told to.
class RecordingLogger : public Logger {
public:
	RecordingLogger(LogManager &manager, bool logs_file_system)
	    : Logger(manager), logs_file_system(logs_file_system) {
	}

	bool ShouldLog(const char *log_type, LogLevel level) override {
		return logs_file_system && std::string(log_type) == "FileSystem" && level >= LogLevel::LOG_TRACE;
	}
	void WriteLog(const char *log_type, LogLevel level, const char *message) override {
		entries.emplace_back(message);
	}

	bool logs_file_system;
	std::vector<std::string> entries;
};

//! A log manager whose global logger the test chooses.
class TestLogManager : public LogManager {
public:
	explicit TestLogManager(DatabaseInstance &db) : LogManager(db, LogConfig()) {
	}

	void SetGlobalLogger(shared_ptr<Logger> logger) {
		global_logger = std::move(logger);
	}
};

//! A database whose only part is a log manager with a chosen global logger.
class FileSystemTestDatabase : public DatabaseInstance {
public:
	FileSystemTestDatabase() {
		auto manager = make_uniq<TestLogManager>(*this);
		test_log_manager = manager.get();
		log_manager = std::move(manager);
	}
	TestLogManager *test_log_manager;
};

//! An opener over an optional connection and database, with settings of its own.
class TestOpener : public FileOpener {
public:
	SettingScope TryGetCurrentSetting(const std::string &key, Value &result) override {
		auto entry = settings.find(key);
		if (entry == settings.end()) {
			return SettingScope::INVALID;
		}
		result = entry->second;
		return SettingScope::LOCAL;
	}
	optional_ptr<ClientContext> TryGetClientContext() override {
		return context;
	}
	optional_ptr<DatabaseInstance> TryGetDatabase() override {
		return database;
	}
	shared_ptr<HTTPUtil> &GetHTTPUtil() override {
		throw InternalException("The test opener has no HTTP utility");
	}
	Logger &GetLogger() override {
		throw InternalException("The test opener has no logger");
	}

	std::map<std::string, Value> settings;
	optional_ptr<ClientContext> context;
	optional_ptr<DatabaseInstance> database;
};

} // namespace vellum
