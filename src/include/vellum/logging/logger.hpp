#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/logging/logging.hpp"

#include <string>

namespace vellum {

class ClientContext;
class DatabaseInstance;
class LogManager;

//! The interface through which components write log entries. A component asks
//! `ShouldLog` first and builds its message only when the answer is yes.
class Logger {
public:
	explicit Logger(LogManager &manager);
	virtual ~Logger();

	//! Whether a message of this type and level is to be written.
	virtual bool ShouldLog(const char *log_type, LogLevel level) = 0;
	//! Writes one entry unconditionally.
	virtual void WriteLog(const char *log_type, LogLevel level, const char *message) = 0;
	//! Hands buffered entries to the log storage.
	virtual void Flush();

	void WriteLog(const char *log_type, LogLevel level, const std::string &message);

	//! The logger of a connection.
	static Logger &Get(const ClientContext &context);
	//! The global logger of a database.
	static Logger &Get(const DatabaseInstance &db);
	//! The logger behind a handle; InternalException when it is null.
	static Logger &Get(const shared_ptr<Logger> &logger);

protected:
	LogManager &manager;
};

//! A logger that writes nothing: what contexts get while logging is off.
class NopLogger : public Logger {
public:
	explicit NopLogger(LogManager &manager) : Logger(manager) {
	}
	using Logger::WriteLog;
	bool ShouldLog(const char *log_type, LogLevel level) override {
		return false;
	}
	void WriteLog(const char *log_type, LogLevel level, const char *message) override {
	}
};

} // namespace vellum
