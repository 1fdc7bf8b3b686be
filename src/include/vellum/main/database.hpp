#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/main/config.hpp"

namespace vellum {

class BufferManager;
class ClientContext;
class DatabaseManager;
class LogManager;
class TaskScheduler;

//! The shared instance behind a database handle.
//!
//! This holds only what the code built so far uses: the database's log manager
//! and its database manager, which starts with the system database.
class DatabaseInstance {
public:
	DatabaseInstance();
	virtual ~DatabaseInstance();

	LogManager &GetLogManager() const;
	DatabaseManager &GetDatabaseManager() const;
	//! The buffer manager through which the database's buffer-managed memory is obtained.
	BufferManager &GetBufferManager() const;
	//! The task queue and worker threads of the database.
	TaskScheduler &GetScheduler();

	//! The database instance of a client context; InternalException without one.
	static DatabaseInstance &GetDatabase(ClientContext &context);

	//! The database's configuration, cast functions included.
	DBConfig config;

protected:
	//! Declared first so that it outlives everything that may hold its blocks.
	unique_ptr<BufferManager> buffer_manager;
	unique_ptr<LogManager> log_manager;
	unique_ptr<DatabaseManager> db_manager;
	//! Declared last, so that the workers stop before anything they may use goes away.
	unique_ptr<TaskScheduler> scheduler;
};

} // namespace vellum
