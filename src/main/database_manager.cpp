#include "vellum/main/database_manager.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/database_path_and_type.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/parser/parsed_data/attach_info.hpp"
#include "vellum/storage/storage_extension.hpp"
#include "vellum/transaction/meta_transaction.hpp"
#include "vellum/transaction/vell_transaction.hpp"
#include "vellum/transaction/vell_transaction_manager.hpp"

namespace vellum {

DatabaseManager::DatabaseManager(DatabaseInstance &db)
    : db(db), next_object_id(0), next_query_number(1), next_transaction_id(0) {
	system_database = make_shared_ptr<AttachedDatabase>(db, AttachedDatabaseType::SYSTEM_DATABASE);
	path_manager = db.config.path_manager;
	if (!path_manager) {
		path_manager = make_shared_ptr<DatabaseFilePathManager>();
	}
}

DatabaseManager::~DatabaseManager() {
	// Attached databases before the system database: their catalogs may refer to built-in
	// entries.
	databases.clear();
	system_database.reset();
}

DatabaseManager &DatabaseManager::Get(DatabaseInstance &db) {
	return db.GetDatabaseManager();
}

DatabaseManager &DatabaseManager::Get(ClientContext &context) {
	return DatabaseInstance::GetDatabase(context).GetDatabaseManager();
}

DatabaseManager &DatabaseManager::Get(AttachedDatabase &db) {
	return db.GetDatabase().GetDatabaseManager();
}

void DatabaseManager::InitializeSystemCatalog() {
	system_database->Initialize();
}

void DatabaseManager::FinalizeStartup() {
	for (auto &database : GetDatabases()) {
		database->FinalizeLoad(nullptr);
	}
}

// ---------------------------------------------------------------------------
// Attach and detach
// ---------------------------------------------------------------------------

shared_ptr<AttachedDatabase> DatabaseManager::AttachDatabase(ClientContext &context, AttachInfo &info,
                                                             AttachOptions &options) {
	std::string extension;
	if (FileSystem::IsRemoteFile(info.path, extension) && options.access_mode == AccessMode::AUTOMATIC) {
		options.access_mode = AccessMode::READ_ONLY;
	}
	if (options.db_type.empty() || StringUtil::CIEquals(options.db_type, "vellum")) {
		while (InsertDatabasePath(info, options) == PathRegistration::ALREADY_ATTACHED) {
			// The same database is attached under the name already, or another client is
			// still attaching it: wait until that attach finishes or fails.
			std::lock_guard<std::mutex> guard(databases_lock);
			if (databases.find(info.name) != databases.end()) {
				return nullptr;
			}
			if (context.interrupted) {
				throw InterruptException();
			}
		}
	}
	GetDatabaseType(context, info, DBConfig::GetConfig(context), options);
	if (!options.db_type.empty()) {
		// Only native database files are guarded against being attached twice.
		options.stored_path.reset();
	}
	if (AttachedDatabase::NameIsReserved(info.name)) {
		throw BinderException("Attached database name \"%s\" cannot be used because it is a reserved name", info.name);
	}
	if (!extension.empty() && !ExtensionHelper::TryAutoLoadExtension(context, extension)) {
		throw MissingExtensionException("Attaching path '%s' requires extension '%s' to be loaded", info.path,
		                                extension);
	}
	return DatabaseInstance::GetDatabase(context).CreateAttachedDatabase(context, info, options);
}

AttachedDatabase &DatabaseManager::FinalizeAttach(ClientContext &context, AttachInfo &info,
                                                  shared_ptr<AttachedDatabase> database) {
	database->oid = NextOid();
	auto &name = database->name;
	if (default_database.empty()) {
		default_database = name;
	}
	shared_ptr<AttachedDatabase> replaced;
	{
		std::lock_guard<std::mutex> guard(databases_lock);
		auto entry = databases.find(name);
		if (entry != databases.end()) {
			if (info.on_conflict != OnCreateConflict::REPLACE_ON_CONFLICT) {
				throw BinderException("Failed to attach database: database with name \"%s\" already exists", name);
			}
			replaced = std::move(entry->second);
			entry->second = database;
		} else {
			databases.emplace(name, database);
		}
	}
	auto &meta_transaction = MetaTransaction::Get(context);
	if (replaced) {
		meta_transaction.DetachDatabase(*replaced);
		replaced->OnDetach(context);
	}
	auto &result = meta_transaction.UseDatabase(database);
	// A rollback of the attaching transaction detaches the database again.
	auto &system_transaction = VellTransaction::Get(context, *system_database);
	VellTransactionManager::Get(*system_database).PushAttach(system_transaction, result);
	return result;
}

void DatabaseManager::DetachDatabase(ClientContext &context, const std::string &name, OnEntryNotFound if_not_found) {
	if (GetDefaultDatabase(context) == name) {
		throw BinderException("Cannot detach database \"%s\" because it is the default database. Select a different "
		                      "database using `USE` to allow detaching this database",
		                      name);
	}
	auto detached = DetachInternal(name);
	if (!detached) {
		if (if_not_found == OnEntryNotFound::THROW_EXCEPTION) {
			throw BinderException("Failed to detach database with name \"%s\": database not found", name);
		}
		return;
	}
	detached->OnDetach(context);
}

shared_ptr<AttachedDatabase> DatabaseManager::DetachInternal(const std::string &name) {
	std::lock_guard<std::mutex> guard(databases_lock);
	auto entry = databases.find(name);
	if (entry == databases.end()) {
		return nullptr;
	}
	auto result = std::move(entry->second);
	databases.erase(entry);
	return result;
}

// ---------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------

shared_ptr<AttachedDatabase> DatabaseManager::GetDatabaseInternal(const std::lock_guard<std::mutex> &guard,
                                                                  const std::string &name) {
	if (StringUtil::Lower(name) == "system") {
		return system_database;
	}
	auto entry = databases.find(name);
	if (entry == databases.end()) {
		return nullptr;
	}
	return entry->second;
}

optional_ptr<AttachedDatabase> DatabaseManager::GetDatabase(ClientContext &context, const std::string &name) {
	auto &transaction = context.transaction;
	if (transaction.HasActiveTransaction()) {
		auto referenced = transaction.ActiveTransaction().GetReferencedDatabase(name);
		if (referenced) {
			return referenced;
		}
	}
	std::lock_guard<std::mutex> guard(databases_lock);
	shared_ptr<AttachedDatabase> candidate;
	if (StringUtil::Lower(name) == "temp") {
		candidate = ClientData::Get(context).temporary_objects;
	} else {
		candidate = GetDatabaseInternal(guard, name);
	}
	if (!candidate) {
		return nullptr;
	}
	if (transaction.HasActiveTransaction()) {
		return &transaction.ActiveTransaction().UseDatabase(candidate);
	}
	return candidate.get();
}

shared_ptr<AttachedDatabase> DatabaseManager::GetDatabase(const std::string &name) {
	std::lock_guard<std::mutex> guard(databases_lock);
	return GetDatabaseInternal(guard, name);
}

vector<shared_ptr<AttachedDatabase>> DatabaseManager::GetDatabases() {
	vector<shared_ptr<AttachedDatabase>> result;
	std::lock_guard<std::mutex> guard(databases_lock);
	for (auto &entry : databases) {
		result.push_back(entry.second);
	}
	result.push_back(system_database);
	return result;
}

vector<shared_ptr<AttachedDatabase>> DatabaseManager::GetDatabases(ClientContext &context,
                                                                   const optional_idx max_db_count) {
	vector<shared_ptr<AttachedDatabase>> result;
	std::lock_guard<std::mutex> guard(databases_lock);
	// The system and the temporary database count first, so a maximum of M leaves room for
	// M - 2 attached databases.
	idx_t count = 2;
	for (auto &entry : databases) {
		if (max_db_count.IsValid() && count >= max_db_count.GetIndex()) {
			break;
		}
		result.push_back(entry.second);
		count++;
	}
	if (!max_db_count.IsValid() || max_db_count.GetIndex() >= 1) {
		result.push_back(system_database);
	}
	if (!max_db_count.IsValid() || max_db_count.GetIndex() >= 2) {
		auto &temporary = ClientData::Get(context).temporary_objects;
		if (temporary) {
			result.push_back(temporary);
		}
	}
	return result;
}

void DatabaseManager::ResetDatabases(unique_ptr<TaskScheduler> &scheduler) {
	for (auto &database : GetDatabases()) {
		database->Close();
	}
}

Catalog &DatabaseManager::GetSystemCatalog() {
	return system_database->GetCatalog();
}

// ---------------------------------------------------------------------------
// Default database
// ---------------------------------------------------------------------------

std::string DatabaseManager::GetDefaultDatabase(ClientContext &context) {
	auto &default_entry = ClientData::Get(context).catalog_search_path->GetDefault();
	if (!IsInvalidCatalog(default_entry.catalog)) {
		return default_entry.catalog;
	}
	auto &manager = Get(context);
	if (manager.default_database.empty()) {
		throw InternalException("Calling DatabaseManager::GetDefaultDatabase with no default database set");
	}
	return manager.default_database;
}

void DatabaseManager::SetDefaultDatabase(ClientContext &context, const std::string &new_value) {
	auto database = GetDatabase(context, new_value);
	if (!database) {
		throw InternalException("Database \"%s\" not found", new_value);
	}
	if (database->IsTemporary()) {
		throw InternalException("Cannot set the default database to a temporary database");
	}
	if (database->IsSystem()) {
		throw InternalException("Cannot set the default database to a system database");
	}
	default_database = new_value;
}

// ---------------------------------------------------------------------------
// Paths and types
// ---------------------------------------------------------------------------

PathRegistration DatabaseManager::InsertDatabasePath(const AttachInfo &info, AttachOptions &options) {
	return path_manager->InsertDatabasePath(*this, info.path, info.name, info.on_conflict, options);
}

idx_t DatabaseManager::ApproxDatabaseCount() {
	return path_manager->ApproxDatabaseCount();
}

vector<std::string> DatabaseManager::GetAttachedDatabasePaths() {
	vector<std::string> paths;
	std::lock_guard<std::mutex> guard(databases_lock);
	for (auto &entry : databases) {
		auto &catalog = entry.second->GetCatalog();
		if (catalog.InMemory() || catalog.IsSystemCatalog()) {
			continue;
		}
		auto path = catalog.GetDBPath();
		if (!path.empty()) {
			paths.push_back(std::move(path));
		}
	}
	return paths;
}

void DatabaseManager::GetDatabaseType(ClientContext &context, AttachInfo &info, const DBConfig &config,
                                      AttachOptions &options) {
	if (StringUtil::CIEquals(options.db_type, "vellum")) {
		options.db_type = std::string();
		return;
	}
	if (options.db_type.empty()) {
		DBPathAndType::CheckMagicBytes(QueryContext(context), FileSystem::GetFileSystem(context), info.path,
		                               options.db_type);
		if (options.db_type.empty()) {
			return;
		}
	}
	if (config.storage_extensions.find(options.db_type) != config.storage_extensions.end()) {
		return;
	}
	if (!Catalog::TryAutoLoad(context, options.db_type)) {
		ExtensionHelper::LoadExternalExtension(context, options.db_type);
	}
}

} // namespace vellum
