#include "vellum/storage/table_io_manager.hpp"

#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/data_table.hpp"
#include "vellum/storage/table/data_table_info.hpp"

namespace vellum {

TableIOManager &TableIOManager::Get(DataTable &table) {
	return table.GetDataTableInfo()->GetIOManager();
}

SingleFileTableIOManager::SingleFileTableIOManager(BlockManager &block_manager_p, idx_t row_group_size_p)
    : block_manager(block_manager_p), row_group_size(row_group_size_p) {
}

BlockManager &SingleFileTableIOManager::GetIndexBlockManager() {
	return block_manager;
}

BlockManager &SingleFileTableIOManager::GetBlockManagerForRowData() {
	return block_manager;
}

MetadataManager &SingleFileTableIOManager::GetMetadataManager() {
	return block_manager.GetMetadataManager();
}

idx_t SingleFileTableIOManager::GetRowGroupSize() const {
	return row_group_size;
}

} // namespace vellum
