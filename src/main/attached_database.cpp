#include "vellum/main/attached_database.hpp"

#include "vellum/catalog/vell_catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_file_path_manager.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/parser/parsed_data/attach_info.hpp"
#include "vellum/storage/storage_extension.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/transaction/vell_transaction_manager.hpp"

namespace vellum {

namespace {

AttachedDatabaseType KindFromAccessMode(AccessMode access_mode) {
	return access_mode == AccessMode::READ_ONLY ? AttachedDatabaseType::READ_ONLY_DATABASE
	                                            : AttachedDatabaseType::READ_WRITE_DATABASE;
}

std::string InternalDatabaseName(AttachedDatabaseType type) {
	return type == AttachedDatabaseType::SYSTEM_DATABASE ? "system" : "temp";
}

} // namespace

// ---------------------------------------------------------------------------
// Attach options
// ---------------------------------------------------------------------------

AttachOptions::AttachOptions(const DBConfigOptions &options)
    : access_mode(options.access_mode), db_type(options.database_type) {}

AttachOptions::AttachOptions(const std::map<std::string, Value> &attach_options, AccessMode default_access_mode)
    : access_mode(default_access_mode) {
	for (auto &entry : attach_options) {
		auto &name = entry.first;
		if (name == "readonly" || name == "read_only") {
			auto read_only = BooleanValue::Get(entry.second.DefaultCastAs(LogicalType::BOOLEAN));
			access_mode = read_only ? AccessMode::READ_ONLY : AccessMode::READ_WRITE;
		} else if (name == "readwrite" || name == "read_write") {
			auto read_write = BooleanValue::Get(entry.second.DefaultCastAs(LogicalType::BOOLEAN));
			access_mode = read_write ? AccessMode::READ_WRITE : AccessMode::READ_ONLY;
		} else if (name == "type") {
			db_type = StringValue::Get(entry.second.DefaultCastAs(LogicalType::VARCHAR));
		} else if (name == "default_table") {
			default_table = QualifiedName::Parse(StringValue::Get(entry.second.DefaultCastAs(LogicalType::VARCHAR)));
		} else {
			extra_options[name] = entry.second;
		}
	}
}

AttachOptions::AttachOptions(AttachOptions &&) noexcept = default;
AttachOptions &AttachOptions::operator=(AttachOptions &&) noexcept = default;
AttachOptions::~AttachOptions() = default;

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

AttachedDatabase::AttachedDatabase(DatabaseInstance &db_p, AttachedDatabaseType type_p)
    : CatalogEntry(CatalogType::DATABASE_ENTRY, InternalDatabaseName(type_p), 0), db(db_p), type(type_p) {
	D_ASSERT(type == AttachedDatabaseType::SYSTEM_DATABASE || type == AttachedDatabaseType::TEMP_DATABASE);
	internal = true;
	if (type == AttachedDatabaseType::TEMP_DATABASE) {
		storage = make_uniq<SingleFileStorageManager>(
		    *this, ":memory:", AttachOptions(std::map<std::string, Value>(), AccessMode::READ_WRITE));
	}
	catalog = make_uniq<VellCatalog>(*this);
	transaction_manager = make_uniq<VellTransactionManager>(*this);
}

AttachedDatabase::AttachedDatabase(DatabaseInstance &db_p, Catalog &catalog_p, std::string name_p,
                                   std::string file_path, AttachOptions &options)
    : CatalogEntry(CatalogType::DATABASE_ENTRY, catalog_p, std::move(name_p)), db(db_p),
      type(KindFromAccessMode(options.access_mode)), parent_catalog(&catalog_p) {
	internal = true;
	catalog = make_uniq<VellCatalog>(*this);
	stored_path = std::move(options.stored_path);
	storage = make_uniq<SingleFileStorageManager>(*this, std::move(file_path), options);
	transaction_manager = make_uniq<VellTransactionManager>(*this);
}

AttachedDatabase::AttachedDatabase(DatabaseInstance &db_p, Catalog &catalog_p, StorageExtension &storage_extension_p,
                                   ClientContext &context, std::string name_p, AttachInfo &info, AttachOptions &options)
    : CatalogEntry(CatalogType::DATABASE_ENTRY, catalog_p, std::move(name_p)), db(db_p),
      type(KindFromAccessMode(options.access_mode)), parent_catalog(&catalog_p),
      storage_extension(&storage_extension_p) {
	internal = true;
	catalog = storage_extension->attach(storage_extension->storage_info.get(), context, *this, name, info, options);
	stored_path = std::move(options.stored_path);
	if (!catalog) {
		throw InternalException("AttachedDatabase - attach function did not return a catalog");
	}
	if (catalog->IsVellCatalog()) {
		storage = make_uniq<SingleFileStorageManager>(*this, info.path, options);
	}
	transaction_manager =
	    storage_extension->create_transaction_manager(storage_extension->storage_info.get(), *this, *catalog);
	if (!transaction_manager) {
		throw InternalException(
		    "AttachedDatabase - create_transaction_manager function did not return a transaction manager");
	}
}

AttachedDatabase::~AttachedDatabase() {
	Close();
}

// ---------------------------------------------------------------------------
// Life cycle
// ---------------------------------------------------------------------------

void AttachedDatabase::Initialize(optional_ptr<ClientContext> context) {
	GetCatalog().Initialize(context, IsSystem());
	if (storage) {
		storage->Initialize(QueryContext(context));
	}
}

void AttachedDatabase::FinalizeLoad(optional_ptr<ClientContext> context) {
	GetCatalog().FinalizeLoad(context);
}

void AttachedDatabase::Close() {
	if (is_closed) {
		return;
	}
	is_closed = true;
	// A database that never finished loading has nothing of its own to write, and a read-only
	// one must not be written.
	if (!Exception::UncaughtException() && storage && storage->IsLoaded() && !storage->InMemory() && !IsReadOnly() &&
	    !ValidChecker::Get(db).IsInvalidated() && DBConfig::GetConfig(db).options.checkpoint_on_shutdown) {
		try {
			storage->CreateCheckpoint(QueryContext(), CheckpointOptions());
		} catch (...) { // NOLINT: the write-ahead log stays and is replayed at the next open
		}
	}
	// The catalog's entries may still be referenced by the transaction manager's committed
	// transactions; those go first.
	transaction_manager.reset();
	catalog.reset();
	storage.reset();
	stored_path.reset();
}

void AttachedDatabase::OnDetach(ClientContext &context) {
	if (catalog) {
		catalog->OnDetach(context);
	}
	if (stored_path) {
		stored_path->OnDetach();
	}
}

// ---------------------------------------------------------------------------
// Accessors
// ---------------------------------------------------------------------------

Catalog &AttachedDatabase::GetCatalog() {
	return *catalog;
}

TransactionManager &AttachedDatabase::GetTransactionManager() {
	return *transaction_manager;
}

StorageManager &AttachedDatabase::GetStorageManager() {
	if (!storage) {
		throw InternalException("Internal system catalog does not have storage");
	}
	return *storage;
}

Catalog &AttachedDatabase::ParentCatalog() {
	return *parent_catalog;
}

const Catalog &AttachedDatabase::ParentCatalog() const {
	return *parent_catalog;
}

std::string AttachedDatabase::StoredPath() const {
	return stored_path ? stored_path->Path() : std::string();
}

// ---------------------------------------------------------------------------
// Names
// ---------------------------------------------------------------------------

bool AttachedDatabase::NameIsReserved(const std::string &name) {
	return name == "main" || name == "temp" || name == "system";
}

std::string AttachedDatabase::ExtractDatabaseName(const std::string &dbpath, FileSystem &fs) {
	if (dbpath.empty() || dbpath == ":memory:") {
		return "memory";
	}
	auto name = fs.ExtractBaseName(dbpath);
	auto pieces = StringUtil::Split(name, "?");
	if (!pieces.empty()) {
		name = pieces[0];
	}
	if (NameIsReserved(name)) {
		name += "_db";
	}
	return name;
}

} // namespace vellum
