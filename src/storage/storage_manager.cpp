#include "vellum/storage/storage_manager.hpp"

namespace vellum {

StorageManager::StorageManager(AttachedDatabase &db, std::string path, StorageOptions options)
    : db(db), path(std::move(path)), options(options) {
}

StorageManager::~StorageManager() = default;

DatabaseSize StorageManager::GetDatabaseSize() {
	return DatabaseSize();
}

vector<MetadataBlockInfo> StorageManager::GetMetadataInfo() {
	return vector<MetadataBlockInfo>();
}

} // namespace vellum
