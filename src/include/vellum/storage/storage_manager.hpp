#pragma once

#include "vellum/common/encryption_types.hpp"
#include "vellum/common/query_context.hpp"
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

//! What a checkpoint is asked to do; all zeros when a database is closed.
struct CheckpointOptions {
	uint32_t wal_action = 0;
	uint32_t action = 0;
	uint32_t type = 0;
};

//! The storage of one attached database.
//!
//! Only in-memory storage exists so far: the path is kept and reported, but no
//! file is read or written, and every size is zero.
class StorageManager {
public:
	StorageManager(AttachedDatabase &db, std::string path, StorageOptions options = StorageOptions());
	virtual ~StorageManager();

	//! Creates a new database file or loads an existing one. NotImplementedException for a
	//! file path until database files are supported.
	virtual void Initialize(QueryContext context);
	//! Writes the database to its file; nothing to do in memory.
	virtual void CreateCheckpoint(QueryContext context, CheckpointOptions options);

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
