#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/valid_checker.hpp"

#include <functional>
#include <memory>
#include <string>

namespace vellum {

class AttachedDatabase;
class BufferManager;
class BufferPool;
class ClientContext;
class ConnectionManager;
class DatabaseFileSystem;
class DatabaseManager;
class EncryptionUtil;
class ExtensionManager;
class ExternalFileCache;
class FileSystem;
class LogManager;
class ObjectCache;
class SecretManager;
class TaskScheduler;
struct AttachInfo;
struct AttachOptions;

//! The table of C API functions handed to extensions of the C ABI.
struct ExtensionAPIV1 {};
typedef std::function<ExtensionAPIV1()> extension_api_factory_t;

//! The shared instance behind a database handle: the database's own configuration and its
//! services. Every connection and attached database reaches it.
//!
//! Made empty; `Initialize` builds the services in a fixed order, attaches the main database
//! and starts the worker threads last. After start-up the members are fixed and the accessors
//! read them without locking. Destruction closes the attached databases first (checkpointing
//! file databases), then stops the worker threads before the database manager and the buffer
//! manager go.
class DatabaseInstance : public std::enable_shared_from_this<DatabaseInstance> {
public:
	DatabaseInstance();
	virtual ~DatabaseInstance();

	//! The database's own configuration; option writes it makes are not user options.
	DBConfig config;

public:
	//! Starts the database on the path (null, "" or ":memory:" for an in-memory database) with
	//! the caller's configuration (null: the defaults). Called once, by the handle.
	void Initialize(const char *path, DBConfig *config);

	//! InternalException "Missing DB manager" without one.
	DatabaseManager &GetDatabaseManager();
	BufferManager &GetBufferManager();
	const BufferManager &GetBufferManager() const;
	BufferPool &GetBufferPool() const;
	TaskScheduler &GetScheduler();
	ObjectCache &GetObjectCache();
	FileSystem &GetFileSystem();
	ExternalFileCache &GetExternalFileCache();
	ConnectionManager &GetConnectionManager();
	ExtensionManager &GetExtensionManager();
	SecretManager &GetSecretManager();
	LogManager &GetLogManager() const;
	ValidChecker &GetValidChecker();

	//! The scheduler's threads: workers and external threads.
	idx_t NumberOfThreads();
	bool ExtensionIsLoaded(const std::string &name);
	//! The database-wide value of a setting.
	SettingScope TryGetCurrentSetting(const std::string &key, Value &result) const;
	ExtensionAPIV1 GetExtensionAPIV1();
	//! The encryption of the database files: the configuration's when it can encrypt, after
	//! trying to load the extension that provides one.
	shared_ptr<EncryptionUtil> GetEncryptionUtil();

	//! Makes (not yet registered) the database an attach asks for: native, or through the
	//! storage extension of its type.
	shared_ptr<AttachedDatabase> CreateAttachedDatabase(ClientContext &context, AttachInfo &info,
	                                                    AttachOptions &options);

	//! The database instance of a client context; the shared-pointer null error without one.
	static DatabaseInstance &GetDatabase(ClientContext &context);
	static const DatabaseInstance &GetDatabase(const ClientContext &context);

private:
	void Configure(DBConfig &new_config, const char *database_path);
	void CreateMainDatabase();
	void LoadExtensionSettings();

protected:
	// Accessible to instances that replace a service in tests.
	shared_ptr<BufferManager> buffer_manager;
	unique_ptr<DatabaseManager> db_manager;
	unique_ptr<TaskScheduler> scheduler;
	unique_ptr<ObjectCache> object_cache;
	unique_ptr<ConnectionManager> connection_manager;
	unique_ptr<ExtensionManager> extension_manager;
	ValidChecker db_validity;
	unique_ptr<DatabaseFileSystem> db_file_system;
	unique_ptr<LogManager> log_manager;
	unique_ptr<ExternalFileCache> external_file_cache;
	extension_api_factory_t create_api_v1;
};

//! The handle that an embedding program, the shell or the C API holds for one open database.
//! It shares the instance with every connection, so the instance lives until the handle and
//! all connections are gone.
class Vellum {
public:
	//! Opens the database: null, "" or ":memory:" for an in-memory database; null
	//! configuration: the defaults. Start-up errors propagate.
	explicit Vellum(const char *path = nullptr, DBConfig *config = nullptr);
	explicit Vellum(const std::string &path, DBConfig *config = nullptr);
	//! A further handle on a running instance; std::bad_weak_ptr when the instance is not held
	//! by a shared pointer.
	explicit Vellum(DatabaseInstance &instance);
	~Vellum();

	shared_ptr<DatabaseInstance> instance;

public:
	FileSystem &GetFileSystem();
	idx_t NumberOfThreads();
	bool ExtensionIsLoaded(const std::string &name);

	//! The engine's version text: "v" and the dotted version number.
	static const char *LibraryVersion();
	//! The identifier of the engine's source, written into the header of every database file.
	static const char *SourceID();
	//! The platform text: the operating system, "_" and the processor (linux_amd64).
	static std::string Platform();
};

} // namespace vellum
