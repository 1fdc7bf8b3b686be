#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/logging/logging.hpp"

#include <mutex>

namespace vellum {

class ClientContext;
class DatabaseInstance;
class Logger;

//! The logging hub of one database: it holds the log settings and hands out loggers.
//!
//! In this form no log storage exists: loggers answer whether an entry would be kept, and
//! writing one raises NotImplementedException. With the default settings (logging off) no
//! entry is ever written.
class LogManager {
public:
	LogManager(DatabaseInstance &db, LogConfig config);
	virtual ~LogManager();

	//! Creates the database-wide logger from the settings.
	void Initialize();

	//! A new logger for the context. A mutable logger follows later changes of the settings;
	//! the others keep the settings of their creation and write nothing when logging was off
	//! then. Every logger made here is thread-safe; `thread_safe` is not consulted.
	unique_ptr<Logger> CreateLogger(LoggingContext context, bool thread_safe, bool mutable_logger);

	//! A copy of the settings, taken under the manager's lock.
	LogConfig GetConfig();

	//! The database-wide logger; InternalException when there is none.
	Logger &GlobalLogger();
	//! A shared reference to the database-wide logger.
	shared_ptr<Logger> GlobalLoggerReference();

	//! The log manager of the context's database.
	static LogManager &Get(ClientContext &context);

protected:
	DatabaseInstance &db;
	std::mutex lock;
	LogConfig config;
	shared_ptr<Logger> global_logger;
};

} // namespace vellum
