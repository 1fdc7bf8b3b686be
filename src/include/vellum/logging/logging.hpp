#pragma once

#include "vellum/common/optional_idx.hpp"

#include <cstdint>
#include <string>
#include <unordered_set>

namespace vellum {

//! The level of a log message; a message is logged when its level is at least the
//! configured one. The enumerators carry a prefix because DEBUG and ERROR are common
//! macro names; their text names are "TRACE", "DEBUG", "INFO", "WARN", "ERROR", "FATAL".
enum class LogLevel : uint8_t {
	LOG_TRACE = 10,
	LOG_DEBUG = 20,
	LOG_INFO = 30,
	LOG_WARN = 40,
	LOG_ERROR = 50,
	LOG_FATAL = 60
};

//! Which log types a logger keeps: all at or above the level (LEVEL_ONLY), all but the
//! disabled types, or only the enabled types.
enum class LogMode : uint8_t { LEVEL_ONLY = 0, DISABLE_SELECTED = 1, ENABLE_SELECTED = 2 };

//! The scope a logger writes for.
enum class LogContextScope : uint8_t { DATABASE = 10, CONNECTION = 20, THREAD = 30 };

//! Where a log entry comes from: its scope and the ids known there.
struct LoggingContext {
	explicit LoggingContext(LogContextScope scope) : scope(scope) {}

	LogContextScope scope;
	optional_idx thread_id;
	optional_idx connection_id;
	optional_idx transaction_id;
	optional_idx query_id;
};

//! The logging settings of a database.
struct LogConfig {
	bool enabled = false;
	LogMode mode = LogMode::LEVEL_ONLY;
	LogLevel level = LogLevel::LOG_INFO;
	std::string storage = "memory";
	std::unordered_set<std::string> enabled_log_types;
	std::unordered_set<std::string> disabled_log_types;
};

} // namespace vellum
