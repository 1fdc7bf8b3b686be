#include "vellum/storage/storage_manager.hpp"

#include "vellum/common/helper.hpp"
#include "vellum/storage/table_io_manager.hpp"

namespace vellum {

StorageManager::StorageManager(AttachedDatabase &db, std::string path, StorageOptions options)
    : db(db), path(std::move(path)), options(options) {}

StorageManager::~StorageManager() = default;

DatabaseSize StorageManager::GetDatabaseSize() {
	return DatabaseSize();
}

vector<MetadataBlockInfo> StorageManager::GetMetadataInfo() {
	return vector<MetadataBlockInfo>();
}

shared_ptr<TableIOManager> StorageManager::GetTableIOManager(BoundCreateTableInfo *info) {
	// In-memory storage has no block managers; a table gets an empty manager.
	return make_shared_ptr<TableIOManager>();
}

} // namespace vellum
