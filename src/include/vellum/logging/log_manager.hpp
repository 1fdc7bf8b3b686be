#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/logging/logging.hpp"

namespace vellum {

class Logger;

//! The logging hub of one database: it hands out loggers.
//!
//! This holds only what the code built so far uses: the database-wide global logger, and
//! loggers for a context, which write nothing because no log storage exists yet.
class LogManager {
public:
	LogManager();
	virtual ~LogManager();

	//! The database-wide logger; InternalException when there is none.
	Logger &GlobalLogger();
	//! A shared reference to the database-wide logger.
	shared_ptr<Logger> GlobalLoggerReference();
	//! A logger for the context: thread-safe unless `mutable_logger`. Logging cannot be
	//! switched on yet, so the logger writes nothing.
	unique_ptr<Logger> CreateLogger(LoggingContext context, bool thread_safe, bool mutable_logger);

protected:
	shared_ptr<Logger> global_logger;
};

} // namespace vellum
