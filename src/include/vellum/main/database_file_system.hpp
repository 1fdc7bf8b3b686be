#pragma once

#include "vellum/main/database_file_opener.hpp"
#include "vellum/main/opener_file_system.hpp"

namespace vellum {

//! The file system of database-level work (the database files, temporary files): the
//! configured file system with the database's own opener and access rules.
class DatabaseFileSystem : public OpenerFileSystem {
public:
	explicit DatabaseFileSystem(DatabaseInstance &db);

	FileSystem &GetFileSystem() const override;
	optional_ptr<FileOpener> GetOpener() const override;

private:
	DatabaseInstance &db;
	mutable DatabaseFileOpener database_opener;
};

} // namespace vellum
