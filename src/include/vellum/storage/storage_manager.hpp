#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/encryption_types.hpp"
#include "vellum/common/enums/checkpoint_type.hpp"
#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/database_size.hpp"
#include "vellum/storage/storage_info.hpp"

#include <atomic>
#include <string>
#include <map>

namespace vellum {

class AttachedDatabase;
class BlockManager;
class Catalog;
class CheckpointWriter;
class DatabaseInstance;
class StorageCommitState;
class TableIOManager;
class WriteAheadLog;
struct AttachOptions;
struct BoundCreateTableInfo;

//! Whether the COMPRESS option was given for an in-memory database.
enum class CompressInMemory : uint8_t { DEFAULT = 0, COMPRESS = 1, DO_NOT_COMPRESS = 2 };

//! The storage options of an ATTACH statement.
struct StorageOptions {
	optional_idx block_alloc_size;
	optional_idx row_group_size;
	//! The serialization version to write with.
	optional_idx storage_version;
	//! The STORAGE_VERSION text as given, for messages.
	std::string storage_version_user_provided;
	optional_idx block_header_size;
	CompressInMemory compress_in_memory = CompressInMemory::DEFAULT;
	bool encryption = false;
	EncryptionTypes::CipherType encryption_cipher = EncryptionTypes::INVALID;
	//! The key's bytes until the storage takes them.
	shared_ptr<std::string> user_key;

	//! Parses the options by exact key: "block_size", "row_group_size", "storage_version",
	//! "compress", "encryption_cipher", "encryption_key". BinderException for any other key and
	//! for invalid keys and ciphers.
	void Initialize(const std::map<std::string, Value> &options);
};

//! The storage of one attached database: where it lives (a file path or ":memory:"), its block
//! manager, the table I/O manager and the write-ahead log. It creates or opens the file at
//! attach, decides and runs checkpoints, and reports the database size.
//!
//! Owned by its attached database. Loading runs before any transaction can see the database;
//! checkpoints run under the database's exclusive checkpoint lock.
class StorageManager {
public:
	StorageManager(AttachedDatabase &db, std::string path, const AttachOptions &options);
	virtual ~StorageManager();

	static StorageManager &Get(AttachedDatabase &db);
	static StorageManager &Get(Catalog &catalog);

	//! Loads the database; called once by the attached database.
	void Initialize(QueryContext context);

	DatabaseInstance &GetDatabase();
	AttachedDatabase &GetAttached() {
		return db;
	}
	//! The expanded database path, or ":memory:".
	const std::string &GetDBPath() const {
		return path;
	}
	bool InMemory() const;
	bool IsReadOnly() const {
		return read_only;
	}
	bool IsLoaded() const {
		return load_complete;
	}
	//! The path of the write-ahead log: the database path followed by ".wal" (before a "?").
	std::string GetWALPath() const;
	//! None for an in-memory, read-only or not yet loaded database.
	optional_ptr<WriteAheadLog> GetWAL();
	idx_t GetWALSize();
	void AddInMemoryChange(idx_t size);
	void ResetInMemoryChange();
	//! Commits write no log entries yet: a commit that changed a database file records that the
	//! file lags behind, so that the next checkpoint (the one on shutdown included) writes the
	//! changes instead of finding nothing to do.
	void AddUnloggedChange() {
		unlogged_changes = true;
	}
	//! Removes the log file.
	void ResetWAL();

	const StorageOptions &GetStorageOptions() const {
		return storage_options;
	}
	EncryptionTypes::CipherType GetCipher() const {
		return storage_options.encryption_cipher;
	}
	void SetCipher(EncryptionTypes::CipherType cipher) {
		storage_options.encryption_cipher = cipher;
	}
	bool IsEncrypted() const {
		return storage_options.encryption;
	}
	void SetStorageVersion(idx_t version) {
		storage_version = version;
	}
	optional_idx GetStorageVersion() const {
		return storage_version;
	}

	//! Whether the log has grown past the checkpoint threshold with the estimate added.
	virtual bool AutomaticCheckpoint(idx_t estimated_wal_bytes) = 0;
	virtual bool IsCheckpointClean(MetaBlockPointer checkpoint_id) = 0;
	//! Checkpoints when needed (or always, as the options say); an error while writing becomes
	//! FatalException "Failed to create checkpoint because of error: %s".
	virtual void CreateCheckpoint(QueryContext context, CheckpointOptions options = CheckpointOptions()) = 0;
	virtual DatabaseSize GetDatabaseSize() = 0;
	virtual vector<MetadataBlockInfo> GetMetadataInfo() = 0;
	virtual shared_ptr<TableIOManager> GetTableIOManager(BoundCreateTableInfo *info) = 0;
	virtual BlockManager &GetBlockManager() = 0;

protected:
	virtual void LoadDatabase(QueryContext context) = 0;

protected:
	AttachedDatabase &db;
	std::string path;
	unique_ptr<WriteAheadLog> wal;
	bool read_only;
	std::atomic<bool> load_complete;
	optional_idx storage_version;
	//! In memory only: the estimated size of the changes committed since the last checkpoint.
	std::atomic<idx_t> wal_size;
	//! A file database only: changes were committed that neither the log nor the file holds.
	std::atomic<bool> unlogged_changes;
	StorageOptions storage_options;
};

//! The storage manager of native databases, in a file or in memory.
class SingleFileStorageManager : public StorageManager {
public:
	SingleFileStorageManager(AttachedDatabase &db, std::string path, const AttachOptions &options);
	~SingleFileStorageManager() override;

	bool AutomaticCheckpoint(idx_t estimated_wal_bytes) override;
	bool IsCheckpointClean(MetaBlockPointer checkpoint_id) override;
	void CreateCheckpoint(QueryContext context, CheckpointOptions options = CheckpointOptions()) override;
	DatabaseSize GetDatabaseSize() override;
	vector<MetadataBlockInfo> GetMetadataInfo() override;
	shared_ptr<TableIOManager> GetTableIOManager(BoundCreateTableInfo *info) override;
	BlockManager &GetBlockManager() override;
	unique_ptr<CheckpointWriter> CreateCheckpointWriter(QueryContext context, CheckpointOptions options);

protected:
	void LoadDatabase(QueryContext context) override;

private:
	void CreateDatabaseFile(QueryContext context, idx_t row_group_size);
	void OpenDatabaseFile(QueryContext context, idx_t row_group_size);

private:
	unique_ptr<BlockManager> block_manager;
	shared_ptr<TableIOManager> table_io_manager;
};

} // namespace vellum
