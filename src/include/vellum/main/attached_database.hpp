#pragma once

#include "vellum/catalog/catalog_entry.hpp"
#include "vellum/common/enums/access_mode.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <memory>
#include <string>
#include <unordered_map>

namespace vellum {

class Catalog;
class DatabaseInstance;
class StorageManager;
class TransactionManager;

enum class AttachedDatabaseType : uint8_t { READ_WRITE_DATABASE, READ_ONLY_DATABASE, SYSTEM_DATABASE, TEMP_DATABASE };

//! What ATTACH asked for beyond the path.
struct AttachOptions {
	//! READ_ONLY opens the database without writing to it.
	AccessMode access_mode = AccessMode::READ_WRITE;
	//! The storage options (block_size, encryption_key, ...) by exact name.
	std::unordered_map<std::string, Value> extra_options;
	//! The "type" option; empty when none was given.
	std::string db_type;
	//! The "default_table" option: the table a bare reference to the database's
	//! name denotes; both empty when none was given.
	std::string default_table_schema;
	std::string default_table;
};

//! A database attached to the instance: a catalog entry itself (its name and
//! oid are the catalog's), owning its catalog, its storage and its transaction
//! manager. Shared by the database manager and the transactions that use it.
class AttachedDatabase : public CatalogEntry, public std::enable_shared_from_this<AttachedDatabase> {
public:
	//! The system or the temporary database; both are internal. The temporary
	//! database stores in memory, the system database has no storage.
	explicit AttachedDatabase(DatabaseInstance &db, AttachedDatabaseType type = AttachedDatabaseType::SYSTEM_DATABASE);
	//! A native database attached under a name.
	AttachedDatabase(DatabaseInstance &db, std::string name, std::string file_path,
	                 AttachedDatabaseType type = AttachedDatabaseType::READ_WRITE_DATABASE);
	//! A native database attached under a name with its attach options.
	AttachedDatabase(DatabaseInstance &db, std::string name, std::string file_path, const AttachOptions &options);
	~AttachedDatabase() override;

	//! Initialises the catalog (with the built-in functions for the system
	//! database), then the storage.
	void Initialize(optional_ptr<ClientContext> context = nullptr);
	void FinalizeLoad(optional_ptr<ClientContext> context);
	//! Checkpoints a file database that is still valid when the configuration asks for it on
	//! shutdown; errors are swallowed. Called once, before the database goes away.
	void Close();
	void OnDetach(ClientContext &context);

	DatabaseInstance &GetDatabase() { return db; }
	Catalog &GetCatalog() { return *catalog; }
	TransactionManager &GetTransactionManager() { return *transaction_manager; }
	//! InternalException "Internal system catalog does not have storage" for
	//! the system database.
	StorageManager &GetStorageManager();

	bool IsSystem() const { return type == AttachedDatabaseType::SYSTEM_DATABASE; }
	bool IsTemporary() const { return type == AttachedDatabaseType::TEMP_DATABASE; }
	bool IsReadOnly() const { return type == AttachedDatabaseType::READ_ONLY_DATABASE; }

private:
	DatabaseInstance &db;
	AttachedDatabaseType type;
	unique_ptr<StorageManager> storage;
	unique_ptr<Catalog> catalog;
	unique_ptr<TransactionManager> transaction_manager;
	bool is_closed = false;
};

} // namespace vellum
