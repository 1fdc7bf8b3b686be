#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/enums/access_mode.hpp"
#include "vellum/common/enums/on_create_conflict.hpp"
#include "vellum/common/typedefs.hpp"

#include <mutex>
#include <string>
#include <unordered_set>

namespace vellum {

class DatabaseManager;
struct AttachOptions;

//! The outcome of registering the path of an attach.
enum class PathRegistration : uint8_t {
	//! The attach may go on; the options hold a registration unless the path is in memory.
	REGISTERED = 0,
	//! This manager holds the path under the same name and the caller asked to ignore the
	//! conflict; no registration is made.
	ALREADY_ATTACHED = 1
};

//! What the registry knows of one attached file.
struct DatabasePathInfo {
	DatabasePathInfo(DatabaseManager &manager, std::string name, AccessMode access_mode);

	//! The name and access mode of the first registration.
	std::string name;
	AccessMode access_mode;
	//! The managers that hold the path now, by identity.
	std::unordered_set<const DatabaseManager *> attached_managers;
	//! Live registrations (StoredDatabasePath objects).
	idx_t reference_count;
};

//! The registry that keeps a native database file attached once at a time, unless every attach
//! of it is read-only. May be shared by all instances made through the instance cache, hence
//! its own lock; paths are compared without regard to ASCII case.
class DatabaseFilePathManager {
public:
	//! Registers the path of an attach; stores the registration in the options. BinderException
	//! "Unique file handle conflict: ..." when the file is attached already.
	PathRegistration InsertDatabasePath(DatabaseManager &manager, const std::string &path, const std::string &name,
	                                    OnCreateConflict on_conflict, AttachOptions &options);
	//! The manager lets go of the path (it detached the database).
	void DetachDatabase(DatabaseManager &manager, const std::string &path);
	//! One registration of the path is released.
	void EraseDatabasePath(const std::string &path);
	idx_t ApproxDatabaseCount() const;

private:
	mutable std::mutex paths_lock;
	case_insensitive_map_t<DatabasePathInfo> db_paths;
};

//! One registration of a path: made by a successful InsertDatabasePath, held by the attach
//! options and then by the attached database; destroying it releases the registration.
class StoredDatabasePath {
public:
	StoredDatabasePath(DatabaseManager &manager, DatabaseFilePathManager &path_manager, std::string path,
	                   const std::string &name);
	~StoredDatabasePath();

	StoredDatabasePath(const StoredDatabasePath &) = delete;
	StoredDatabasePath &operator=(const StoredDatabasePath &) = delete;

	const std::string &Path() const { return path; }
	//! The manager no longer holds the path.
	void OnDetach();

private:
	DatabaseManager &manager;
	DatabaseFilePathManager &path_manager;
	std::string path;
};

} // namespace vellum
