#include "vellum/storage/storage_manager.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/file_system.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/config.hpp"
#include "vellum/main/database.hpp"
#include "vellum/main/serialization_compatibility.hpp"
#include "vellum/storage/encryption/aes_cipher_state.hpp"
#include "vellum/storage/storage_info.hpp"
#include "vellum/storage/storage_version.hpp"
#include "vellum/storage/write_ahead_log.hpp"

namespace vellum {

void StorageOptions::Initialize(const std::map<std::string, Value> &options) {
	for (auto &entry : options) {
		auto &name = entry.first;
		auto &value = entry.second;
		if (name == "block_size") {
			block_alloc_size = value.GetValue<uint64_t>();
		} else if (name == "row_group_size") {
			row_group_size = value.GetValue<uint64_t>();
		} else if (name == "storage_version") {
			storage_version_user_provided = value.ToString();
			storage_version = SerializationCompatibility::FromString(storage_version_user_provided).serialization_version;
		} else if (name == "compress") {
			auto compress = value.DefaultCastAs(LogicalType::BOOLEAN).GetValue<bool>();
			compress_in_memory = compress ? CompressInMemory::COMPRESS : CompressInMemory::DO_NOT_COMPRESS;
		} else if (name == "encryption_cipher") {
			encryption_cipher = EncryptionTypes::StringToCipher(value.ToString());
			if (encryption_cipher != EncryptionTypes::GCM && encryption_cipher != EncryptionTypes::CTR) {
				throw BinderException("\"%s\" is not a valid cipher. Try 'GCM' or 'CTR'.", value.ToString());
			}
		} else if (name == "encryption_key") {
			if (value.type().id() != LogicalTypeId::VARCHAR) {
				throw BinderException("\"%s\" is not a valid key. A key must be of type VARCHAR", value.ToString());
			}
			if (value.IsNull() || StringValue::Get(value).empty()) {
				throw BinderException("Not a valid key. A key cannot be empty");
			}
			auto key_bytes = value.DefaultCastAs(LogicalType::BLOB);
			user_key = make_shared_ptr<std::string>(StringValue::Get(key_bytes));
			encryption = true;
			block_header_size = DEFAULT_ENCRYPTION_BLOCK_HEADER_SIZE;
		} else {
			throw BinderException("Unrecognized option for attach \"%s\"", name);
		}
	}
	if (encryption && (!storage_version.IsValid() || storage_version.GetIndex() < LATEST_SERIALIZATION_VERSION)) {
		if (!storage_version_user_provided.empty()) {
			throw InvalidInputException(
			    "Explicit provided STORAGE_VERSION (\"%s\") and ENCRYPTION_KEY (storage >= v1.4.0) are not compatible",
			    storage_version_user_provided);
		}
		storage_version = LATEST_SERIALIZATION_VERSION;
	}
}

StorageManager::StorageManager(AttachedDatabase &db_p, std::string path_p, const AttachOptions &options)
    : db(db_p), path(std::move(path_p)), read_only(options.access_mode == AccessMode::READ_ONLY),
      load_complete(false), wal_size(0), unlogged_changes(false) {
	if (path.empty()) {
		path = ":memory:";
		return;
	}
	if (path != ":memory:") {
		path = FileSystem::Get(db).ExpandPath(path);
	}
	storage_options.Initialize(options.extra_options);
}

StorageManager::~StorageManager() {
	if (storage_options.user_key && !storage_options.user_key->empty()) {
		AESCipherState::SecureClearData(data_ptr_cast(&(*storage_options.user_key)[0]), storage_options.user_key->size());
		storage_options.user_key->clear();
	}
}

StorageManager &StorageManager::Get(AttachedDatabase &db) {
	return db.GetStorageManager();
}

StorageManager &StorageManager::Get(Catalog &catalog) {
	return catalog.GetAttached().GetStorageManager();
}

DatabaseInstance &StorageManager::GetDatabase() {
	return db.GetDatabase();
}

bool StorageManager::InMemory() const {
	return path == ":memory:";
}

void StorageManager::Initialize(QueryContext context) {
	if (InMemory() && read_only) {
		throw CatalogException("Cannot launch in-memory database in read-only mode!");
	}
	LoadDatabase(context);
	// a key that loading did not take (an in-memory database) is wiped now
	if (storage_options.encryption && storage_options.user_key && !storage_options.user_key->empty()) {
		auto &key = *storage_options.user_key;
		AESCipherState::SecureClearData(data_ptr_cast(&key[0]), key.size());
		key.clear();
	}
}

std::string StorageManager::GetWALPath() const {
	// the log of "file.db?x=1" is "file.db.wal?x=1"
	if (!StringUtil::StartsWith(path, "\\\\?\\")) {
		auto question_mark = path.find('?');
		if (question_mark != std::string::npos) {
			auto result = path;
			result.insert(question_mark, ".wal");
			return result;
		}
	}
	return path + ".wal";
}

optional_ptr<WriteAheadLog> StorageManager::GetWAL() {
	if (InMemory() || read_only || !load_complete) {
		return nullptr;
	}
	return wal.get();
}

idx_t StorageManager::GetWALSize() {
	if (InMemory()) {
		return wal_size;
	}
	if (!wal) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return wal->GetWALSize();
}

void StorageManager::AddInMemoryChange(idx_t size) {
	wal_size += size;
}

void StorageManager::ResetInMemoryChange() {
	wal_size = 0;
}

void StorageManager::ResetWAL() {
	if (!wal) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	wal->Delete();
}

} // namespace vellum
