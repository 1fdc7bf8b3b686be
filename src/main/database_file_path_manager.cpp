#include "vellum/main/database_file_path_manager.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/attached_database.hpp"

namespace vellum {

namespace {

bool IsInMemoryPath(const std::string &path) {
	return path.empty() || path == ":memory:";
}

} // namespace

DatabasePathInfo::DatabasePathInfo(DatabaseManager &manager, std::string name_p, AccessMode access_mode)
    : name(std::move(name_p)), access_mode(access_mode), reference_count(1) {
	attached_managers.insert(&manager);
}

PathRegistration DatabaseFilePathManager::InsertDatabasePath(DatabaseManager &manager, const std::string &path,
                                                             const std::string &name, OnCreateConflict on_conflict,
                                                             AttachOptions &options) {
	if (IsInMemoryPath(path)) {
		return PathRegistration::REGISTERED;
	}
	std::lock_guard<std::mutex> guard(paths_lock);
	auto entry = db_paths.emplace(path, DatabasePathInfo(manager, name, options.access_mode));
	if (!entry.second) {
		auto &info = entry.first->second;
		// Read-only attaches of one file may share it; everything else conflicts.
		bool read_only_share =
		    options.access_mode == AccessMode::READ_ONLY && info.access_mode == AccessMode::READ_ONLY;
		if (on_conflict == OnCreateConflict::IGNORE_ON_CONFLICT && info.name == name) {
			if (info.attached_managers.count(&manager) > 0) {
				return PathRegistration::ALREADY_ATTACHED;
			}
			if (!read_only_share) {
				throw BinderException("Unique file handle conflict: Cannot attach \"%s\" - the database file \"%s\" is "
				                      "in the process of being detached",
				                      name, path);
			}
		} else if (!read_only_share) {
			throw BinderException("Unique file handle conflict: Cannot attach \"%s\" - the database file \"%s\" is "
			                      "already attached by database \"%s\"",
			                      name, path, info.name);
		}
		info.attached_managers.insert(&manager);
		info.reference_count++;
	}
	options.stored_path = make_uniq<StoredDatabasePath>(manager, *this, path, name);
	return PathRegistration::REGISTERED;
}

void DatabaseFilePathManager::DetachDatabase(DatabaseManager &manager, const std::string &path) {
	if (IsInMemoryPath(path)) {
		return;
	}
	std::lock_guard<std::mutex> guard(paths_lock);
	auto entry = db_paths.find(path);
	if (entry != db_paths.end()) {
		entry->second.attached_managers.erase(&manager);
	}
}

void DatabaseFilePathManager::EraseDatabasePath(const std::string &path) {
	if (IsInMemoryPath(path)) {
		return;
	}
	std::lock_guard<std::mutex> guard(paths_lock);
	auto entry = db_paths.find(path);
	if (entry == db_paths.end()) {
		return;
	}
	if (entry->second.reference_count < 2) {
		db_paths.erase(entry);
	} else {
		entry->second.reference_count--;
	}
}

idx_t DatabaseFilePathManager::ApproxDatabaseCount() const {
	std::lock_guard<std::mutex> guard(paths_lock);
	return db_paths.size();
}

StoredDatabasePath::StoredDatabasePath(DatabaseManager &manager, DatabaseFilePathManager &path_manager,
                                       std::string path, const std::string &name)
    : manager(manager), path_manager(path_manager), path(std::move(path)) {}

StoredDatabasePath::~StoredDatabasePath() {
	path_manager.EraseDatabasePath(path);
}

void StoredDatabasePath::OnDetach() {
	path_manager.DetachDatabase(manager, path);
}

} // namespace vellum
