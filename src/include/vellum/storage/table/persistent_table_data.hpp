#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/storage/storage_info.hpp"
#include "vellum/storage/table/table_statistics.hpp"

namespace vellum {

//! What the checkpoint reader read for one table and hands to its row group collection: where
//! its data and row group pointers start, how many rows and row groups it has, and its
//! statistics and sample. Owned by the bound create-table information.
class PersistentTableData {
public:
	//! The column count is not otherwise used.
	explicit PersistentTableData(idx_t column_count);
	virtual ~PersistentTableData();

	MetaBlockPointer table_pointer;
	TableStatistics statistics;
	idx_t total_rows = 0;
	idx_t row_group_count = 0;
	MetaBlockPointer row_groups_pointer;
};

} // namespace vellum
