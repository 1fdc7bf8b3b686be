#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/storage/index_storage_info.hpp"
#include "vellum/storage/storage_lock.hpp"
#include "vellum/storage/table/table_index_list.hpp"

#include <mutex>
#include <string>

namespace vellum {

class AttachedDatabase;
class ClientContext;
class TableIOManager;

//! What all versions of one table's storage share: the names, the index list
//! and the stored index descriptions. The table name changes on RENAME and is
//! read and written under its own lock.
class DataTableInfo {
public:
	DataTableInfo(AttachedDatabase &db, shared_ptr<TableIOManager> table_io_manager, std::string schema,
	              std::string table);

	AttachedDatabase &GetDB() { return db; }
	TableIOManager &GetIOManager() { return *table_io_manager; }
	TableIndexList &GetIndexes() { return indexes; }
	//! Held shared by the table's readers and exclusively while a checkpoint writes the table.
	StorageLock &GetCheckpointLock() { return checkpoint_lock; }
	const vector<IndexStorageInfo> &GetIndexStorageInfo() const { return index_storage_infos; }
	void SetIndexStorageInfo(vector<IndexStorageInfo> infos) { index_storage_infos = std::move(infos); }

	//! Binds the unbound indexes of the type (every type when none is given).
	void BindIndexes(ClientContext &context, const char *index_type = nullptr);

	std::string GetSchemaName();
	std::string GetTableName();
	void SetTableName(std::string name);

private:
	AttachedDatabase &db;
	shared_ptr<TableIOManager> table_io_manager;
	std::mutex name_lock;
	std::string schema;
	std::string table;
	TableIndexList indexes;
	StorageLock checkpoint_lock;
	vector<IndexStorageInfo> index_storage_infos;
};

} // namespace vellum
