#include "vellum/storage/storage_manager.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/storage/table_io_manager.hpp"

namespace vellum {

StorageManager::StorageManager(AttachedDatabase &db, std::string path, StorageOptions options)
    : db(db), path(std::move(path)), options(options) {
	// An empty path is an in-memory database.
	if (this->path.empty()) {
		this->path = ":memory:";
	}
}

StorageManager::~StorageManager() = default;

void StorageManager::Initialize(QueryContext context) {
	if (!InMemory()) {
		throw NotImplementedException("Opening the database file \"%s\" is not implemented yet: only in-memory "
		                              "databases are supported",
		                              path);
	}
}

void StorageManager::CreateCheckpoint(QueryContext context, CheckpointOptions options) {
	if (!InMemory()) {
		throw NotImplementedException("Checkpointing the database file \"%s\" is not implemented yet", path);
	}
}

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
