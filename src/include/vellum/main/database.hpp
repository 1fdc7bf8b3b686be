#pragma once

#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class ClientContext;
class DatabaseManager;
class LogManager;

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

	//! The database instance of a client context; InternalException without one.
	static DatabaseInstance &GetDatabase(ClientContext &context);

protected:
	unique_ptr<LogManager> log_manager;
	unique_ptr<DatabaseManager> db_manager;
};

} // namespace vellum
