#pragma once

#include "vellum/common/shared_ptr.hpp"

namespace vellum {

class Logger;

//! The logging hub of one database: it hands out loggers.
//!
//! This holds only what the code built so far uses: the database-wide global logger.
class LogManager {
public:
	LogManager();
	virtual ~LogManager();

	//! The database-wide logger; InternalException when there is none.
	Logger &GlobalLogger();
	//! A shared reference to the database-wide logger.
	shared_ptr<Logger> GlobalLoggerReference();

protected:
	shared_ptr<Logger> global_logger;
};

} // namespace vellum
