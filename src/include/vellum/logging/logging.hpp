#pragma once

#include "vellum/common/optional_idx.hpp"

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

//! What a logger's entries are attributed to.
enum class LogContextScope : uint8_t { DATABASE = 10, CONNECTION = 20, THREAD = 30 };

//! The identifiers a logger stamps on its entries; unset ones are left out.
struct LoggingContext {
	explicit LoggingContext(LogContextScope scope) : scope(scope) {
	}

	LogContextScope scope;
	optional_idx thread_id;
	optional_idx connection_id;
	optional_idx transaction_id;
	optional_idx query_id;
};

} // namespace vellum
