#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

class BlockManager;
class DataTable;
class MetadataManager;

//! Gives a table the block managers for its row data and its indexes, its metadata manager and
//! its row group size.
class TableIOManager {
public:
	virtual ~TableIOManager() = default;

	static TableIOManager &Get(DataTable &table);

	virtual BlockManager &GetIndexBlockManager() = 0;
	virtual BlockManager &GetBlockManagerForRowData() = 0;
	virtual MetadataManager &GetMetadataManager() = 0;
	virtual idx_t GetRowGroupSize() const = 0;
};

//! The table I/O manager of a native database: table data and index storage share the
//! database's one block manager.
class SingleFileTableIOManager : public TableIOManager {
public:
	SingleFileTableIOManager(BlockManager &block_manager, idx_t row_group_size);

	BlockManager &GetIndexBlockManager() override;
	BlockManager &GetBlockManagerForRowData() override;
	MetadataManager &GetMetadataManager() override;
	idx_t GetRowGroupSize() const override;

private:
	BlockManager &block_manager;
	idx_t row_group_size;
};

} // namespace vellum
