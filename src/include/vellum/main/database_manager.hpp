#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <atomic>
#include <map>
#include <mutex>
#include <string>

namespace vellum {

class AttachedDatabase;
class Catalog;
class ClientContext;
class DatabaseInstance;

//! The attached databases of an instance, the system database and the default
//! database name. The list is guarded by `manager_lock`; object ids come from
//! an atomic counter.
class DatabaseManager {
public:
	explicit DatabaseManager(DatabaseInstance &db);
	~DatabaseManager();

	static DatabaseManager &Get(DatabaseInstance &db);
	static DatabaseManager &Get(ClientContext &context);

	//! Creates and initialises the system database.
	void InitializeSystemCatalog();
	//! Attaches a native database under the name; InvalidInputException when
	//! the name is taken.
	shared_ptr<AttachedDatabase> AttachDatabase(const std::string &name, const std::string &path = ":memory:");
	//! Detaches the database; false when none has that name.
	bool DetachDatabase(ClientContext &context, const std::string &name);

	//! A database the client's transaction already uses under that name, else
	//! the client's temporary database for "temp", else the attached database
	//! of that name (ASCII case ignored); null when none exists.
	optional_ptr<AttachedDatabase> GetDatabase(ClientContext &context, const std::string &name);
	//! The user's databases, then the system, then the temporary database; a
	//! limit L keeps at most L - 2 user databases, the system database when L
	//! is at least 1 and the temporary database when L is at least 2.
	vector<shared_ptr<AttachedDatabase>> GetDatabases(ClientContext &context,
	                                                  const optional_idx max_db_count = optional_idx());
	//! The catalog of the client's search-path default, else the manager's
	//! default database name.
	std::string GetDefaultDatabase(ClientContext &context);
	void SetDefaultDatabase(ClientContext &context, const std::string &name);

	Catalog &GetSystemCatalog();
	AttachedDatabase &GetSystemDatabase() { return *system; }

	//! The next object id (atomic fetch-and-add).
	idx_t NextOid() { return next_oid++; }

private:
	DatabaseInstance &db;
	std::mutex manager_lock;
	//! Keyed by lower-cased name; in attach order through `attach_order`.
	std::map<std::string, shared_ptr<AttachedDatabase>> databases;
	vector<std::string> attach_order;
	shared_ptr<AttachedDatabase> system;
	std::string default_database;
	std::atomic<idx_t> next_oid;
};

} // namespace vellum
