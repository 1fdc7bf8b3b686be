#pragma once

#include <cstdint>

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

} // namespace vellum
