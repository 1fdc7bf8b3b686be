#pragma once

#include "vellum/common/encryption_types.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/database_size.hpp"

#include <string>

namespace vellum {

class AttachedDatabase;
struct BoundCreateTableInfo;
class TableIOManager;

//! How a database file is stored.
struct StorageOptions {
	bool encryption = false;
	EncryptionTypes::CipherType encryption_cipher = EncryptionTypes::INVALID;
};

//! The storage of one attached database.
//!
//! Only in-memory storage exists so far: the path is kept and reported, but no
//! file is read or written, and every size is zero.
class StorageManager {
public:
	StorageManager(AttachedDatabase &db, std::string path, StorageOptions options = StorageOptions());
	virtual ~StorageManager();

	//! The expanded database path, or ":memory:".
	const std::string &GetDBPath() const { return path; }
	bool InMemory() const { return path == ":memory:"; }
	const StorageOptions &GetStorageOptions() const { return options; }

	virtual DatabaseSize GetDatabaseSize();
	virtual vector<MetadataBlockInfo> GetMetadataInfo();
	//! The block managers a new table's DataTable reads and writes through.
	virtual shared_ptr<TableIOManager> GetTableIOManager(BoundCreateTableInfo *info);

protected:
	AttachedDatabase &db;
	std::string path;
	StorageOptions options;
};

} // namespace vellum
