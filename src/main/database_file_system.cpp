#include "vellum/main/database_file_system.hpp"

#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"

namespace vellum {

DatabaseFileSystem::DatabaseFileSystem(DatabaseInstance &db) : db(db), database_opener(db) {}

FileSystem &DatabaseFileSystem::GetFileSystem() const {
	return *db.config.file_system;
}

optional_ptr<FileOpener> DatabaseFileSystem::GetOpener() const {
	return &database_opener;
}

} // namespace vellum
