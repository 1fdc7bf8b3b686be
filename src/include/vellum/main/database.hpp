#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/main/config.hpp"

namespace vellum {

class BufferManager;
class BufferPool;
class ClientContext;
class DatabaseManager;
class EncryptionUtil;
class FileSystem;
class LogManager;
class ObjectCache;

//! The handle an embedding program holds. Only the engine's version texts exist here so far.
class Vellum {
public:
	//! The engine's version text.
	static const char *LibraryVersion();
	//! The identifier of the engine's source.
	static const char *SourceID();
};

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
	//! The memory account of the buffer manager.
	BufferPool &GetBufferPool() const;
	//! The file system of the database's files.
	FileSystem &GetFileSystem() const;
	//! Objects that live as long as the instance (the key cache among them).
	ObjectCache &GetObjectCache() const;
	//! The crypto module: the configured one, else the built-in one.
	shared_ptr<EncryptionUtil> GetEncryptionUtil();

	//! The database instance of a client context; InternalException without one.
	static DatabaseInstance &GetDatabase(ClientContext &context);

	//! The database's configuration, cast functions included.
	DBConfig config;

protected:
	unique_ptr<ObjectCache> object_cache;
	//! Declared before what may hold its blocks, so that it outlives them.
	unique_ptr<BufferManager> buffer_manager;
	unique_ptr<LogManager> log_manager;
	unique_ptr<DatabaseManager> db_manager;
};

} // namespace vellum
