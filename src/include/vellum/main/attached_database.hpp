#pragma once

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/common/enums/access_mode.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/parser/qualified_name.hpp"

#include <map>
#include <memory>
#include <string>

namespace vellum {

class Catalog;
class DatabaseInstance;
class FileSystem;
class StorageExtension;
class StorageManager;
class StoredDatabasePath;
class TransactionManager;
struct AttachInfo;
struct DBConfigOptions;

enum class AttachedDatabaseType : uint8_t {
	READ_WRITE_DATABASE = 0,
	READ_ONLY_DATABASE = 1,
	SYSTEM_DATABASE = 2,
	TEMP_DATABASE = 3
};

//! What an attach asks for beyond the path and the name.
struct AttachOptions {
	//! The options of the main database: access mode and type of the configuration.
	explicit AttachOptions(const DBConfigOptions &options);
	//! The options of an ATTACH statement: "readonly"/"read_only", "readwrite"/"read_write",
	//! "type" and "default_table" are consumed, every other entry is kept in `extra_options`.
	//! A value that does not cast raises the conversion error.
	AttachOptions(const std::map<std::string, Value> &attach_options, AccessMode default_access_mode);
	AttachOptions(AttachOptions &&) noexcept;
	AttachOptions &operator=(AttachOptions &&) noexcept;
	~AttachOptions();

	AccessMode access_mode;
	//! Empty or "vellum" (any case) for the native format.
	std::string db_type;
	//! Options for the storage layer or the storage extension.
	std::map<std::string, Value> extra_options;
	//! The table that a bare reference to the database's name denotes; all parts empty when
	//! none was given.
	QualifiedName default_table;
	//! The path registration made by the attach, handed to the new database.
	unique_ptr<StoredDatabasePath> stored_path;
};

//! A database attached to an instance: a catalog entry itself (its name and object id are the
//! database's), owning its catalog, its storage and its transaction manager. Shared by the
//! database manager, the transactions that use it and the connection that owns a temporary
//! one; closed (and checkpointed) at the latest when its last user lets go of it.
class AttachedDatabase : public CatalogEntry, public std::enable_shared_from_this<AttachedDatabase> {
public:
	//! The system database ("system", no storage) or a temporary database ("temp", in
	//! memory).
	AttachedDatabase(DatabaseInstance &db, AttachedDatabaseType type);
	//! A native database.
	AttachedDatabase(DatabaseInstance &db, Catalog &catalog, std::string name, std::string file_path,
	                 AttachOptions &options);
	//! A database attached through a storage extension.
	AttachedDatabase(DatabaseInstance &db, Catalog &catalog, StorageExtension &storage_extension,
	                 ClientContext &context, std::string name, AttachInfo &info, AttachOptions &options);
	~AttachedDatabase() override;

	//! Initialises the catalog (with the built-in entries for the system database), then
	//! creates or loads the storage.
	void Initialize(optional_ptr<ClientContext> context = nullptr);
	void FinalizeLoad(optional_ptr<ClientContext> context);
	//! Checkpoints a file database (unless an exception is in flight, the database was
	//! invalidated or checkpointing on shutdown is off; checkpoint errors are ignored), then
	//! releases the transaction manager, the catalog, the storage and the path registration.
	//! A second call does nothing.
	void Close();
	void OnDetach(ClientContext &context);

	DatabaseInstance &GetDatabase() { return db; }
	Catalog &GetCatalog();
	TransactionManager &GetTransactionManager();
	//! InternalException "Internal system catalog does not have storage" without storage.
	StorageManager &GetStorageManager();
	bool HasStorageManager() const { return storage != nullptr; }
	Catalog &ParentCatalog() override;
	const Catalog &ParentCatalog() const override;
	//! The registered path; empty without a registration.
	std::string StoredPath() const;

	bool IsSystem() const { return type == AttachedDatabaseType::SYSTEM_DATABASE; }
	bool IsTemporary() const { return type == AttachedDatabaseType::TEMP_DATABASE; }
	bool IsReadOnly() const { return type == AttachedDatabaseType::READ_ONLY_DATABASE; }
	void SetReadOnlyDatabase() { type = AttachedDatabaseType::READ_ONLY_DATABASE; }
	bool IsInitialDatabase() const { return is_initial_database; }
	void SetInitialDatabase() { is_initial_database = true; }
	optional_ptr<StorageExtension> GetStorageExtension() { return storage_extension; }

	//! "memory" for an in-memory path; else the file's base name up to the first "?", with
	//! "_db" appended when that is a reserved name.
	static std::string ExtractDatabaseName(const std::string &dbpath, FileSystem &fs);
	//! True exactly for "main", "temp" and "system".
	static bool NameIsReserved(const std::string &name);

private:
	DatabaseInstance &db;
	unique_ptr<StoredDatabasePath> stored_path;
	unique_ptr<StorageManager> storage;
	unique_ptr<Catalog> catalog;
	unique_ptr<TransactionManager> transaction_manager;
	AttachedDatabaseType type;
	optional_ptr<Catalog> parent_catalog;
	optional_ptr<StorageExtension> storage_extension;
	bool is_initial_database = false;
	bool is_closed = false;
};

} // namespace vellum
