#include "vellum/main/database_manager.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_search_path.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/client_data.hpp"
#include "vellum/main/database.hpp"
#include "vellum/transaction/meta_transaction.hpp"

namespace vellum {

DatabaseManager::DatabaseManager(DatabaseInstance &db) : db(db), next_oid(0) {}

DatabaseManager::~DatabaseManager() {
	// User databases before the system database: their catalogs may refer to
	// built-in entries.
	databases.clear();
	system.reset();
}

DatabaseManager &DatabaseManager::Get(DatabaseInstance &db) {
	return db.GetDatabaseManager();
}

DatabaseManager &DatabaseManager::Get(ClientContext &context) {
	return DatabaseInstance::GetDatabase(context).GetDatabaseManager();
}

void DatabaseManager::InitializeSystemCatalog() {
	system = make_shared_ptr<AttachedDatabase>(db, AttachedDatabaseType::SYSTEM_DATABASE);
	system->Initialize();
}

shared_ptr<AttachedDatabase> DatabaseManager::AttachDatabase(const std::string &name, const std::string &path) {
	auto key = StringUtil::Lower(name);
	{
		std::lock_guard<std::mutex> guard(manager_lock);
		if (databases.find(key) != databases.end()) {
			throw BinderException("Failed to attach database: database with name \"%s\" already exists", name);
		}
	}
	auto attached = make_shared_ptr<AttachedDatabase>(db, name, path);
	attached->Initialize();
	attached->FinalizeLoad(nullptr);

	std::lock_guard<std::mutex> guard(manager_lock);
	if (databases.find(key) != databases.end()) {
		throw BinderException("Failed to attach database: database with name \"%s\" already exists", name);
	}
	databases[key] = attached;
	attach_order.push_back(key);
	if (default_database.empty()) {
		default_database = name;
	}
	return attached;
}

bool DatabaseManager::DetachDatabase(ClientContext &context, const std::string &name) {
	shared_ptr<AttachedDatabase> detached;
	{
		std::lock_guard<std::mutex> guard(manager_lock);
		auto key = StringUtil::Lower(name);
		auto entry = databases.find(key);
		if (entry == databases.end()) {
			return false;
		}
		detached = entry->second;
		databases.erase(entry);
		for (idx_t i = 0; i < attach_order.size(); i++) {
			if (attach_order[i] == key) {
				attach_order.erase(attach_order.begin() + static_cast<int64_t>(i));
				break;
			}
		}
	}
	detached->OnDetach(context);
	return true;
}

optional_ptr<AttachedDatabase> DatabaseManager::GetDatabase(ClientContext &context, const std::string &name) {
	if (context.transaction.HasActiveTransaction()) {
		auto referenced = MetaTransaction::Get(context).GetReferencedDatabase(name);
		if (referenced) {
			return referenced;
		}
	}
	shared_ptr<AttachedDatabase> result;
	{
		std::lock_guard<std::mutex> guard(manager_lock);
		auto key = StringUtil::Lower(name);
		if (key == "temp") {
			result = ClientData::Get(context).temporary_objects;
		} else {
			auto entry = databases.find(key);
			if (entry != databases.end()) {
				result = entry->second;
			}
		}
	}
	if (!result) {
		return nullptr;
	}
	if (context.transaction.HasActiveTransaction()) {
		MetaTransaction::Get(context).UseDatabase(result);
	}
	return result.get();
}

vector<shared_ptr<AttachedDatabase>> DatabaseManager::GetDatabases(ClientContext &context,
                                                                   const optional_idx max_db_count) {
	vector<shared_ptr<AttachedDatabase>> result;
	std::lock_guard<std::mutex> guard(manager_lock);
	idx_t user_limit = DConstants::INVALID_INDEX;
	if (max_db_count.IsValid()) {
		user_limit = max_db_count.GetIndex() >= 2 ? max_db_count.GetIndex() - 2 : 0;
	}
	for (auto &key : attach_order) {
		if (result.size() >= user_limit) {
			break;
		}
		result.push_back(databases[key]);
	}
	if (!max_db_count.IsValid() || max_db_count.GetIndex() >= 1) {
		result.push_back(system);
	}
	auto &temporary = ClientData::Get(context).temporary_objects;
	if (temporary && (!max_db_count.IsValid() || max_db_count.GetIndex() >= 2)) {
		result.push_back(temporary);
	}
	return result;
}

std::string DatabaseManager::GetDefaultDatabase(ClientContext &context) {
	auto &search_path = *ClientData::Get(context).catalog_search_path;
	auto &default_entry = search_path.GetDefault();
	if (!IsInvalidCatalog(default_entry.catalog)) {
		return default_entry.catalog;
	}
	std::lock_guard<std::mutex> guard(manager_lock);
	if (default_database.empty()) {
		throw InternalException("Calling DatabaseManager::GetDefaultDatabase with no default database set");
	}
	return default_database;
}

void DatabaseManager::SetDefaultDatabase(ClientContext &context, const std::string &name) {
	auto database = GetDatabase(context, name);
	if (!database) {
		throw InternalException("Database \"%s\" not found", name);
	}
	if (database->IsTemporary()) {
		throw InternalException("Cannot set the default database to a temporary database");
	}
	if (database->IsSystem()) {
		throw InternalException("Cannot set the default database to a system database");
	}
	std::lock_guard<std::mutex> guard(manager_lock);
	default_database = name;
}

Catalog &DatabaseManager::GetSystemCatalog() {
	if (!system) {
		throw InternalException("Missing system catalog");
	}
	return system->GetCatalog();
}

} // namespace vellum
