#include "vellum/main/database.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/logging/log_manager.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/database_manager.hpp"
#include "vellum/storage/buffer/buffer_pool.hpp"
#include "vellum/storage/encryption/aes_cipher_state.hpp"
#include "vellum/storage/object_cache.hpp"
#include "vellum/storage/standard_buffer_manager.hpp"

namespace vellum {

const char *Vellum::LibraryVersion() {
	return "v0.1.0";
}

const char *Vellum::SourceID() {
	return "vellum-dev";
}

DatabaseInstance::DatabaseInstance() : object_cache(make_uniq<ObjectCache>()), log_manager(make_uniq<LogManager>()) {
	if (!config.file_system) {
		config.file_system = FileSystem::CreateLocal();
	}
	auto &options = config.options;
	if (options.maximum_memory == ~idx_t(0)) {
		// 80 % of the memory the system offers, when it tells
		auto available = FileSystem::GetAvailableMemory();
		if (available.IsValid()) {
			options.maximum_memory = available.GetIndex() / 10 * 8;
		}
	}
	if (!config.buffer_pool) {
		config.buffer_pool = make_shared_ptr<BufferPool>(options.maximum_memory, options.track_eviction_timestamps,
		                                                 options.allocator_bulk_deallocation_flush_threshold);
	}
	buffer_manager = make_uniq<StandardBufferManager>(*this, options.temporary_directory);
	// The system database draws object ids from the manager, so the manager
	// must be in place before it is created.
	db_manager = make_uniq<DatabaseManager>(*this);
	db_manager->InitializeSystemCatalog();
}

DatabaseInstance::~DatabaseInstance() = default;

LogManager &DatabaseInstance::GetLogManager() const {
	return *log_manager;
}

DatabaseManager &DatabaseInstance::GetDatabaseManager() const {
	return *db_manager;
}

BufferManager &DatabaseInstance::GetBufferManager() const {
	return *buffer_manager;
}

BufferPool &DatabaseInstance::GetBufferPool() const {
	return *config.buffer_pool;
}

FileSystem &DatabaseInstance::GetFileSystem() const {
	return *config.file_system;
}

ObjectCache &DatabaseInstance::GetObjectCache() const {
	return *object_cache;
}

shared_ptr<EncryptionUtil> DatabaseInstance::GetEncryptionUtil() {
	if (config.encryption_util && config.encryption_util->SupportsEncryption()) {
		return config.encryption_util;
	}
	// the built-in module draws its nonces from the operating system and needs no extension
	return make_shared_ptr<AESCipherStateFactory>();
}

DatabaseInstance &DatabaseInstance::GetDatabase(ClientContext &context) {
	if (!context.db) {
		throw InternalException("Attempting to dereference an optional pointer that is not set");
	}
	return *context.db;
}

} // namespace vellum
