#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/enums/on_entry_not_found.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/main/database_file_path_manager.hpp"

#include <atomic>
#include <mutex>
#include <string>

namespace vellum {

class AttachedDatabase;
class Catalog;
class ClientContext;
class DatabaseInstance;
class TaskScheduler;
struct AttachInfo;
struct AttachOptions;
struct DBConfig;

//! The databases attached to an instance: the built-in system database, the main database and
//! those added by ATTACH (each connection's temporary database lives in its client data).
//!
//! `databases_lock` guards the name map only: it is held for lookups, insertion and removal,
//! never while a database is created, loaded or checkpointed, and it is taken before a
//! client's meta-transaction lock. Object ids, query numbers and global transaction ids come
//! from three atomic counters shared by all connections.
class DatabaseManager {
public:
	explicit DatabaseManager(DatabaseInstance &db);
	~DatabaseManager();

	static DatabaseManager &Get(DatabaseInstance &db);
	static DatabaseManager &Get(ClientContext &context);
	static DatabaseManager &Get(AttachedDatabase &db);

	//! Initialises the catalog of the system database.
	void InitializeSystemCatalog();
	//! Every attached database finishes loading its catalog.
	void FinalizeStartup();

	//! Makes the database an ATTACH asks for, not yet registered; null when the same database
	//! is attached already under the name (a conflict the statement asked to ignore).
	shared_ptr<AttachedDatabase> AttachDatabase(ClientContext &context, AttachInfo &info, AttachOptions &options);
	//! Registers an initialised database under its name (the first one becomes the default).
	//! BinderException when the name is taken, unless the info asks to replace.
	AttachedDatabase &FinalizeAttach(ClientContext &context, AttachInfo &info, shared_ptr<AttachedDatabase> database);
	//! BinderException for the default database, and for an unknown name unless the mode is
	//! RETURN_NULL.
	void DetachDatabase(ClientContext &context, const std::string &name, OnEntryNotFound if_not_found);
	//! Removes the name from the map and returns its database, or null.
	shared_ptr<AttachedDatabase> DetachInternal(const std::string &name);

	//! The database the client's transaction already uses under that name, else the client's
	//! temporary database for "temp", else the attached database of that name; registered with
	//! the client's transaction. Null when none exists.
	optional_ptr<AttachedDatabase> GetDatabase(ClientContext &context, const std::string &name);
	//! "system" (in any case) or an attached database; null when none exists.
	shared_ptr<AttachedDatabase> GetDatabase(const std::string &name);
	//! The attached databases in map order, then the system database.
	vector<shared_ptr<AttachedDatabase>> GetDatabases();
	//! The attached databases, then the system and the client's temporary database. A maximum
	//! M keeps at most M - 2 attached databases, the system database when M is at least 1 and
	//! the temporary database when M is at least 2.
	vector<shared_ptr<AttachedDatabase>> GetDatabases(ClientContext &context,
	                                                  const optional_idx max_db_count = optional_idx());
	//! Closes every attached database and the system database.
	void ResetDatabases(unique_ptr<TaskScheduler> &scheduler);

	Catalog &GetSystemCatalog();
	AttachedDatabase &GetSystemDatabase() { return *system_database; }

	//! The catalog of the client's search-path default, else the manager's default database.
	static std::string GetDefaultDatabase(ClientContext &context);
	//! InternalException for an unknown, temporary or system database.
	void SetDefaultDatabase(ClientContext &context, const std::string &new_value);

	//! Whether a database was registered as the default one.
	bool HasDefaultDatabase() const { return !default_database.empty(); }
	//! Registers the path of an attach in the path registry.
	PathRegistration InsertDatabasePath(const AttachInfo &info, AttachOptions &options);
	//! The number of registered paths (not of attached databases).
	idx_t ApproxDatabaseCount();
	//! The file paths of the attached databases that are stored in files.
	vector<std::string> GetAttachedDatabasePaths();
	//! Resolves the storage type of an attach (the "type" option, else the file's first bytes),
	//! loading the storage extension of a non-native type when it is not registered.
	static void GetDatabaseType(ClientContext &context, AttachInfo &info, const DBConfig &config,
	                            AttachOptions &options);

	//! The next object id.
	idx_t NextOid() { return next_object_id++; }
	//! The number of a query that begins.
	idx_t GetNewQueryNumber() { return next_query_number++; }
	//! The global id of a transaction that begins.
	transaction_t GetNewTransactionNumber() { return next_transaction_id++; }

private:
	shared_ptr<AttachedDatabase> GetDatabaseInternal(const std::lock_guard<std::mutex> &guard, const std::string &name);

private:
	DatabaseInstance &db;
	shared_ptr<AttachedDatabase> system_database;
	std::mutex databases_lock;
	case_insensitive_tree_t<shared_ptr<AttachedDatabase>> databases;
	std::atomic<idx_t> next_object_id;
	std::atomic<idx_t> next_query_number;
	std::atomic<transaction_t> next_transaction_id;
	std::string default_database;
	shared_ptr<DatabaseFilePathManager> path_manager;
};

} // namespace vellum
