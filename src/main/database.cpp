#include "vellum/main/database.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/numeric_cast.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/logging/log_manager.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection_manager.hpp"
#include "vellum/main/database_file_system.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/main/database_path_and_type.hpp"
#include "vellum/main/extension_helper.hpp"
#include "vellum/main/extension_manager.hpp"
#include "vellum/main/secret/secret_manager.hpp"
#include "vellum/parallel/task_scheduler.hpp"
#include "vellum/storage/encryption/aes_cipher_state.hpp"
#include "vellum/storage/external_file_cache.hpp"
#include "vellum/storage/object_cache.hpp"
#include "vellum/storage/standard_buffer_manager.hpp"

namespace vellum {

namespace {

//! The builder of the C API function table handed to extensions of the C ABI.
ExtensionAPIV1 CreateAPIv1Wrapper() {
	throw NotImplementedException("The C API function table is not implemented yet");
}

} // namespace

DatabaseInstance::DatabaseInstance() : db_validity(*this) {
	config.is_user_config = false;
}

DatabaseInstance::~DatabaseInstance() {
	// Attached databases close first, checkpointing file databases; closing swallows
	// checkpoint errors.
	if (db_manager) {
		db_manager->ResetDatabases(scheduler);
	}
	connection_manager.reset();
	object_cache.reset();
	// The worker threads stop before the services they use go away.
	scheduler.reset();
	db_manager.reset();
	// Nothing may log after this point.
	log_manager.reset();
	external_file_cache.reset();
	buffer_manager.reset();
	if (Allocator::SupportsFlush()) {
		Allocator::FlushAll();
	}
	Allocator::SetBackgroundThreads(false);
	// The instance cache sees the database as gone only now.
	config.db_cache_entry.reset();
}

// ---------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------

void DatabaseInstance::Initialize(const char *database_path, DBConfig *user_config) {
	DBConfig default_config;
	DBConfig *config_ptr = user_config ? user_config : &default_config;
	Configure(*config_ptr, database_path);

	create_api_v1 = CreateAPIv1Wrapper;
	db_file_system = make_uniq<DatabaseFileSystem>(*this);
	db_manager = make_uniq<DatabaseManager>(*this);
	if (config.buffer_manager) {
		buffer_manager = config.buffer_manager;
	} else {
		buffer_manager = make_shared_ptr<StandardBufferManager>(*this, config.options.temporary_directory);
	}
	log_manager = make_uniq<LogManager>(*this, LogConfig());
	log_manager->Initialize();
	external_file_cache = make_uniq<ExternalFileCache>(*this, config.options.enable_external_file_cache);
	scheduler = make_uniq<TaskScheduler>(*this);
	object_cache = make_uniq<ObjectCache>();
	connection_manager = make_uniq<ConnectionManager>();
	extension_manager = make_uniq<ExtensionManager>(*this);
	config.secret_manager->Initialize(*this);

	DBPathAndType::ResolveDatabaseType(GetFileSystem(), config.options.database_path, config.options.database_type);
	db_manager->InitializeSystemCatalog();
	auto &database_type = config.options.database_type;
	if (!database_type.empty() && !StringUtil::CIEquals(database_type, "vellum")) {
		if (!config.file_system) {
			throw InternalException("No file system!?");
		}
		if (config.storage_extensions.find(database_type) == config.storage_extensions.end()) {
			ExtensionHelper::LoadExternalExtension(*this, *config.file_system, database_type);
		}
	}
	LoadExtensionSettings();
	if (!db_manager->HasDefaultDatabase()) {
		CreateMainDatabase();
	}
	// The worker threads start last: nothing before runs in parallel.
	scheduler->SetThreads(config.options.maximum_threads, config.options.external_threads);
	scheduler->RelaunchThreads();
}

// ---------------------------------------------------------------------------
// Accessors
// ---------------------------------------------------------------------------

DatabaseManager &DatabaseInstance::GetDatabaseManager() {
	if (!db_manager) {
		throw InternalException("Missing DB manager");
	}
	return *db_manager;
}

BufferManager &DatabaseInstance::GetBufferManager() {
	return *buffer_manager;
}

const BufferManager &DatabaseInstance::GetBufferManager() const {
	return *buffer_manager;
}

BufferPool &DatabaseInstance::GetBufferPool() const {
	return *config.buffer_pool;
}

TaskScheduler &DatabaseInstance::GetScheduler() {
	return *scheduler;
}

ObjectCache &DatabaseInstance::GetObjectCache() {
	return *object_cache;
}

FileSystem &DatabaseInstance::GetFileSystem() {
	return *db_file_system;
}

ExternalFileCache &DatabaseInstance::GetExternalFileCache() {
	return *external_file_cache;
}

ConnectionManager &DatabaseInstance::GetConnectionManager() {
	return *connection_manager;
}

ExtensionManager &DatabaseInstance::GetExtensionManager() {
	return *extension_manager;
}

SecretManager &DatabaseInstance::GetSecretManager() {
	return *config.secret_manager;
}

LogManager &DatabaseInstance::GetLogManager() const {
	return *log_manager;
}

ValidChecker &DatabaseInstance::GetValidChecker() {
	return db_validity;
}

DatabaseInstance &DatabaseInstance::GetDatabase(ClientContext &context) {
	return *context.db;
}

const DatabaseInstance &DatabaseInstance::GetDatabase(const ClientContext &context) {
	return *context.db;
}

idx_t DatabaseInstance::NumberOfThreads() {
	return NumericCast<idx_t>(GetScheduler().NumberOfThreads());
}

bool DatabaseInstance::ExtensionIsLoaded(const std::string &name) {
	return GetExtensionManager().ExtensionIsLoaded(name);
}

SettingScope DatabaseInstance::TryGetCurrentSetting(const std::string &key, Value &result) const {
	return config.TryGetCurrentSetting(key, result);
}

ExtensionAPIV1 DatabaseInstance::GetExtensionAPIV1() {
	return create_api_v1();
}

shared_ptr<EncryptionUtil> DatabaseInstance::GetEncryptionUtil() {
	if (!config.encryption_util || !config.encryption_util->SupportsEncryption()) {
		// The extension that provides encryption may install its utility while it loads.
		ExtensionHelper::TryAutoLoadExtension(*this, "longwire");
	}
	if (config.encryption_util && config.encryption_util->SupportsEncryption()) {
		return config.encryption_util;
	}
	// The built-in module draws its nonces from the operating system and needs no extension.
	return make_shared_ptr<AESCipherStateFactory>();
}

// ---------------------------------------------------------------------------
// Services reached through the instance
// ---------------------------------------------------------------------------

Allocator &Allocator::Get(DatabaseInstance &db) {
	return *db.config.allocator;
}

Allocator &Allocator::Get(AttachedDatabase &db) {
	return Get(db.GetDatabase());
}

FileSystem &FileSystem::GetFileSystem(DatabaseInstance &db) {
	return db.GetFileSystem();
}

FileSystem &FileSystem::Get(AttachedDatabase &db) {
	return db.GetDatabase().GetFileSystem();
}

} // namespace vellum
