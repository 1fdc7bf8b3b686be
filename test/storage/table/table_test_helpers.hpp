#pragma once

#include "../../helpers/test_database.hpp"
#include "vellum/catalog/catalog.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/query_context.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/main/attached_database.hpp"
#include "vellum/main/database.hpp"
#include "vellum/storage/in_memory_block_manager.hpp"
#include "vellum/storage/storage_manager.hpp"
#include "vellum/storage/storage_info.hpp"
#include "vellum/storage/table/data_table_info.hpp"
#include "vellum/storage/table_io_manager.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace vellum {
namespace table_test {

//! What table storage needs around it: a database instance, an attached database, a block
//! manager (in memory, or the block manager of a database file for metadata round trips) and
//! the shared table info.
class StorageFixture {
public:
	explicit StorageFixture(bool file_backed = false, idx_t row_group_size = DEFAULT_ROW_GROUP_SIZE) {
		if (file_backed) {
			path = std::string("/tmp/vellum_table_test_") + std::to_string(getpid()) + "_" +
			       std::to_string(reinterpret_cast<uintptr_t>(this)) + ".db";
			RemoveFiles();
			AttachOptions options(std::map<std::string, Value>(), AccessMode::READ_WRITE);
			attached = make_uniq<AttachedDatabase>(db, Catalog::GetSystemCatalog(db), "test_db", path, options);
			attached->Initialize();
			block_manager = &attached->GetStorageManager().GetBlockManager();
		} else {
			attached = make_uniq<AttachedDatabase>(db, AttachedDatabaseType::SYSTEM_DATABASE);
			owned_block_manager = make_uniq<InMemoryBlockManager>(db.GetBufferManager(), DEFAULT_BLOCK_ALLOC_SIZE,
			                                                      DEFAULT_BLOCK_HEADER_SIZE);
			block_manager = owned_block_manager.get();
		}
		io_manager = make_shared_ptr<SingleFileTableIOManager>(*block_manager, row_group_size);
		info = make_shared_ptr<DataTableInfo>(*attached, io_manager, "main", "t");
	}
	~StorageFixture() {
		info.reset();
		io_manager.reset();
		owned_block_manager.reset();
		attached.reset();
		if (!path.empty()) {
			RemoveFiles();
		}
	}

	shared_ptr<DatabaseInstance> db_instance = OpenTestInstance();
	DatabaseInstance &db = *db_instance;
	unique_ptr<AttachedDatabase> attached;
	BlockManager *block_manager = nullptr;
	shared_ptr<SingleFileTableIOManager> io_manager;
	shared_ptr<DataTableInfo> info;
	std::string path;

private:
	void RemoveFiles() {
		std::remove(path.c_str());
		std::remove((path + ".wal").c_str());
	}

	unique_ptr<BlockManager> owned_block_manager;
};

//! A chunk of the given types with `count` rows; value(column, row) supplies every cell.
template <class FUNC>
void FillChunk(DataChunk &chunk, const vector<LogicalType> &types, idx_t count, FUNC value) {
	chunk.Initialize(Allocator::DefaultAllocator(), types, count < DEFAULT_VECTOR_CAPACITY ? DEFAULT_VECTOR_CAPACITY
	                                                                                        : count);
	for (idx_t c = 0; c < types.size(); c++) {
		for (idx_t r = 0; r < count; r++) {
			chunk.columns[c].SetValue(r, value(c, r));
		}
	}
	chunk.SetRowCount(count);
}

} // namespace table_test
} // namespace vellum
